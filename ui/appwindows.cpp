#include "ui/appwindows.h"

#include "platform/system.h"

namespace ui {

AppWindows::AppWindows()
{
    Unit1::Form1 = &form1;
    // Hiding or closing the sheet only takes the user back to the selection window.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    Unit2::Form2 = &form2;
    platform::keepFramed(&form1);
    platform::keepFramed(&form2);
}

AppWindows::~AppWindows()
{
    Unit2::finalize();
    Unit1::finalize();
}

} // namespace ui
