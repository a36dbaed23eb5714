#include "app/application.h"
#include "tests/program.h"
#include "tests/reference.h"

#include "tests/markarray.h"
#include "forms/storedlook.h"
#include "exam/scoring.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using reference::shippedCorrectBox;
using reference::shippedCorrectChoice;

struct ScoreLine {
    QString outOf;
    QString score;
    bool passHint;
};

ScoreLine scoreLine(Program &p)
{
    return {p.outOf()->text(), p.score()->text(), p.passHint()->isVisible()};
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void typicalUse();
    void showingResetsEverything();
    void theWindowsGoingLeaveTheModulesAsNew();
    void scoreLine_data();
    void scoreLine();
    void scoresMatchTheExamRules();
    void highlightingShowsExactlyTheCorrectBoxes();
    void highlightingTogglesBack();
    void scoringWhileHighlighted();
    void clearingWhileHighlighted();
    void clearingKeepsHeadingAndKey();
    void markingByKeyboard();
    void touchDragPansAndTapTicks();
    void commandsBringWhatTheyShowIntoView_data();
    void commandsBringWhatTheyShowIntoView();
    void overflowInAHandlerIsReportedAndTheProgramGoesOn();
    void qtsOwnTextsAreJapanese();
};

void TestSheet::initTestCase()
{
    app::install();
}

void TestSheet::typicalUse()
{
    Program p;
    QVERIFY(p.year(0)->isChecked());
    p.startYear(3); // 平成19年度
    QCOMPARE(Unit1::YearIndex, 3);
    QVERIFY(!p.form1.isVisible());
    QVERIFY(p.form2.isVisible());
    QCOMPARE(p.heading()->text(), u"平成19年度学科試験"_s);
    QCOMPARE(p.heading()->size(), p.heading()->sizeHint()); // refitted to the new heading
    QVERIFY(!p.passHint()->isVisible());

    // Forty right answers among the first questions and a few wrong ones.
    for (qint32 q = 1; q <= 40; ++q)
        p.tick(q, shippedCorrectChoice(q));
    p.tick(41, shippedCorrectChoice(41) % 4 + 1);
    p.tick(42, shippedCorrectChoice(42));
    p.tick(42, shippedCorrectChoice(42) % 4 + 1); // right and wrong together: no point
    QVERIFY(p.choice(1, 1)->isChecked());
    QCOMPARE(p.score()->text(), u"0"_s); // nothing is computed while marking

    p.press(1);
    // Section 1 counts 10 of its 15, section 2 all 25 of 16..40 capped at 15.
    QCOMPARE(p.outOf()->text(), u"60問中"_s);
    QCOMPARE(p.score()->text(), u"25"_s);
    QVERIFY(p.passHint()->isVisible());
    QCOMPARE(p.passHint()->text(), u"正解36問以上が合格圏内"_s);

    p.press(3);
    QCOMPARE(p.sheetButton(3)->text(), u"正解消去"_s);
    QVERIFY(looksHighlighted(p.box(368)));

    QVERIFY(p.form2.close());
    QVERIFY(p.form1.isVisible());
    QVERIFY(!p.form2.isVisible());
    QVERIFY(p.year(3)->isChecked());
}

void TestSheet::showingResetsEverything()
{
    Program p;
    p.startYear(0);
    for (qint32 box = 1; box <= 368; box += 5)
        p.box(box)->setChecked(true);
    p.press(1);
    p.press(3);
    QVERIFY(p.form2.close());

    p.startYear(7);
    QCOMPARE(p.heading()->text(), u"平成15年度学科試験"_s);
    QCOMPARE(p.outOf()->text(), QString());
    QCOMPARE(p.score()->text(), u"0"_s);
    QVERIFY(!p.passHint()->isVisible());
    QCOMPARE(p.sheetButton(3)->text(), u"正解表示"_s);
    QVERIFY(!p.form2.AnswersShown);
    QCOMPARE(Unit2::Score, quint8(0));
    for (qint32 box = 1; box <= 368; ++box) {
        QVERIFY(!p.box(box)->isChecked());
        QVERIFY(looksPlain(p.box(box)));
        QCOMPARE(Unit2::ChoiceBoxes[box].data(), p.box(box));
    }
    QCOMPARE(Unit2::AnswerKey[92], quint8(4));

    // The same year again is a fresh sheet too.
    p.tick(1, 1);
    QVERIFY(p.form2.close());
    p.startYear(7);
    QVERIFY(!p.choice(1, 1)->isChecked());
}

// What one test's windows leave in the modules' state, the next test's start with: nothing.
void TestSheet::theWindowsGoingLeaveTheModulesAsNew()
{
    {
        Program p;
        p.startYear(3);
        p.tick(1, 1);
        p.press(2);
        p.press(3);
        QCOMPARE(Unit1::YearLabel, u"平成19年度"_s);
        QCOMPARE(Unit2::Score, quint8(1));
    }
    QCOMPARE(Unit1::Form1, nullptr);
    QCOMPARE(Unit1::YearIndex, 0);
    QVERIFY(Unit1::YearLabel.isNull());
    QCOMPARE(Unit2::Form2, nullptr);
    for (qint32 box = 1; box <= exam::ChoiceBoxCount; ++box)
        QVERIFY(Unit2::ChoiceBoxes[box].isNull());
    for (qint32 question = 1; question <= exam::QuestionCount; ++question)
        QCOMPARE(Unit2::AnswerKey[question], quint8(0));
    QCOMPARE(Unit2::QuestionNo, quint8(0));
    QCOMPARE(Unit2::BoxNo, 0);
    QCOMPARE(Unit2::Score, quint8(0));
}

void TestSheet::scoreLine_data()
{
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("outOf");
    QTest::addColumn<QString>("score");
    QTest::addColumn<bool>("passHint");

    // On a sheet with every correct box ticked.
    QTest::newRow("shown") << QList<int>{} << QString() << u"0"_s << false;
    QTest::newRow("standard") << QList<int>{1} << u"60問中"_s << u"60"_s << true;
    QTest::newRow("all") << QList<int>{2} << u"92問中"_s << u"92"_s << false;
    QTest::newRow("standard then all") << QList<int>{1, 2} << u"92問中"_s << u"92"_s << false;
    QTest::newRow("all then standard") << QList<int>{2, 1} << u"60問中"_s << u"60"_s << true;
    QTest::newRow("standard then clear") << QList<int>{1, 4} << QString() << u"0"_s << false;
    QTest::newRow("all then clear") << QList<int>{2, 4} << QString() << u"0"_s << false;
    QTest::newRow("clear then standard") << QList<int>{4, 1} << u"60問中"_s << u"0"_s << true;
    QTest::newRow("highlighting keeps the line")
        << QList<int>{1, 3, 3} << u"60問中"_s << u"60"_s << true;
    QTest::newRow("standard twice") << QList<int>{1, 1} << u"60問中"_s << u"60"_s << true;
}

void TestSheet::scoreLine()
{
    QFETCH(QList<int>, presses);
    QFETCH(QString, outOf);
    QFETCH(QString, score);
    QFETCH(bool, passHint);

    Program p;
    p.startYear(2);
    for (qint32 q = 1; q <= 92; ++q)
        p.box(shippedCorrectBox(q))->setChecked(true);
    for (const int button : presses)
        p.press(button);

    const ScoreLine line = ::scoreLine(p);
    QCOMPARE(line.outOf, outOf);
    QCOMPARE(line.score, score);
    QCOMPARE(line.passHint, passHint);
    QCOMPARE(p.outOf()->size(), p.outOf()->sizeHint());
}

void TestSheet::scoresMatchTheExamRules()
{
    // Random sheets ticked on the window score exactly as the exam library scores the same marks.
    Program p;
    p.startYear(4);
    QRandomGenerator rng(4242);
    for (int round = 0; round < 25; ++round) {
        MarkArray marks;
        for (qint32 box = 1; box <= 368; ++box) {
            const bool on =
                rng.bounded(3u) == 0 ||
                (rng.bounded(2u) == 0 && box == shippedCorrectBox(reference::questionOfBox(box)));
            p.box(box)->setChecked(on);
            marks.mark(box, on);
        }
        exam::AnswerKeyTable key;
        exam::LoadAnswerKey(4, key);
        quint8 all = 0;
        exam::ScoreAll(marks, key, all);
        p.press(1);
        QCOMPARE(p.score()->text(), QString::number(exam::ScoreStandard(marks, key).total));
        p.press(2);
        QCOMPARE(p.score()->text(), QString::number(all));
        QCOMPARE(Unit2::Score, all);
    }
}

void TestSheet::highlightingShowsExactlyTheCorrectBoxes()
{
    Program p;
    p.startYear(0);
    p.press(3);
    QVERIFY(p.form2.AnswersShown);
    QCOMPARE(p.sheetButton(3)->text(), u"正解消去"_s);
    QStringList red;
    for (qint32 box = 1; box <= 368; ++box) {
        QCheckBox *b = p.box(box);
        QVERIFY(!b->isChecked()); // highlighting never marks
        if (looksHighlighted(b))
            red << b->objectName();
        else
            QVERIFY(looksPlain(b));
    }
    QCOMPARE(red.size(), 92);
    QCOMPARE(red.mid(0, 5), (QStringList{u"CheckBox1"_s, u"CheckBox6"_s, u"CheckBox11"_s,
                                         u"CheckBox16"_s, u"CheckBox17"_s}));
    QCOMPARE(red.last(), u"CheckBox368"_s);
    for (qint32 q = 1; q <= 92; ++q)
        QVERIFY(red.contains(exam::ChoiceBoxName(shippedCorrectBox(q))));
}

void TestSheet::highlightingTogglesBack()
{
    Program p;
    p.startYear(0);
    p.tick(3, 3);
    p.press(3);
    p.press(3);
    QVERIFY(!p.form2.AnswersShown);
    QCOMPARE(p.sheetButton(3)->text(), u"正解表示"_s);
    for (qint32 box = 1; box <= 368; ++box)
        QVERIFY(looksPlain(p.box(box)));
    QVERIFY(p.choice(3, 3)->isChecked()); // marks untouched
    p.press(3);
    QVERIFY(looksHighlighted(p.choice(3, 3)));
}

void TestSheet::scoringWhileHighlighted()
{
    Program p;
    p.startYear(1);
    QRandomGenerator rng(99);
    for (qint32 box = 1; box <= 368; ++box)
        p.box(box)->setChecked(rng.bounded(2u) == 0 || box % 7 == 0);
    p.press(1);
    const QString standardPlain = p.score()->text();
    p.press(2);
    const QString allPlain = p.score()->text();

    p.press(3);
    p.press(1);
    QCOMPARE(p.score()->text(), standardPlain);
    p.press(2);
    QCOMPARE(p.score()->text(), allPlain);
    QVERIFY(p.form2.AnswersShown); // scoring leaves the highlighting alone
    QVERIFY(looksHighlighted(p.box(1)));
}

void TestSheet::clearingWhileHighlighted()
{
    Program p;
    p.startYear(0);
    for (qint32 q = 1; q <= 92; ++q)
        p.tick(q, 1);
    p.press(2);
    p.press(3);
    p.press(4);
    QVERIFY(!p.form2.AnswersShown);
    QCOMPARE(p.sheetButton(3)->text(), u"正解表示"_s);
    for (qint32 box = 1; box <= 368; ++box) {
        QVERIFY(!p.box(box)->isChecked());
        QVERIFY(looksPlain(p.box(box)));
    }
    QCOMPARE(p.score()->text(), u"0"_s);
    QCOMPARE(Unit2::Score, quint8(0));
}

void TestSheet::clearingKeepsHeadingAndKey()
{
    Program p;
    p.startYear(6);
    const exam::AnswerKeyTable key = Unit2::AnswerKey;
    p.press(4);
    QCOMPARE(p.heading()->text(), u"平成16年度学科試験"_s);
    QVERIFY(Unit2::AnswerKey == key);
}

void TestSheet::markingByKeyboard()
{
    Program p;
    p.startYear(0);
    QVERIFY(QTest::qWaitForWindowActive(&p.form2));
    QCheckBox *box = p.choice(5, 1); // first in the keyboard order
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.choice(5, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(p.choice(5, 2)->isChecked());
    // Enter on a focused button runs it.
    p.sheetButton(2)->setFocus();
    QTest::keyClick(p.sheetButton(2), Qt::Key_Return);
    QCOMPARE(p.outOf()->text(), u"92問中"_s);
}

// On a touch screen, as in a phone's browser: a finger dragged up and left brings the sheet's
// lower right along, and a tap on a box, once the sheet has come to rest, ticks it.
void TestSheet::touchDragPansAndTapTicks()
{
    Program p;
    p.startYear(0);
    p.form2.resize(400, 300); // a phone's share of the sheet
    auto *area = p.form2.sheetArea();
    QWidget *viewport = area->viewport();
    const std::unique_ptr<QPointingDevice> touchScreen(
        QTest::createTouchDevice()); // ours to delete
    QPointingDevice *finger = touchScreen.get();

    QPoint at(300, 250);
    QTest::touchEvent(viewport, finger).press(0, at);
    for (int step = 0; step < 12; ++step) {
        QTest::qWait(15);
        at -= QPoint(20, 16);
        QTest::touchEvent(viewport, finger).move(0, at);
    }
    QTest::touchEvent(viewport, finger).release(0, at);
    QTRY_VERIFY(area->horizontalScrollBar()->value() >= 200);
    QVERIFY(area->verticalScrollBar()->value() >= 150);
    const QList<QCheckBox *> boxes = p.form2.findChildren<QCheckBox *>();
    QVERIFY2(std::none_of(boxes.cbegin(), boxes.cend(),
                          [](const QCheckBox *box) { return box->isChecked(); }),
             "a drag that starts on a box does not tick it");

    QScroller *scroller = QScroller::scroller(viewport);
    QTRY_COMPARE(scroller->state(), QScroller::Inactive);
    // The box nearest the middle of what the sheet now shows.
    const QPoint middle = viewport->rect().center();
    const auto distance = [&](const QCheckBox *b) {
        return (b->mapTo(viewport, b->rect().center()) - middle).manhattanLength();
    };
    QCheckBox *box = *std::min_element(boxes.cbegin(), boxes.cend(),
                                       [&](auto *a, auto *b) { return distance(a) < distance(b); });
    QVERIFY(viewport->rect().contains(box->mapTo(viewport, box->rect().center())));
    const QPoint tap = box->mapTo(viewport, QPoint(8, box->height() / 2));
    QTest::touchEvent(viewport, finger).press(1, tap);
    QTest::touchEvent(viewport, finger).release(1, tap);
    QTRY_VERIFY2(box->isChecked(), qPrintable(box->objectName()));
}

void TestSheet::commandsBringWhatTheyShowIntoView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<int>("button");
    // What must be in view afterwards: the score line's figure ("score"), or a box by its name;
    // empty: nothing moves.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("firstAnswer"); // question 1's answer, where not the year's key's

    // A phone's share of the sheet, its top left in view: the score line lies far to the right.
    QTest::newRow("通常採点 on a phone") << QSize(390, 700) << QPoint(0, 0) << 1 << u"score"_s << 0;
    QTest::newRow("全採点 on a phone") << QSize(390, 700) << QPoint(0, 0) << 2 << u"score"_s << 0;
    // 正解表示 pressed with the header's right in view: the first answer is question 1's.
    QTest::newRow("正解表示 on a phone")
        << QSize(390, 700) << QPoint(600, 0) << 3 << u"CheckBox1"_s << 0;
    // ... and where that is its last choice, on a screen too narrow to show all four: the first
    // answer shown, not the first box.
    QTest::newRow("正解表示 on a narrow screen, question 1's answer its fourth choice")
        << QSize(140, 700) << QPoint(600, 0) << 3 << u"CheckBox4"_s << 4;
    QTest::newRow("score line already in view")
        << QSize(1137, 700) << QPoint(0, 0) << 1 << QString() << 0;
    QTest::newRow("the first answer already in view")
        << QSize(390, 700) << QPoint(0, 0) << 3 << QString() << 0;
}

// Where the sheet is wider than the screen, a command's result that lies outside the view is
// brought into it; where it shows already, the sheet stays as it is.
void TestSheet::commandsBringWhatTheyShowIntoView()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, scroll);
    QFETCH(int, button);
    QFETCH(QString, shown);
    QFETCH(int, firstAnswer);

    Program p;
    p.startYear(0);
    if (firstAnswer)
        Unit2::AnswerKey[1] = quint8(firstAnswer);
    p.form2.resize(size);
    auto *area = p.form2.sheetArea();
    area->horizontalScrollBar()->setValue(scroll.x());
    area->verticalScrollBar()->setValue(scroll.y());
    QWidget *viewport = area->viewport();
    p.sheetButton(button)->click();
    if (shown.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
                 scroll);
        return;
    }
    const QWidget *target = shown == u"score"_s
                                ? p.score()
                                : static_cast<QWidget *>(p.form2.findChild<QCheckBox *>(shown));
    const auto inView = [&] {
        return viewport->rect().contains(QRect(target->mapTo(viewport, QPoint()), target->size()));
    };
    QVERIFY(!inView());
    QTRY_VERIFY(inView());
    QScroller *scroller = QScroller::scroller(viewport);
    QTRY_COMPARE(scroller->state(), QScroller::Inactive);
    QVERIFY(inView());
    // Only across: down the sheet it showed already.
    QCOMPARE(area->verticalScrollBar()->value(), scroll.y());
}

void TestSheet::overflowInAHandlerIsReportedAndTheProgramGoesOn()
{
    Program p;
    p.startYear(0);
    p.tick(1, 1);
    // A key entry no key can hold sends scoring past the bounds of a choice number.
    Unit2::AnswerKey[30] = 200;

    p.errorBoxes.expect();
    p.press(2);
    QCOMPARE(p.errorBoxes.shown().size(), 1);
    const QString reported = p.errorBoxes.shown().first();
    QVERIFY2(reported.startsWith(u"整数オーバーフローが発生しました。"_s), qPrintable(reported));
    QVERIFY(p.form2.isVisible());

    // The sheet still works once the key is sound again.
    exam::LoadAnswerKey(0, Unit2::AnswerKey);
    p.press(2);
    QCOMPARE(p.score()->text(), u"1"_s);
}

// Qt's own texts, in the program's font as everything the windows show: what no form sets, the
// application does.
void TestSheet::qtsOwnTextsAreJapanese()
{
    // The scroll bar's own menu, as a right click on it opens it, whatever the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Program p;
    p.startYear(0);
    auto *bar = p.form2.findChild<QScrollArea *>()->verticalScrollBar();
    QStringList items;
    QFont font;
    QTimer::singleShot(0, [&items, &font] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            font = menu->font();
            for (const QAction *action : menu->actions())
                if (!action->isSeparator())
                    items << action->text();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 40),
                            bar->mapToGlobal(QPoint(4, 40)));
    QApplication::sendEvent(bar, &event);
    QLocale::setDefault(QLocale::system());
    QCOMPARE(items.size(), 7); // scroll here, top, bottom, page up and down, scroll up and down
    QCOMPARE(font.family(), forms::FontFamily.toString());
    QCOMPARE(font.pixelSize(), 12);
    QCOMPARE(items.first(), QCoreApplication::translate("QScrollBar", "Scroll here"));
    for (const QString &item : std::as_const(items)) {
        const bool japanese = std::any_of(item.cbegin(), item.cend(), [](QChar c) {
            return c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Hiragana ||
                   c.script() == QChar::Script_Han;
        });
        QVERIFY2(japanese, qPrintable(item));
    }
}

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
