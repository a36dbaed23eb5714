#include "app/application.h"
#include "session/sessionkeeper.h"
#include "tests/program.h"
#include "tests/reference.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Steps = std::function<void(Program &)>;

// A program with its session kept, as the page keeps it: `text` brought back as it starts (if it
// is a state), or nothing, and every text saved after, the last one last.
struct Kept : Program {
    explicit Kept(const std::optional<QString> &text = std::nullopt)
    {
        if (text)
            restored = keeper.restore(*text);
        else
            keeper.start();
    }

    QStringList saved;
    session::SessionKeeper keeper{windows, [this](const QString &text) { saved << text; }};
    bool restored = false;

    QString lastSaved()
    {
        QTest::qWait(1); // saves are made once the user's change is done
        return saved.isEmpty() ? QString() : saved.last();
    }
};

QScrollArea *sheetArea(Program &p)
{
    return p.form2.sheetArea();
}

// A command that shows what lies outside the sheet's view pans the sheet there, as a finger
// would, over a few frames: where the sheet is, once it has come to rest.
bool sheetAtRest(Program &p)
{
    return QTest::qWaitFor([&p] {
        return QScroller::scroller(sheetArea(p)->viewport())->state() == QScroller::Inactive;
    });
}

// Everything of the program a user can see or reach, as text, to compare two programs by.
QString whatShows(Program &p)
{
    QStringList seen;
    seen << (p.form1.isVisible() ? u"selection"_s : QString())
         << (p.form2.isVisible() ? u"sheet"_s : QString()) << QString::number(p.selectedYear())
         << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    if (!p.form2.isVisible())
        return seen.join(u'|');
    QString ticks, looks;
    for (qint32 n = 1; n <= 368; ++n) {
        ticks += p.box(n)->isChecked() ? u'x' : u'.';
        looks += looksHighlighted(p.box(n)) ? u'r' : (looksPlain(p.box(n)) ? u'.' : u'?');
    }
    seen << p.heading()->text() << p.outOf()->text() << p.score()->text()
         << (p.passHint()->isVisibleTo(&p.form2) ? u"hint"_s : QString())
         << p.sheetButton(3)->text() << ticks << looks
         << QString::number(sheetArea(p)->horizontalScrollBar()->value())
         << QString::number(sheetArea(p)->verticalScrollBar()->value());
    return seen.join(u'|');
}

void tickCorrect(Program &p, int from, int to)
{
    for (int q = from; q <= to; ++q)
        p.tick(q, reference::shippedCorrectChoice(q));
}

} // namespace

// The page keeps the user's session for its tab: the text it saves after every change brings the
// program back exactly as it was, by its own handlers, and a text that is no state is refused.
class TestSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::install(); }
    void restoresWhatTheUserDid_data();
    void restoresWhatTheUserDid();
    void everyChangeIsSaved();
    void refusesWhatIsNoState_data();
    void refusesWhatIsNoState();
};

void TestSession::restoresWhatTheUserDid_data()
{
    QTest::addColumn<Steps>("steps");

    QTest::newRow("nothing done") << Steps([](Program &) {});
    QTest::newRow("a year chosen")
        << Steps([](Program &p) { QTest::mouseClick(p.year(5), Qt::LeftButton); });
    QTest::newRow("ticked, not scored") << Steps([](Program &p) {
        p.startYear(3);
        tickCorrect(p, 1, 20);
        p.tick(30, 1);
    });
    QTest::newRow("standard scoring") << Steps([](Program &p) {
        p.startYear(3);
        tickCorrect(p, 1, 40);
        p.press(1);
    });
    QTest::newRow("all-question scoring") << Steps([](Program &p) {
        p.startYear(6);
        tickCorrect(p, 50, 92);
        p.press(2);
    });
    // The score line keeps the score of the ticks it was worked out from.
    QTest::newRow("ticked on after scoring") << Steps([](Program &p) {
        p.startYear(1);
        tickCorrect(p, 1, 5);
        p.press(1);
        tickCorrect(p, 6, 30);
        p.tick(1, 1); // untick one that was scored
    });
    QTest::newRow("answers shown") << Steps([](Program &p) {
        p.startYear(0);
        tickCorrect(p, 57, 70);
        p.press(2);
        p.press(3);
    });
    QTest::newRow("answers shown and taken back") << Steps([](Program &p) {
        p.startYear(0);
        p.press(3);
        p.press(3);
    });
    QTest::newRow("cleared") << Steps([](Program &p) {
        p.startYear(2);
        tickCorrect(p, 1, 10);
        p.press(1);
        p.press(3);
        p.press(4);
    });
    QTest::newRow("back at the selection after a sheet") << Steps([](Program &p) {
        p.startYear(4);
        tickCorrect(p, 1, 10);
        p.press(1);
        QVERIFY(p.form2.close());
        QTest::mouseClick(p.year(7), Qt::LeftButton);
    });
    // (A name with a 0 in it: CheckBox10.)
    QTest::newRow("focus on question 3's second box") << Steps([](Program &p) {
        p.startYear(0);
        p.tick(3, 2);
        p.choice(3, 2)->setFocus();
    });
    QTest::newRow("scrolled, focus on a box") << Steps([](Program &p) {
        p.startYear(0);
        tickCorrect(p, 60, 62);
        sheetArea(p)->horizontalScrollBar()->setValue(120);
        sheetArea(p)->verticalScrollBar()->setValue(500);
        p.choice(61, 2)->setFocus();
    });
}

void TestSession::restoresWhatTheUserDid()
{
    QFETCH(Steps, steps);
    QString text;
    QString byHand;
    QImage byHandLooks;
    {
        Kept p;
        QVERIFY(QTest::qWaitForWindowActive(&p.form1));
        steps(p);
        // An error box on the way has failed the row already: no window will come to wait for.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(sheetAtRest(p));
        // Where the focus is, once the window that shows has it.
        QVERIFY(QTest::qWaitForWindowActive(p.form2.isVisible() ? static_cast<QWidget *>(&p.form2)
                                                                : &p.form1));
        text = p.lastSaved();
        byHand = whatShows(p);
        byHandLooks = p.form2.isVisible() ? p.form2.grab().toImage() : p.form1.grab().toImage();
    }
    QVERIFY(!text.isEmpty());

    Kept p(text);
    QVERIFY(p.restored);
    if (QTest::currentTestFailed())
        return;                         // likewise, on the way back
    QTRY_COMPARE(whatShows(p), byHand); // the focus, once the window is active
    QCOMPARE(p.lastSaved(), text);
    const QImage restoredLooks =
        p.form2.isVisible() ? p.form2.grab().toImage() : p.form1.grab().toImage();
    QVERIFY2(restoredLooks == byHandLooks, "the restored window looks as it did, pixel for pixel");
}

void TestSession::everyChangeIsSaved()
{
    Kept p;
    const auto saved = [&p] { return *session::fromText(p.lastSaved(), nullptr); };
    // What was saved, but where the focus is, which a click gives only to an active window.
    const auto savedBut = [&saved] {
        session::State state = saved();
        state.focus.clear();
        return session::toText(state);
    };
    QCOMPARE(saved().sheetShown, false);
    QTest::mouseClick(p.year(2), Qt::LeftButton);
    QCOMPARE(saved().year, 2);
    QTest::mouseClick(p.selectionButton(1), Qt::LeftButton);
    QVERIFY(saved().sheetShown);
    p.tick(9, 1);
    QVERIFY(saved().ticked.test(33 - 1)); // box 33, question 9's first choice
    p.press(1);
    QCOMPARE(saved().scored, session::Scored::Standard);
    QVERIFY(saved().tickedWhenScored.test(33 - 1));
    p.press(3);
    QVERIFY(saved().answersShown);
    p.press(4);
    QVERIFY(sheetAtRest(p));
    // Where 正解表示 panned the sheet to, on a screen too small to show the answer it had to.
    const QPoint panned(sheetArea(p)->horizontalScrollBar()->value(),
                        sheetArea(p)->verticalScrollBar()->value());
    QCOMPARE(savedBut(), session::toText({2, true, {}, {}, {}, false, {}, panned}));
    sheetArea(p)->verticalScrollBar()->setValue(90);
    QCOMPARE(saved().scroll.y(), 90);
    QVERIFY(p.form2.close());
    QCOMPARE(savedBut(), session::toText({2, false, {}, {}, {}, false, {}, {}}));
}

void TestSession::refusesWhatIsNoState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");

    // A good text, to spoil: the sheet of 平成19年度, boxes 1 and 6 ticked and scored.
    const QString good =
        uR"({"answersShown":false,"focus":"Button1","format":1,"scored":"standard",)"
        uR"("scroll":[0,0],"ticked":[1,6],"tickedWhenScored":[1,6],"window":"sheet","year":3})"_s;
    const auto spoil = [&good](const QString &from, const QString &to) {
        QString text = good;
        return text.replace(from, to);
    };
    QTest::newRow("empty") << QString() << u"empty"_s;
    QTest::newRow("cut short") << good.left(good.size() / 2) << u"not a state"_s;
    QTest::newRow("not JSON") << u"sheet 3 1,6"_s << u"not a state"_s;
    QTest::newRow("a list") << u"[1,6]"_s << u"not a state"_s;
    QTest::newRow("an older version")
        << spoil(u"\"format\":1"_s, u"\"format\":0"_s) << u"another version"_s;
    QTest::newRow("no version") << spoil(u"\"format\":1,"_s, u""_s) << u"another version"_s;
    QTest::newRow("a field too many")
        << spoil(u"\"year\":3"_s, u"\"year\":3,\"score\":60"_s) << u"fields"_s;
    QTest::newRow("year past the last") << spoil(u"\"year\":3"_s, u"\"year\":8"_s) << u"year"_s;
    QTest::newRow("year below the first") << spoil(u"\"year\":3"_s, u"\"year\":-1"_s) << u"year"_s;
    QTest::newRow("year not whole") << spoil(u"\"year\":3"_s, u"\"year\":2.5"_s) << u"year"_s;
    QTest::newRow("year as text") << spoil(u"\"year\":3"_s, u"\"year\":\"3\""_s) << u"year"_s;
    QTest::newRow("no such window") << spoil(u"\"sheet\""_s, u"\"main\""_s) << u"window"_s;
    QTest::newRow("box past the last")
        << spoil(u"\"ticked\":[1,6]"_s, u"\"ticked\":[1,369]"_s) << u"box"_s;
    QTest::newRow("box 0") << spoil(u"\"ticked\":[1,6]"_s, u"\"ticked\":[0,6]"_s) << u"box"_s;
    QTest::newRow("a box twice") << spoil(u"\"ticked\":[1,6]"_s, u"\"ticked\":[6,6]"_s) << u"box"_s;
    QTest::newRow("boxes out of order")
        << spoil(u"\"ticked\":[1,6]"_s, u"\"ticked\":[6,1]"_s) << u"box"_s;
    QTest::newRow("scored ticks out of range")
        << spoil(u"\"tickedWhenScored\":[1,6]"_s, u"\"tickedWhenScored\":[1,999]"_s) << u"box"_s;
    QTest::newRow("no such score") << spoil(u"\"standard\""_s, u"\"best\""_s) << u"score"_s;
    QTest::newRow("scored ticks without a score")
        << spoil(u"\"standard\""_s, u"\"none\""_s) << u"without a score"_s;
    QTest::newRow("answers neither shown nor not") << spoil(u"false"_s, u"0"_s) << u"answers"_s;
    QTest::newRow("focus on no widget") << spoil(u"\"Button1\""_s, u"\"Button9\""_s) << u"focus"_s;
    QTest::newRow("focus on what takes none")
        << spoil(u"\"Button1\""_s, u"\"Label19\""_s) << u"focus"_s;
    QTest::newRow("focus no name") << spoil(u"\"Button1\""_s, u"\"<b>\""_s) << u"focus"_s;
    QTest::newRow("focus a name too long")
        << spoil(u"\"Button1\""_s, u"\"Button1"_s + QString(26, u'x') + u"\""_s)
        << u"no widget's name"_s;
    QTest::newRow("focus a name from a digit")
        << spoil(u"\"Button1\""_s, u"\"1Button\""_s) << u"no widget's name"_s;
    QTest::newRow("focus a name and a line")
        << spoil(u"\"Button1\""_s, u"\"Button1\\n\""_s) << u"no widget's name"_s;
    QTest::newRow("scrolled before the start") << spoil(u"[0,0]"_s, u"[0,-5]"_s) << u"scroll"_s;
    QTest::newRow("the selection with a sheet's ticks")
        << spoil(u"\"sheet\""_s, u"\"selection\""_s) << u"without the sheet"_s;
    QTest::newRow("oversized") << spoil(u"\"Button1\""_s, QString(5000, u'B'))
                               << u"longer than any"_s;
}

void TestSession::refusesWhatIsNoState()
{
    QFETCH(QString, text);
    QFETCH(QString, why);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^The saved session was not restored.*"_s +
                                                       QRegularExpression::escape(why)));
    Kept p(text);
    QVERIFY(!p.restored);
    // As it starts: the selection window, the newest year, no sheet; and that is what is saved.
    QVERIFY(p.form1.isVisible());
    QVERIFY(!p.form2.isVisible());
    QCOMPARE(p.selectedYear(), 0);
    QCOMPARE(session::fromText(p.lastSaved(), nullptr)->sheetShown, false);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
