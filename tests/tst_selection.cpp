/*
 * Tests the exam selection window (form1) through a Program fixture that also holds the sheet
 * window (form2). Each test builds its own Program, so every check starts from a freshly shown
 * selection window. The tests check the window's frame, fonts and control layout, and that year 0
 * is checked at first. Starting a year sets Unit1::YearIndex and Unit1::YearLabel, hides form1 and
 * shows form2 with a matching heading. They also cover closing the sheet to return, the exit
 * button, and the keyboard focus order.
 */
#include "app/application.h"
#include "tests/program.h"

#include "exam/years.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QTest>

using namespace Qt::StringLiterals;

// The exam selection window: how it looks, what a choice of year sets, and the way to the sheet
// and back.
class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void window();
    void controls_data();
    void controls();
    void yearsInTwoColumns();
    void firstYearIsSelectedAtStart();
    void startingWithoutTouchingTheYear();
    void choosingAYear_data();
    void choosingAYear();
    void noYearSelectedKeepsTheLabel();
    void closingTheSheetReturnsWithTheChoiceKept();
    void exitClosesTheMainWindow();
    void keyboardOrder();
};

void TestSelection::initTestCase()
{
    // Runs once before any test slot, so the application-wide setup is in place before the first
    // Program is built.
    app::install();
}

void TestSelection::window()
{
    Program p;
    QCOMPARE(p.form1.windowTitle(), u"Orvanel"_s);
    QCOMPARE(p.form1.size(), QSize(442, 310));
    QCOMPARE(p.form1.minimumSize(), p.form1.maximumSize()); // fixed frame
    const Qt::WindowFlags flags = p.form1.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QRect screen = p.form1.screen()->geometry();
    // Centred as a whole; the frame the window system adds may shift it by its own size.
    const QPoint off = p.form1.frameGeometry().center() - screen.center();
    // The frame size is the outer size minus the client size. With a 32-pixel title bar, for
    // example, the vertical offset may reach 33; the extra pixel absorbs rounding of the two
    // centres.
    const QSize frame = p.form1.frameGeometry().size() - p.form1.size();
    QVERIFY2(qAbs(off.x()) <= frame.width() + 1 && qAbs(off.y()) <= frame.height() + 1,
             qPrintable(u"off by %1,%2"_s.arg(off.x()).arg(off.y())));
    QCOMPARE(p.form1.font().family(), u"ＭＳ Ｐゴシック"_s);
    // pixelSize() is -1 when a font is set in points, so this also requires the form to set its
    // size in pixels.
    QCOMPARE(p.form1.font().pixelSize(), 12);
    QVERIFY(p.form1.isVisible());
    QVERIFY(!p.form2.isVisible());
}

void TestSelection::controls_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");

    // Each row gives an object name found on form1, its geometry in form1's coordinates, its
    // caption and its font's pixel size.
    QTest::newRow("radio group") << u"RadioGroup1"_s << QRect(40, 40, 361, 193) << u"過去問題"_s
                                 << 19;
    QTest::newRow("start") << u"Button1"_s << QRect(40, 248, 161, 49) << u"選択して開始"_s << 21;
    QTest::newRow("exit") << u"Button2"_s << QRect(232, 248, 169, 49) << u"終了"_s << 21;
}

void TestSelection::controls()
{
    QFETCH(QString, object);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, pixels);

    Program p;
    QWidget *widget = p.on<QWidget>(&p.form1, object);
    QCOMPARE(widget->geometry(), geometry);
    // The group box carries its caption as a title and the buttons as text; the data rows hold
    // only these two kinds of widget.
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(group->title(), caption);
    else
        QCOMPARE(qobject_cast<QPushButton *>(widget)->text(), caption);
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().family(), u"ＭＳ Ｐゴシック"_s);
}

void TestSelection::yearsInTwoColumns()
{
    Program p;
    // One radio button per year in the group returned by years().
    QCOMPARE(int(p.form1.years()->buttons().size()), 8);
    for (int i = 0; i < 8; ++i) {
        QRadioButton *item = p.year(i);
        QCOMPARE(item->text(), exam::YearLabels[std::size_t(i)].toString());
        QCOMPARE(item->font().pixelSize(), 19);
        QVERIFY(item->isVisible());
        QVERIFY(item->parentWidget()->rect().contains(item->geometry()));
        // Left column holds 0..3, right column 4..7, each filled top to bottom.
        const int row = i % 4, column = i / 4;
        QRadioButton *sameRowLeft = p.year(row);
        QCOMPARE(item->y(), sameRowLeft->y());
        if (column == 1)
            QVERIFY(item->x() > sameRowLeft->x() + sameRowLeft->width() / 2);
        // The previous index is in the same column whenever row > 0. i = 4 is skipped because
        // year(3) ends the left column.
        if (row > 0)
            QVERIFY(item->y() > p.year(i - 1)->y());
    }
}

void TestSelection::firstYearIsSelectedAtStart()
{
    Program p;
    QVERIFY(p.year(0)->isChecked());
    QCOMPARE(p.selectedYear(), 0);
}

void TestSelection::startingWithoutTouchingTheYear()
{
    Program p;
    QTest::mouseClick(p.selectionButton(1), Qt::LeftButton);
    // With no year clicked, starting uses the default checked index 0 and the first entry of
    // YearLabels.
    QCOMPARE(Unit1::YearIndex, 0);
    QCOMPARE(Unit1::YearLabel, u"平成22年度"_s);
    QVERIFY(p.form2.isVisible());
    QVERIFY(!p.form1.isVisible());
    QCOMPARE(p.heading()->text(), u"平成22年度学科試験"_s);
}

void TestSelection::choosingAYear_data()
{
    QTest::addColumn<int>("index");
    // Each row is named by its year label, so a failure names the year.
    for (int i = 0; i < 8; ++i)
        QTest::newRow(qPrintable(exam::YearLabels[std::size_t(i)].toString())) << i;
}

void TestSelection::choosingAYear()
{
    QFETCH(int, index);
    Program p;
    p.startYear(index);
    const QString label = exam::YearLabels[std::size_t(index)].toString();
    QCOMPARE(Unit1::YearIndex, index);
    QCOMPARE(Unit1::YearLabel, label);
    QCOMPARE(p.heading()->text(), label + u"学科試験"_s);
    QVERIFY(p.form2.isVisible());
    QVERIFY(!p.form1.isVisible());
}

void TestSelection::noYearSelectedKeepsTheLabel()
{
    // A radio group can be left with nothing checked only by the program, never by a click;
    // starting then keeps the label and key of the last year.
    Program p;
    p.startYear(5);
    p.form2.close();
    auto *group = p.year(0)->group();
    // An exclusive group refuses to uncheck its only checked button, so exclusivity is lifted for
    // the uncheck and restored before the click.
    group->setExclusive(false);
    p.year(5)->setChecked(false);
    group->setExclusive(true);
    QTest::mouseClick(p.selectionButton(1), Qt::LeftButton);
    // With nothing checked, the index becomes -1 while the label stays that of year 5, started
    // above.
    QCOMPARE(Unit1::YearIndex, -1);
    QCOMPARE(Unit1::YearLabel, u"平成17年度"_s);
    QCOMPARE(Unit2::AnswerKey[92], quint8(4));
}

void TestSelection::closingTheSheetReturnsWithTheChoiceKept()
{
    Program p;
    p.startYear(6);
    // close() returns true only when the close was accepted.
    QVERIFY(p.form2.close());
    QVERIFY(p.form1.isVisible());
    QVERIFY(!p.form2.isVisible());
    QVERIFY(p.year(6)->isChecked());
    QCOMPARE(p.selectedYear(), 6);
}

void TestSelection::exitClosesTheMainWindow()
{
    Program p;
    QTest::mouseClick(p.selectionButton(2), Qt::LeftButton);
    QVERIFY(!p.form1.isVisible());
    QVERIFY(!p.form2.isVisible());
}

void TestSelection::keyboardOrder()
{
    Program p;
    p.form1.activateWindow();
    // Focus changes and key clicks act only on an active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    QTest::mouseClick(p.year(2), Qt::LeftButton); // a year other than the first
    p.selectionButton(1)->setFocus();
    QCOMPARE(QApplication::focusWidget(), p.selectionButton(1));
    // Tab from the start button enters the radio group at its checked button.
    QTest::keyClick(&p.form1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.year(2)); // the selected year, not the first
    // An arrow key inside the group moves the focus and the check together, here from 2 to 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), p.year(3));
    QVERIFY(p.year(3)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A single Tab leaves the whole group, giving the cycle start, year group, exit, start.
    QCOMPARE(QApplication::focusWidget(), p.selectionButton(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.selectionButton(1));
    // Enter on the start button opens the sheet for the year chosen by keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Unit1::YearIndex, 3);
    QVERIFY(p.form2.isVisible());
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
