#pragma once

// Not for moc, which needs only the class: uic writes the form while moc runs, in parallel, and
// what moc emits for a header depends on what it finds included (Qt's Q_MOC_INCLUDE), so the
// build would depend on which came first.
#ifndef Q_MOC_RUN
#include "ui_unit1.h"
#endif

#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// The exam selection window, the program's main window: pick a past year, open the answer sheet
// for it, or end the program.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // RadioGroup1's items: one radio button a year, with the year index as its id.
    QButtonGroup *years() const { return m_years; }
    // 選択して開始 (Button1), which opens the sheet for the year chosen, and 終了 (Button2).
    QAbstractButton *startButton() const { return ui.Button1; }
    QAbstractButton *endButton() const { return ui.Button2; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();

    Ui::TForm1 ui;
    QButtonGroup *m_years = nullptr;
    bool m_placed = false;
};

// The selection the answer sheet reads when it is shown.
namespace Unit1 {
extern TForm1 *Form1;
extern qint32 YearIndex;
extern QString YearLabel;

// Puts every variable of the module back as the program starts, the year's label released: as the
// windows go (ui::AppWindows), at the program's end and after each test's windows.
void finalize();
} // namespace Unit1
