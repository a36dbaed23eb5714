/*
 * Checks what Qt's accessibility interface reports for the program's windows: names and roles of
 * all 368 choice boxes, button and score-line texts, the highlight described in words, the groups
 * above a box, the notification shown after a sheet button, and a visible focus mark. Each test
 * builds a fresh Program, and most open year index 0 through startYear before reading anything.
 * Expected box names and correct boxes come from reference's numbering and shipped key, not from
 * the program's own tables.
 */
#include "ui/accessibility.h"
#include "app/application.h"
#include "tests/program.h"
#include "tests/reference.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Falls back to a marker string when Qt gives no interface, so a comparison fails showing that
// marker instead of dereferencing null.
QString accessibleText(QWidget *widget, QAccessible::Text which)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(which) : u"<no interface>"_s;
}

} // namespace

// What assistive technology is told about the sheet, and that keyboard focus can be seen.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so whatever app::install sets up is in place before the
    // first Program is built.
    void initTestCase() { app::install(); }
    void choiceBoxesSayQuestionAndChoice();
    void buttonsAndScoreLine();
    void highlightingIsSaidInWords();
    void windowsAndGroupsAsScreenReadersExpect();
    void scoringIsAnnounced_data();
    void scoringIsAnnounced();
    void focusIsVisibleOnTheGreyPanels();
};

void TestAccessibility::choiceBoxesSayQuestionAndChoice()
{
    Program p;
    p.startYear(0);
    // Each box is named from reference's numbering; box 47, for example, is question (47-1)/4+1 =
    // 12, choice (47-1)%4+1 = 3.
    for (qint32 n = 1; n <= 368; ++n) {
        const int q = reference::questionOfBox(n), c = reference::choiceOfBox(n);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(p.box(n));
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::CheckBox);
        QCOMPARE(face->text(QAccessible::Name), u"問題%1 選択肢%2"_s.arg(q).arg(c));
    }
    // Ticking question 12 choice 3 (box 47) must show as checked on that box alone; choice 2 of
    // the same question (box 46) must stay unchecked.
    p.tick(12, 3);
    QVERIFY(QAccessible::queryAccessibleInterface(p.choice(12, 3))->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(p.choice(12, 2))->state().checked);
}

void TestAccessibility::buttonsAndScoreLine()
{
    Program p;
    // These are read before any year is started, from the selection window alone.
    QCOMPARE(accessibleText(p.selectionButton(1), QAccessible::Name), u"選択して開始"_s);
    QCOMPARE(accessibleText(p.selectionButton(2), QAccessible::Name), u"終了"_s);
    QCOMPARE(accessibleText(p.year(3), QAccessible::Name), u"平成19年度"_s);
    p.startYear(0);
    const QString captions[] = {u"通常採点"_s, u"全採点"_s, u"正解表示"_s, u"回答クリア"_s};
    for (int b = 1; b <= 4; ++b) {
        QCOMPARE(QAccessible::queryAccessibleInterface(p.sheetButton(b))->role(),
                 QAccessible::Button);
        QCOMPARE(accessibleText(p.sheetButton(b), QAccessible::Name), captions[b - 1]);
    }
    // Standard scoring with nothing ticked, so the score label is expected to read 0.
    p.press(1);
    // The labels' texts are their names, so the figures are read out; what they mean is the
    // description.
    QCOMPARE(accessibleText(p.outOf(), QAccessible::Name), u"60問中"_s);
    QCOMPARE(accessibleText(p.score(), QAccessible::Name), u"0"_s);
    QCOMPARE(accessibleText(p.score(), QAccessible::Description), u"正解数"_s);
    QCOMPARE(accessibleText(p.passHint(), QAccessible::Name), u"正解36問以上が合格圏内"_s);
    QCOMPARE(accessibleText(p.passHint(), QAccessible::Description), u"合格の目安"_s);
    QCOMPARE(accessibleText(p.heading(), QAccessible::Name), u"平成22年度学科試験"_s);
}

void TestAccessibility::highlightingIsSaidInWords()
{
    Program p;
    p.startYear(0);
    // Button 3 shows the key: a box whose choice is the shipped correct one, (q-1)%4+1 for
    // question q, gets a description in words, every other box an empty one.
    p.press(3);
    for (qint32 n = 1; n <= 368; ++n) {
        const bool correct = reference::isShippedCorrectBox(n);
        QCOMPARE(accessibleText(p.box(n), QAccessible::Description),
                 correct ? u"正解（赤の太字で表示）"_s : QString());
    }
    // A second press takes the highlight away; box 1 is question 1's correct choice, so it had a
    // description before.
    p.press(3);
    QCOMPARE(accessibleText(p.box(1), QAccessible::Description), QString());
}

void TestAccessibility::windowsAndGroupsAsScreenReadersExpect()
{
    Program p;
    // Opens year index 1, whose title the sheet's description must carry.
    p.startYear(1);
    for (QWidget *window : {static_cast<QWidget *>(&p.form1), static_cast<QWidget *>(&p.form2)})
        QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
    // Heard with the title as the sheet opens.
    QCOMPARE(accessibleText(&p.form2, QAccessible::Description), u"平成21年度学科試験"_s);

    // Entering a question, its number is heard, not its sitting's title; and nothing between a
    // box and its window passes for another window, or focus inside it goes unheard.
    const struct {
        int question;
        QStringList groups;
    } paths[] = {
        {6, {u"問題6"_s, u"午前の部　（制限時間 2時間20分）"_s}},
        {57, {u"問題57"_s, u"2問題は、全問解答"_s, u"午後の部　（制限時間 2時間10分）"_s}},
    };
    // For choice 1 of each question, climbs the parents up to the first Window, collecting
    // Grouping names innermost first; a Border on the way fails with its own name.
    for (const auto &path : paths) {
        QStringList groups;
        QAccessibleInterface *face =
            QAccessible::queryAccessibleInterface(p.choice(path.question, 1));
        for (face = face->parent(); face && face->role() != QAccessible::Window;
             face = face->parent()) {
            QVERIFY2(face->role() != QAccessible::Border,
                     qPrintable(face->text(QAccessible::Name)));
            if (face->role() == QAccessible::Grouping)
                groups << face->text(QAccessible::Name);
        }
        QCOMPARE(groups, path.groups);
    }
}

// Each row presses one sheet button after the test ticks question 2 choice 2, the shipped correct
// choice ((2-1)%4+1 = 2), so both scorings count 1 right answer.
void TestAccessibility::scoringIsAnnounced_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("heard");
    QTest::newRow("通常採点") << 1 << u"60問中 1 問正解 正解36問以上が合格圏内"_s;
    QTest::newRow("全採点") << 2 << u"92問中 1 問正解"_s;
    QTest::newRow("正解表示") << 3 << u"正解消去"_s;
}

void TestAccessibility::scoringIsAnnounced()
{
    QFETCH(int, button);
    QFETCH(QString, heard);
    Program p;
    p.startYear(0);
    p.tick(2, 2);
    // The single Announcement child must exist and be hidden before the press, so its visibility
    // afterwards is caused by the press.
    auto *announcement = p.form2.findChild<ui::Announcement *>();
    QVERIFY(announcement && !announcement->isVisible());
    p.press(button);
    // Screen readers speak a notification as it is shown, wherever focus is.
    QVERIFY(announcement->isVisible());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(announcement);
    QCOMPARE(face->role(), QAccessible::Notification);
    QCOMPARE(face->text(QAccessible::Name), heard);
}

void TestAccessibility::focusIsVisibleOnTheGreyPanels()
{
    Program p;
    p.startYear(0);
    // The sheet must be the active window first, or the box cannot report focus after setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&p.form2));
    QCheckBox *box = p.choice(1, 2);
    const QImage unfocused = box->grab().toImage();
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    const QImage focused = box->grab().toImage();
    // Counts the pixels that differ between the box's image before and after tab focus; at least
    // 10 differing pixels counts as visible focus.
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            changed += focused.pixel(x, y) != unfocused.pixel(x, y);
    QVERIFY2(changed >= 10, qPrintable(u"%1 pixels show the focus"_s.arg(changed)));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
