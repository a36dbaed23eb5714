#pragma once

// The program's own windows, with helpers to reach the controls a user sees. Each test builds a
// fresh one, and the module state is reset when it goes. An error box the program shows meanwhile
// fails the test at once (errorBoxes).
#include "tools/errorboxwatcher.h"
#include "exam/numbering.h"
#include "ui/appwindows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

// An error box met by a window test fails it at once with the box's text, the error's own words
// included, unless the test said it expects one.
inline ErrorBoxWatcher failingOnErrorBoxes()
{
    return ErrorBoxWatcher(ErrorBoxWatcher::Policy::Fail, [](QWidget *box) {
        QTest::qFail(qPrintable(QStringLiteral("the program showed its error box: ") +
                                static_cast<QMessageBox *>(box)->text().simplified()),
                     __FILE__, __LINE__);
    });
}

// A choice box as the user sees it: highlighted is red and bold, plain is black and regular.
inline bool looksHighlighted(const QCheckBox *box)
{
    return box->palette().color(QPalette::WindowText) == QColor(255, 0, 0) && box->font().bold();
}
inline bool looksPlain(const QCheckBox *box)
{
    return box->palette().color(QPalette::WindowText) == QColor(0, 0, 0) && !box->font().bold();
}

struct Program {
    Program() { form1.show(); }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    template <typename T> T *on(QWidget *window, const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    QPushButton *sheetButton(int n)
    {
        return on<QPushButton>(&form2, QStringLiteral("Button%1").arg(n));
    }
    QPushButton *selectionButton(int n)
    {
        return on<QPushButton>(&form1, QStringLiteral("Button%1").arg(n));
    }
    // The sheet's heading and its score line, left to right, as the sheet itself names them.
    QLabel *heading() const { return form2.heading(); }
    QLabel *outOf() const { return form2.scoreLine().outOf; }
    QLabel *score() const { return form2.scoreLine().score; }
    QLabel *passHint() const { return form2.scoreLine().passHint; }
    QCheckBox *box(qint32 n)
    {
        // Looked up once: tests read every box after every step.
        QCheckBox *&found = boxes[std::size_t(n - 1)];
        if (!found)
            found = on<QCheckBox>(&form2, exam::ChoiceBoxName(n));
        return found;
    }
    QCheckBox *choice(qint32 question, qint32 choice)
    {
        return box(exam::ChoiceBoxNumber(question, choice));
    }
    QRadioButton *year(int index)
    {
        return qobject_cast<QRadioButton *>(form1.years()->button(index));
    }
    int selectedYear() const { return form1.years()->checkedId(); }

    // What a user does.
    void startYear(int index)
    {
        QTest::mouseClick(year(index), Qt::LeftButton);
        QTest::mouseClick(selectionButton(1), Qt::LeftButton);
    }
    void press(int sheetButtonNumber)
    {
        QTest::mouseClick(sheetButton(sheetButtonNumber), Qt::LeftButton);
    }
    void tick(qint32 question, qint32 c) { QTest::mouseClick(choice(question, c), Qt::LeftButton); }

    ErrorBoxWatcher errorBoxes = failingOnErrorBoxes(); // first: it watches the windows being built
    ui::AppWindows windows;
    TForm1 &form1 = windows.form1;
    TForm2 &form2 = windows.form2;

private:
    std::array<QCheckBox *, exam::ChoiceBoxCount> boxes{};
};
