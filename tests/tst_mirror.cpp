#include "page/mirrormessages.h"
#include "app/application.h"
#include "tests/program.h"
#include "tests/reference.h"

#include "exam/years.h"

#include <QAccessible>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window's element tree as the page's mirror is sent it, read back: every element by its id,
// with where it is on the screen (its place added up from its parents', the window's own being
// where the window is).
struct Mirrored {
    explicit Mirrored(QWidget *window)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
        root = page::describe(iface, QPoint(), [this](QAccessible::Id id, const QRect &place) {
            told.insert(id, place);
        });
        visit(root, QPoint());
    }

    void visit(const QJsonObject &node, QPoint origin)
    {
        const QJsonArray r = node[u"rect"_s].toArray();
        const QRect place(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        const auto id = QAccessible::Id(node[u"id"_s].toDouble());
        QVERIFY2(!nodes.contains(id), "an element is sent twice");
        nodes.insert(id, node);
        inOrder << node;
        onScreen.insert(id, place.translated(origin));
        for (const QJsonValue child : node[u"children"_s].toArray())
            visit(child.toObject(), place.translated(origin).topLeft());
    }

    QList<QJsonObject> withRole(const QString &role) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &node : inOrder)
            if (node[u"role"_s] == role)
                found << node;
        return found;
    }

    QJsonObject of(QWidget *widget) const
    {
        return nodes.value(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
    }

    QJsonObject root;
    QHash<QAccessible::Id, QJsonObject> nodes;
    QList<QJsonObject> inOrder; // as a reader goes through them
    QHash<QAccessible::Id, QRect> onScreen;
    QHash<QAccessible::Id, QRect> told; // as describe() says each place
};

QStringList names(const QList<QJsonObject> &nodes)
{
    QStringList all;
    for (const QJsonObject &node : nodes)
        all << node[u"name"_s].toString();
    return all;
}

} // namespace

// What the page's mirror of the windows is told (page/mirrormessages): the elements a screen
// reader meets there, with their roles, names and states, each where its widget is. The page's own
// tests read the mirror built from these in three engines; here they are checked at their source.
class TestMirror : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::install(); }
    void selectionScreenAsAReaderMeetsIt();
    void everyBoxOnceWhereItIs();
    void propertiesFollowTheSheet();
    void scrollingMovesOnlyTheContent();
};

void TestMirror::selectionScreenAsAReaderMeetsIt()
{
    Program p;
    const Mirrored m(&p.form1);
    QCOMPARE(m.root[u"role"_s], u"dialog"_s);
    QCOMPARE(m.root[u"name"_s], u"Orvanel"_s);
    // The years are one choice, each a radio button named by its year; the buttons by caption.
    const QList<QJsonObject> groups = m.withRole(u"radiogroup"_s);
    QCOMPARE(groups.size(), 1);
    QStringList years;
    for (const QJsonValue child : groups[0][u"children"_s].toArray())
        years << child[u"name"_s].toString();
    QStringList expected;
    for (const QStringView label : exam::YearLabels)
        expected << label.toString();
    QCOMPARE(years, expected);
    QCOMPARE(m.withRole(u"radio"_s).size(), exam::YearCount);
    QCOMPARE(names(m.withRole(u"button"_s)), (QStringList{u"選択して開始"_s, u"終了"_s}));
    QVERIFY(m.of(p.selectionButton(1))[u"focusable"_s].toBool());
    QCOMPARE(m.of(p.year(0))[u"checked"_s], true);
    QCOMPARE(m.of(p.year(1))[u"checked"_s], false);
}

void TestMirror::everyBoxOnceWhereItIs()
{
    Program p;
    p.startYear(2);
    const Mirrored m(&p.form2);
    QCOMPARE(m.withRole(u"checkbox"_s).size(), exam::ChoiceBoxCount);
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n) {
        QCheckBox *box = p.box(n);
        const QJsonObject node = m.of(box);
        QCOMPARE(node[u"role"_s], u"checkbox"_s);
        QCOMPARE(
            node[u"name"_s],
            u"問題%1 選択肢%2"_s.arg(reference::questionOfBox(n)).arg(reference::choiceOfBox(n)));
        // Where a reader's touch finds it: where the box says it is (its indicator and caption).
        const auto id = QAccessible::Id(node[u"id"_s].toDouble());
        QCOMPARE(m.onScreen[id], QAccessible::queryAccessibleInterface(box)->rect());
    }
    // Every element is told with its place, and nothing of the scroll bars, which are the sheet's
    // to move, is mirrored.
    QCOMPARE(m.told.size(), m.nodes.size());
    for (QScrollBar *bar : p.form2.sheetArea()->findChildren<QScrollBar *>())
        QVERIFY(
            !m.nodes.contains(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(bar))));
    QCOMPARE(names(m.withRole(u"button"_s)),
             (QStringList{u"通常採点"_s, u"全採点"_s, u"正解表示"_s, u"回答クリア"_s}));
}

void TestMirror::propertiesFollowTheSheet()
{
    Program p;
    p.startYear(0);
    const auto properties = [](QWidget *widget) {
        return page::properties(QAccessible::queryAccessibleInterface(widget));
    };
    QCOMPARE(properties(p.choice(1, 1))[u"checked"_s], false);
    p.tick(1, 1);
    QCOMPARE(properties(p.choice(1, 1))[u"checked"_s], true);
    QCOMPARE(properties(p.choice(1, 1))[u"description"_s], QString());

    // The answers shown are told apart in words, the others are not.
    p.press(3);
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n) {
        QCOMPARE(properties(p.box(n))[u"description"_s],
                 reference::isShippedCorrectBox(n) ? u"正解（赤の太字で表示）"_s : QString());
    }
    // The score line's announcement is a status whose place stays while it is hidden, so that it
    // can be read out the moment it shows.
    auto *announcement = p.form2.findChild<ui::Announcement *>();
    QVERIFY(announcement);
    const Mirrored m(&p.form2);
    QCOMPARE(m.of(announcement)[u"role"_s], u"status"_s);
    QCOMPARE(m.of(announcement)[u"hidden"_s], false);
    // The pass hint, hidden until 通常採点, is hidden in the mirror too.
    QCOMPARE(m.of(p.passHint())[u"hidden"_s], true);
    p.press(1);
    QCOMPARE(properties(p.passHint())[u"hidden"_s], false);
}

void TestMirror::scrollingMovesOnlyTheContent()
{
    Program p;
    p.startYear(0);
    QScrollArea *area = p.form2.sheetArea();
    area->resize(400, 300); // smaller than the sheet, so that it scrolls both ways
    const Mirrored before(&p.form2);
    area->horizontalScrollBar()->setValue(120);
    area->verticalScrollBar()->setValue(200);
    QHash<QAccessible::Id, QRect> now;
    page::placesIn(QAccessible::queryAccessibleInterface(&p.form2),
                   [&](QAccessible::Id id, const QRect &place) { now.insert(id, place); });
    // Places are relative to the parent's: panned, the content moves, and nothing shown in it
    // does. (What is hidden has no place of its own.)
    QList<QAccessible::Id> moved;
    for (auto it = before.told.cbegin(); it != before.told.cend(); ++it) {
        if (now.value(it.key()) != it.value() && !before.nodes[it.key()][u"hidden"_s].toBool())
            moved << it.key();
    }
    QCOMPARE(moved.size(), 1);
    QCOMPARE(QAccessible::accessibleInterface(moved[0])->object(), area->widget());
    QCOMPARE(now[moved[0]].topLeft() - before.told[moved[0]].topLeft(), QPoint(-120, -200));
}

QTEST_MAIN(TestMirror)
#include "tst_mirror.moc"
