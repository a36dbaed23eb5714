#include "app/application.h"
#include "platform/display.h"
#include "ui/appwindows.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Without a display Qt would abort with a core dump; say how to get one instead.
    platform::DisplayCheck display;
    if (const QString problem = display.problem(); !problem.isEmpty()) {
        std::fputs(problem.toLocal8Bit().constData(), stderr);
        return 2;
    }

    QApplication app(argc, argv);
    display.release();
    app::install();
    ui::AppWindows windows; // the selection window, then the answer sheet, hidden
    windows.form1.show();
    app::keepSession(windows);
    return QApplication::exec();
}
