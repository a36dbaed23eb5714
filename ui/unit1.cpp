#include "ui/unit1.h"

#include "forms/radiogroup.h"
#include "forms/errorreport.h"
#include "forms/placement.h"
#include "forms/storedlook.h"
#include "ui/unit2.h"

#include "exam/years.h"

#include <QButtonGroup>
#include <QScreen>
#include <QShowEvent>

namespace Unit1 {
TForm1 *Form1 = nullptr;
qint32 YearIndex = 0;
QString YearLabel;

void finalize()
{
    // Every variable above, as the program starts.
    Form1 = nullptr;
    YearIndex = 0;
    YearLabel = QString();
}
} // namespace Unit1

using namespace Unit1;

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    forms::setUpWithStoredLook(ui, this);
    m_years = forms::fillRadioGroup(ui.RadioGroup1, exam::YearLabels,
                                    ui.RadioGroup1->property("columns").toInt());

    // A dialog frame: fixed size, a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    // Keyboard order: the start button, the year (arrows move within it), the exit button.
    QWidget *previous = ui.Button1;
    for (QAbstractButton *year : m_years->buttons()) {
        QWidget::setTabOrder(previous, year);
        previous = year;
    }
    QWidget::setTabOrder(previous, ui.Button2);

    connect(ui.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    FormCreate();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_placed)
        return;
    // Centred on the screen when first shown: the frame, title bar included, not just the
    // client area.
    m_placed = true;
    forms::placeByFrame(this, {}, [this](QMargins frame) {
        const QRect available = screen()->availableGeometry();
        const QSize outer = size().grownBy(frame);
        return QRect(available.topLeft() + QPoint((available.width() - outer.width()) / 2,
                                                  (available.height() - outer.height()) / 2),
                     outer);
    });
}

void TForm1::FormCreate()
{
    m_years->button(0)->setChecked(true);
}

void TForm1::Button1Click()
{
    forms::guarded(this, [this] {
        YearIndex = m_years->checkedId();
        // The label comes from the fixed table, not from the radio button's text.
        if (const auto label = exam::YearLabelFor(YearIndex))
            YearLabel = label->toString();
        if (Unit2::Form2)
            Unit2::Form2->show(); // resets the sheet for the year chosen above
        hide();
    });
}

void TForm1::Button2Click()
{
    close();
}
