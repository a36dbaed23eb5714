/*
 * Checks the answer sheet window TForm2 against a fixed layout: window title, size and font, the
 * header row, 368 choice boxes in 92 question boxes, the two sittings and seven panels with their
 * captions, painted colours, tab order and scroll bars. init builds a new sheet before each test
 * function (and each data row), and cleanup destroys it, so no test sees another's clicks or
 * resizes; initTestCase runs app::install once, before any sheet exists. The Columns and Panels
 * tables hold the expected places, and questionPlacement and sectionPanel turn a question number
 * into its expected parent, position and panel. Data-driven tests pair each _data function with
 * QFETCH in the test of the same name.
 */
#include "app/application.h"
#include "tests/program.h"
#include "exam/numbering.h"
#include "forms/geometry.h"
#include "forms/placement.h"
#include "tests/reference.h"
#include "exam/sections.h"
#include "platform/system.h"
#include "ui/unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A run of consecutive questions stacked in one column of one parent widget.
struct Column {
    // Object name of the widget the question boxes of this run are children of.
    const char *parent;
    // Left edge shared by every box of the run, in the parent's coordinates.
    int left;
    // First and last question of the run, both inclusive.
    int firstQuestion;
    int lastQuestion;
    // Top edge of the run's first box; each following box sits 48 pixels lower.
    int firstTop;
};

// Where the question boxes stand: columns 48 pixels apart from top to bottom.
constexpr Column Columns[] = {
    {"GroupBox5", 16, 1, 10, 32},   {"GroupBox5", 192, 11, 15, 32},  {"GroupBox5", 384, 16, 25, 32},
    {"GroupBox5", 560, 26, 35, 32}, {"GroupBox5", 736, 36, 45, 32},  {"GroupBox5", 912, 46, 48, 32},
    {"GroupBox5", 16, 49, 52, 528}, {"GroupBox5", 192, 53, 56, 528}, {"Panel4", 8, 57, 58, 8},
    {"Panel5", 8, 59, 63, 8},       {"Panel5", 184, 64, 67, 8},      {"Panel6", 8, 68, 73, 8},
    {"Panel6", 184, 74, 79, 8},     {"Panel7", 8, 80, 86, 8},        {"Panel7", 184, 87, 92, 8},
};

// Expected parent name and top-left of one question box; a default Placement (empty parent,
// origin) means the question is in no column.
struct Placement {
    QString parent;
    QPoint topLeft;
};

// Takes the first column whose range holds q. For example, q = 50 falls in {"GroupBox5", 16, 49,
// 52, 528}, giving (16, 528 + 48 × 1) = (16, 576).
Placement questionPlacement(int q)
{
    for (const Column &c : Columns)
        if (q >= c.firstQuestion && q <= c.lastQuestion)
            return {QString::fromLatin1(c.parent),
                    {c.left, c.firstTop + 48 * (q - c.firstQuestion)}};
    // Reached for q outside 1..92; the empty parent then fails the test's name comparison.
    return {};
}

// The sections' panels, in section order, with the two instruction captions each carries.
struct PanelSpec {
    // Object name of the panel's parent widget.
    const char *parent;
    // Panel geometry in its parent's coordinates.
    QRect geometry;
    // The two captions and their top-left positions inside the panel.
    QStringView caption1;
    QPoint at1;
    QStringView caption2;
    QPoint at2;
};

// Entry i describes the widget named Panel(i + 1).
const PanelSpec Panels[] = {
    {"GroupBox5", {6, 24, 363, 489}, u"15問のうち10問を", {216, 344}, u"選択して解答", {224, 376}},
    {"GroupBox5",
     {374, 24, 715, 489},
     u"33問のうち15問を",
     {568, 272},
     u"選択して解答",
     {584, 304}},
    {"GroupBox5", {6, 520, 547, 201}, u"8問のうち5問を", {408, 80}, u"選択して解答", {408, 106}},
    {"GroupBox1", {6, 24, 363, 110}, u"2問題は、", {240, 32}, u"全問解答", {240, 58}},
    {"GroupBox1", {6, 144, 363, 256}, u"9問のうち6問を", {232, 208}, u"選択して解答", {232, 226}},
    {"GroupBox1", {374, 24, 363, 336}, u"12問題は", {120, 304}, u"全問解答", {184, 304}},
    {"GroupBox1",
     {742, 24, 363, 351},
     u"13問のうち10問を",
     {216, 304},
     u"選択して解答",
     {224, 322}},
};

// The panel (1..7) of the section that holds question q.
int sectionPanel(int q)
{
    // Returns the first section in table order whose last question is at least q, numbered from 1.
    for (int i = 0; i < exam::SectionCount; ++i)
        if (q <= exam::SectionTable[std::size_t(i)].lastQuestion)
            return i + 1;
    // For q beyond every section this gives 0, and find then stops on the missing "Panel0".
    return 0;
}

// For example, name("CheckBox", 5) gives "CheckBox5".
QString name(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

// The colour the window system actually paints at `pos` of `widget`.
QColor paintedAt(QWidget *widget, QPoint pos)
{
    // grab renders the widget with its children, so the colour is what covers that point, not only
    // the widget's own background.
    const QImage image = widget->grab().toImage();
    // At a scale factor above 1 the grab has more device pixels than the widget has logical ones.
    return image.pixelColor((QPointF(pos) * image.devicePixelRatio()).toPoint());
}

} // namespace

// Each private slot is a test that QTest runs in declaration order; the slots ending in _data
// supply rows to the slot of the same name.
class TestSheetLayout : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before every test; init and cleanup run around each test function and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void header_data();
    void header();
    void scoreLineStartsEmpty();
    void everyChoiceBox();
    void questionBoxes();
    void questionBoxesLieOnTheirSectionPanel();
    void sittingsAndPanels_data();
    void sittingsAndPanels();
    void sectionInstructions();
    void coloursArePaintedExactly_data();
    void coloursArePaintedExactly();
    void keyboardOrder();
    void scrolling_data();
    void scrolling();
    void noScrollBarWhereNothingIsHidden_data();
    void noScrollBarWhereNothingIsHidden();
    void firstShowingKeepsTheFrameOnScreen();

private:
    // Searches the sheet's whole tree by object name.
    template <typename T> T *find(const QString &objectName) const
    {
        T *found = m_sheet->findChild<T *>(objectName);
        // qFatal ends the whole run rather than failing one test, so a renamed widget stops every
        // later test too.
        if (!found)
            qFatal("no %s", qPrintable(objectName));
        return found;
    }

    // An error box shown while the sheet is built or shown fails the test at once, instead of
    // waiting for a click in the box's own loop.
    ErrorBoxWatcher m_errorBoxes = failingOnErrorBoxes();
    // Owned by the test and rebuilt by init. Declared after m_errorBoxes, so it is destroyed first
    // and the watcher still sees any box shown while the sheet is torn down.
    std::unique_ptr<TForm2> m_sheet;
};

void TestSheetLayout::initTestCase()
{
    // Once, before the first sheet is constructed by init.
    app::install();
}

void TestSheetLayout::init()
{
    m_sheet = std::make_unique<TForm2>();
}

void TestSheetLayout::cleanup()
{
    m_sheet.reset();
}

// Checks the built window before it is ever shown.
void TestSheetLayout::window()
{
    QCOMPARE(m_sheet->windowTitle(), u"回答用紙"_s);
    QVERIFY(!m_sheet->isVisible()); // built hidden, at its design size
    QCOMPARE(m_sheet->size(), QSize(1070, 651));
    QCOMPARE(m_sheet->font().family(), u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(m_sheet->font().pixelSize(), 12);
    QVERIFY(m_sheet->maximumSize().width() > 2000); // sizeable
    // The font itself or one of the system's stand-ins must be installed, or every caption
    // renders in some fallback. (Qt's offscreen platform knows no fonts on Windows; there the
    // program's screen under Wine shows them, e2e_wine.)
    if (QFontDatabase::families().isEmpty())
        return;
    // QFontInfo reports the family actually resolved, while font().family() above is only the one
    // requested.
    const QString family = QFontInfo(m_sheet->font()).family();
    QStringList acceptable = platform::fontStandIns();
    acceptable << u"ＭＳ Ｐゴシック"_s;
    // Matched with contains, so a resolved family whose name holds an accepted one also passes.
    QVERIFY2(std::any_of(acceptable.cbegin(), acceptable.cend(),
                         [&family](const QString &font) { return family.contains(font); }),
             qPrintable(family));
}

// pixels is the expected font pixel size; a zero-size geometry marks a label that sizes itself to
// its text.
void TestSheetLayout::header_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QRect>("geometry"); // empty size: auto-sized, only the position counts
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");

    QTest::newRow("Label1") << u"Label1"_s << QRect(8, 8, 0, 0) << u"Label1"_s << 16;
    QTest::newRow("Label2") << u"Label2"_s << QRect(8, 32, 0, 0)
                            << u"全92問中 60問を選択し、解答して下さい。"_s << 12;
    QTest::newRow("Label3") << u"Label3"_s << QRect(8, 48, 0, 0)
                            << u"選択問題の解答数が、指定数を超えた場合は減点となります。"_s << 12;
    QTest::newRow("Button1") << u"Button1"_s << QRect(336, 8, 65, 33) << u"通常採点"_s << 12;
    QTest::newRow("Button2") << u"Button2"_s << QRect(416, 8, 65, 33) << u"全採点"_s << 12;
    QTest::newRow("Button3") << u"Button3"_s << QRect(512, 8, 65, 33) << u"正解表示"_s << 12;
    QTest::newRow("Button4") << u"Button4"_s << QRect(336, 48, 145, 33) << u"回答クリア"_s << 12;
    QTest::newRow("Label18") << u"Label18"_s << QRect(600, 48, 0, 0) << QString() << 16;
    QTest::newRow("Label19") << u"Label19"_s << QRect(662, 47, 26, 19) << u"0"_s << 19;
    QTest::newRow("Label20") << u"Label20"_s << QRect(696, 48, 0, 0) << u"問正解"_s << 16;
    QTest::newRow("Label21") << u"Label21"_s << QRect(768, 48, 0, 0) << u"正解36問以上が合格圏内"_s
                             << 16;
}

void TestSheetLayout::header()
{
    QFETCH(QString, object);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, pixels);

    QWidget *widget = find<QWidget>(object);
    // Header widgets are children of the scroll area's content widget, so they scroll away with
    // the questions.
    QCOMPARE(widget->parentWidget(), m_sheet->findChild<QScrollArea *>()->widget());
    QCOMPARE(widget->pos(), geometry.topLeft());
    // Only labels may have a zero-size row; a button there fails the qobject_cast check.
    if (geometry.size().isEmpty()) { // auto-sized: fits its text
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QCOMPARE(label->size(), label->sizeHint());
    } else {
        QCOMPARE(widget->size(), geometry.size());
    }
    // Every row names either a QLabel or a QPushButton, so one of the two casts matches.
    const QString text = qobject_cast<QLabel *>(widget)
                             ? qobject_cast<QLabel *>(widget)->text()
                             : qobject_cast<QPushButton *>(widget)->text();
    QCOMPARE(text, caption);
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().family(), u"ＭＳ Ｐゴシック"_s);
    QVERIFY(!widget->font().bold());
}

void TestSheetLayout::scoreLineStartsEmpty()
{
    m_sheet->show(); // Label21 is hidden in the layout itself, not only by showing
    auto *figure = find<QLabel>(u"Label19"_s);
    QVERIFY(find<QLabel>(u"Label18"_s)->text().isEmpty());
    // The empty score label still counts as visible, holding its place in the score line.
    QVERIFY(find<QLabel>(u"Label18"_s)->isVisible());
    QVERIFY(!find<QLabel>(u"Label21"_s)->isVisible());
    // The score figure is drawn in pure red, right-aligned, over the application's ordinary window
    // colour.
    QCOMPARE(figure->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(figure->alignment() & Qt::AlignRight);
    QCOMPARE(figure->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));
}

// 368 boxes are 92 questions with 4 choices each.
void TestSheetLayout::everyChoiceBox()
{
    const QList<QCheckBox *> all = m_sheet->findChildren<QCheckBox *>();
    QCOMPARE(all.size(), 368);
    for (int n = 1; n <= 368; ++n) {
        const int q = reference::questionOfBox(n);
        const int c = reference::choiceOfBox(n);
        auto *box = find<QCheckBox>(name("CheckBox", n));
        auto *question = qobject_cast<QGroupBox *>(box->parentWidget());
        QVERIFY(question);
        QCOMPARE(question->title(), u"問題"_s + QString::number(q));
        QCOMPARE(box->text(), QString::number(c));
        // Choices sit 40 pixels apart from x = 8; choice 3, for example, is at x = 8 + 40 × 2 =
        // 88.
        QCOMPARE(box->geometry(), QRect(8 + 40 * (c - 1), 16, 33, 17));
        QVERIFY(!box->isChecked());
        QCOMPARE(box->font().pixelSize(), 15);
        QVERIFY(!box->font().bold());
        QCOMPARE(box->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::WindowText));
    }
}

void TestSheetLayout::questionBoxes()
{
    for (int q = 1; q <= 92; ++q) {
        const Placement expected = questionPlacement(q);
        // The first choice box of question q is number 4 × (q − 1) + 1, e.g. 121 for q = 31; its
        // parent is the question box.
        auto *box = find<QCheckBox>(name("CheckBox", 4 * (q - 1) + 1))->parentWidget();
        QCOMPARE(box->parentWidget()->objectName(), expected.parent);
        QCOMPARE(box->geometry(), QRect(expected.topLeft, QSize(169, 41)));
        QCOMPARE(box->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(box->font().pixelSize(), 15);
    }
}

void TestSheetLayout::questionBoxesLieOnTheirSectionPanel()
{
    for (int q = 1; q <= 92; ++q) {
        QWidget *panel = find<QWidget>(name("Panel", sectionPanel(q)));
        QWidget *box = find<QCheckBox>(name("CheckBox", 4 * (q - 1) + 1))->parentWidget();
        // Compare in the coordinates of the panel, whoever the box's parent is.
        const QRect onPanel(box->mapTo(panel->window(), QPoint()) -
                                panel->mapTo(panel->window(), QPoint()),
                            box->size());
        QVERIFY2(panel->rect().contains(onPanel),
                 qPrintable(u"question %1 at %2,%3"_s.arg(q).arg(onPanel.x()).arg(onPanel.y())));
        // Among siblings, a later child paints above an earlier one, so the box must come after
        // the panel in its parent's children.
        if (box->parentWidget() != panel) // morning boxes are drawn over the panel, not under it
            QVERIFY(box->parentWidget()->children().indexOf(box) >
                    box->parentWidget()->children().indexOf(panel));
    }
    // Question 31 is the example of a box over a panel it is not a child of.
    QWidget *q31 = find<QCheckBox>(u"CheckBox121"_s)->parentWidget();
    // From column {"GroupBox5", 560, 26, 35, 32}: 32 + 48 × (31 − 26) = 272. Relative to Panel2 at
    // (374, 24) that is (186, 248), inside its 715 × 489.
    QCOMPARE(q31->pos(), QPoint(560, 272));
    QCOMPARE(q31->parentWidget()->objectName(), u"GroupBox5"_s);
}

void TestSheetLayout::sittingsAndPanels_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QString>("caption");

    // The sittings are group boxes in ClientArea, filled silver and titled.
    QTest::newRow("morning") << u"GroupBox5"_s << u"ClientArea"_s << QRect(8, 88, 1113, 729)
                             << QColor(192, 192, 192) << u"午前の部　（制限時間 2時間20分）"_s;
    QTest::newRow("afternoon") << u"GroupBox1"_s << u"ClientArea"_s << QRect(8, 832, 1113, 409)
                               << QColor(192, 192, 192) << u"午後の部　（制限時間 2時間10分）"_s;
    // Panels are frames, filled grey, so their caption column stays empty.
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(name("Panel", i + 1)))
            << name("Panel", i + 1) << QString::fromLatin1(Panels[i].parent) << Panels[i].geometry
            << QColor(128, 128, 128) << QString();
}

void TestSheetLayout::sittingsAndPanels()
{
    QFETCH(QString, object);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QColor, fill);
    QFETCH(QString, caption);

    QWidget *widget = find<QWidget>(object);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->autoFillBackground());
    QCOMPARE(widget->palette().color(QPalette::Window), fill);
    QCOMPARE(widget->font().pixelSize(), 15);
    // Only group boxes have a title; every other object in the rows must be a QFrame drawn as a
    // raised panel.
    if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        QCOMPARE(group->title(), caption);
    } else {
        auto *frame = qobject_cast<QFrame *>(widget);
        QCOMPARE(frame->frameShape(), QFrame::Panel);
        QCOMPARE(frame->frameShadow(), QFrame::Raised);
    }
}

void TestSheetLayout::sectionInstructions()
{
    for (int i = 0; i < 7; ++i) {
        QWidget *panel = find<QWidget>(name("Panel", i + 1));
        // Direct children only, so labels nested deeper in the panel are not counted.
        QList<QLabel *> labels = panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 2);
        // Captions are the labels Label4..Label17, two a panel in panel order.
        QCOMPARE(labels[0]->objectName(), name("Label", 4 + 2 * i));
        QCOMPARE(labels[1]->objectName(), name("Label", 5 + 2 * i));
        QCOMPARE(labels[0]->text(), Panels[i].caption1.toString());
        QCOMPARE(labels[1]->text(), Panels[i].caption2.toString());
        QCOMPARE(labels[0]->pos(), Panels[i].at1);
        QCOMPARE(labels[1]->pos(), Panels[i].at2);
        QCOMPARE(labels[0]->font().pixelSize(), 15);
    }
}

void TestSheetLayout::coloursArePaintedExactly_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QColor>("colour");

    // Points that no child covers: silver between panels, grey on an empty part of a panel.
    QTest::newRow("morning group") << u"GroupBox5"_s << QPoint(1100, 600) << QColor(192, 192, 192);
    QTest::newRow("afternoon group")
        << u"GroupBox1"_s << QPoint(1109, 390) << QColor(192, 192, 192);
    QTest::newRow("panel 2") << u"Panel2"_s << QPoint(700, 450) << QColor(128, 128, 128);
    QTest::newRow("panel 6") << u"Panel6"_s << QPoint(20, 320) << QColor(128, 128, 128);
    QTest::newRow("question box") << u"QuestionBox1"_s << QPoint(150, 30) << QColor(128, 128, 128);
}

void TestSheetLayout::coloursArePaintedExactly()
{
    QFETCH(QString, object);
    QFETCH(QPoint, where);
    QFETCH(QColor, colour);
    // Shown first, so the grab reflects the window as it is on screen.
    m_sheet->show();
    QCOMPARE(paintedAt(find<QWidget>(object), where), colour);
}

// Tab order runs through questions 5..56, then 1..4, then the four header buttons, then questions
// 57..92.
void TestSheetLayout::keyboardOrder()
{
    QStringList expected;
    const auto addQuestion = [&](int q) {
        for (int c = 1; c <= 4; ++c)
            expected << name("CheckBox", 4 * (q - 1) + c);
    };
    for (int q = 5; q <= 56; ++q)
        addQuestion(q);
    for (int q = 1; q <= 4; ++q)
        addQuestion(q);
    expected << u"Button1"_s << u"Button2"_s << u"Button3"_s << u"Button4"_s;
    for (int q = 57; q <= 92; ++q)
        addQuestion(q);

    QStringList chain;
    // The walk starts at CheckBox17, the first box of question 5.
    QWidget *w = find<QWidget>(expected.first());
    do {
        // Only widgets that take focus by Tab are recorded; labels and panels in the chain are
        // passed over.
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w->objectName() != expected.first() && chain.size() <= expected.size());
    QCOMPARE(chain, expected);
}

void TestSheetLayout::scrolling_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    // At 1070 × 651 the 1121 × 1241 content overflows both ways.
    QTest::newRow("design size") << QSize(1070, 651) << true << true;
    // 1140 wide leaves 19 pixels beside the 1121-wide content; 1260 tall likewise leaves 19 below
    // the 1241-high content.
    QTest::newRow("wide enough") << QSize(1140, 651) << false << true;
    QTest::newRow("tall enough") << QSize(900, 1260) << true << false;
    QTest::newRow("everything fits") << QSize(1140, 1260) << false << false;
}

void TestSheetLayout::scrolling()
{
    QFETCH(QSize, windowSize);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    m_sheet->show(); // placed on the screen, then sized as the user might
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    m_sheet->resize(windowSize);
    QCOMPARE(m_sheet->size(), windowSize);
    auto *area = m_sheet->findChild<QScrollArea *>();
    // The content keeps its size whatever size the window is given.
    QCOMPARE(area->widget()->size(), QSize(1121, 1241));
    // Scroll bar visibility follows the resize through later layout events, hence the retrying
    // compare.
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), vertical);
    QVERIFY(area->horizontalScrollBar()->hasTracking());
    QVERIFY(area->verticalScrollBar()->hasTracking());

    // The afternoon group comes into view by scrolling down.
    QWidget *afternoon = find<QWidget>(u"GroupBox1"_s);
    // Scrolled to the end, the afternoon group (from y = 832 in the content) must have its
    // top-left inside the viewport.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect visible = area->viewport()->rect();
    const QPoint top = afternoon->mapTo(area->viewport(), QPoint(0, 0));
    QVERIFY2(visible.contains(top), qPrintable(u"%1,%2"_s.arg(top.x()).arg(top.y())));
}

void TestSheetLayout::noScrollBarWhereNothingIsHidden_data()
{
    // The space the program sizes the sheet for, against its content: pixels to spare (or short,
    // below 0), and scroll bars' thicknesses beside that.
    QTest::addColumn<QSize>("spare");
    // The space is content + spare + bars × bar thickness. For "too short, exactly wide enough
    // beside its bar" it is (1121 + bar, 1241 − 590) = (1121 + bar, 651).
    QTest::addColumn<QSize>("bars");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");

    QTest::newRow("fits with no pixel to spare") << QSize(0, 0) << QSize(0, 0) << false << false;
    // A few pixels more than needed, fewer than a scroll bar takes.
    QTest::newRow("exactly as wide, a little taller than needed")
        << QSize(0, 5) << QSize(0, 0) << false << false;
    QTest::newRow("exactly as tall, a little wider than needed")
        << QSize(5, 0) << QSize(0, 0) << false << false;
    QTest::newRow("a pixel too narrow") << QSize(-1, 0) << QSize(0, 0) << true << true;
    QTest::newRow("a pixel too short") << QSize(0, -1) << QSize(0, 0) << true << true;
    QTest::newRow("too short, exactly wide enough beside its bar")
        << QSize(0, -590) << QSize(1, 0) << false << true;
    QTest::newRow("too short, a pixel too narrow beside its bar")
        << QSize(-1, -590) << QSize(1, 0) << true << true;
    QTest::newRow("too narrow, exactly tall enough above its bar")
        << QSize(-221, 0) << QSize(0, 1) << true << false;
    QTest::newRow("too narrow, a pixel too short above its bar")
        << QSize(-221, -1) << QSize(0, 1) << true << true;
}

// Where the sheet has just the space its content needs, beside the scroll bars it does need, it
// opens showing no scroll bar it does not need, and no empty strip either.
void TestSheetLayout::noScrollBarWhereNothingIsHidden()
{
    QFETCH(QSize, spare);
    QFETCH(QSize, bars);
    QFETCH(bool, across);
    QFETCH(bool, down);

    auto *area = m_sheet->findChild<QScrollArea *>();
    const QSize content = area->widget()->size();
    // One thickness, the vertical bar's hinted width, is used for bars in both directions.
    const int bar = area->verticalScrollBar()->sizeHint().width();
    // QSize times an int scales width and height alike.
    const QSize space = content + spare + bars * bar;
    m_sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    // The window takes whatever size fittingScrollSize chooses for that space.
    m_sheet->resize(forms::fittingScrollSize(content, bar, space));
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), across);
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), down);
    // Along a side without a bar the whole content shows, and no empty strip beside it; along a
    // side with one, part of it is hidden.
    const QSize view = area->viewport()->size();
    // A side without a bar shows exactly the content's extent; a side with one shows less.
    QCOMPARE(view.width() == content.width(), !across);
    QCOMPARE(view.height() == content.height(), !down);
    QVERIFY(view.width() <= content.width() && view.height() <= content.height());
}

void TestSheetLayout::firstShowingKeepsTheFrameOnScreen()
{
    // The offscreen screen is smaller than the sheet: it opens as large as the screen allows.
    m_sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    // The screen's area without panels or task bars, which the whole frame, title bar included,
    // must stay inside.
    const QRect available = m_sheet->screen()->availableGeometry();
    QVERIFY(available.contains(m_sheet->frameGeometry()));
    // The content width plus 16 by the content height, shrunk by the frame margins to fit the
    // available area when the screen is smaller.
    QCOMPARE(m_sheet->size(),
             QSize(1121 + 16, 1241)
                 .boundedTo(available.size().shrunkBy(forms::frameMargins(m_sheet.get()))));
    // Later showings keep where and how large the user left it.
    m_sheet->hide();
    // Set while hidden, so the next show must keep it rather than place the window anew.
    m_sheet->setGeometry(QRect(available.topLeft() + QPoint(5, 5), QSize(300, 200)));
    m_sheet->show();
    QCOMPARE(m_sheet->geometry(), QRect(available.topLeft() + QPoint(5, 5), QSize(300, 200)));
}

// Creates the application object the widgets need and runs every slot of the test class.
QTEST_MAIN(TestSheetLayout)
#include "tst_sheetlayout.moc"
