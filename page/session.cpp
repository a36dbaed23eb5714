/*
 * Turns a session::State into compact JSON text and back, and keeps the windows' state saved
 * through a SessionKeeper. fromText accepts only text shaped exactly as toText writes it, checking
 * every field and how the fields fit together. The keeper listens to the windows' signals and show
 * and hide events, and saveSoon folds each burst of changes into one saveNow per pass of the event
 * loop. restore replays a state by clicking the program's own buttons, with m_restoring holding
 * saves back until it ends. m_scored and m_tickedWhenScored keep what the last scoring command
 * did, which capture cannot read back from the widgets.
 */
#include "page/session.h"

#include "ui/appwindows.h"

#include "exam/years.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// The text's own version: a text of another is refused whole, never read in part.
constexpr int Format = 1;

// The one table both directions use, so any name toText writes is a name fromText knows.
constexpr std::pair<Scored, QStringView> ScoredNames[] = {
    {Scored::None, u"none"}, {Scored::Standard, u"standard"}, {Scored::All, u"all"}};

// Writes 1-based box numbers in ascending order: bits 0 and 4 set give [1, 5], and no bits set
// give [].
QJsonArray boxList(const std::bitset<exam::ChoiceBoxCount> &ticked)
{
    QJsonArray boxes;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        if (ticked[std::size_t(n - 1)])
            boxes.append(n);
    return boxes;
}

// A whole number from `low` to `high`, or none.
std::optional<int> wholeNumber(const QJsonValue &value, int low, int high)
{
    // JSON keeps every number as a double, so strings, bools and nulls stop here.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // A fraction fails the first test: for 2.5, int(d) is 2, so 2.5 != 2.0.
    if (d != double(int(d)) || d < low || d > high)
        return std::nullopt;
    return int(d);
}

// Box numbers in ascending order, each once: as boxList writes them.
std::optional<std::bitset<exam::ChoiceBoxCount>> boxSet(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    std::bitset<exam::ChoiceBoxCount> ticked;
    // Starts at 0 and rises with each entry, so a repeat or a fall, as in [3, 3] or [5, 2], is
    // refused; an empty array gives no ticks.
    int last = 0;
    for (const QJsonValue &entry : value.toArray()) {
        const std::optional<int> n = wholeNumber(entry, 1, exam::ChoiceBoxCount);
        if (!n || *n <= last)
            return std::nullopt;
        ticked.set(std::size_t(*n - 1));
        last = *n;
    }
    return ticked;
}

} // namespace

QString toText(const State &state)
{
    // The score's kind as the table names it.
    QString scored;
    for (const auto &[value, name] : ScoredNames)
        if (value == state.scored)
            scored = name.toString();
    const QJsonObject object{
        {u"format"_s, Format},
        {u"year"_s, state.year},
        {u"window"_s, state.sheetShown ? u"sheet"_s : u"selection"_s},
        {u"ticked"_s, boxList(state.ticked)},
        {u"scored"_s, scored},
        {u"tickedWhenScored"_s, boxList(state.tickedWhenScored)},
        {u"answersShown"_s, state.answersShown},
        {u"focus"_s, state.focus},
        {u"scroll"_s, QJsonArray{state.scroll.x(), state.scroll.y()}},
    };
    // Compact leaves out all whitespace, which keeps the text short.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<State> fromText(const QString &text, QString *why)
{
    // Sets `why` only when the caller gave a place for it; nullptr is allowed.
    const auto refuse = [why](const QString &reason) -> std::optional<State> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse(u"it is empty"_s);
    // Checked before parsing, so an overlong text is never parsed at all.
    if (text.size() > MaxTextLength)
        return refuse(u"it is longer than any state (%1 characters)"_s.arg(text.size()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Well-formed JSON that is an array or a bare value is refused here too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(u"it is not a state: %1"_s.arg(error.errorString()));
    const QJsonObject object = document.object();
    // Checked before the field list, so a text from another version is refused for its version and
    // not for its fields.
    if (object.value(u"format"_s) != QJsonValue(Format))
        return refuse(u"it was written by another version of the program"_s);
    // Exactly the fields toText writes (keys() is in sorted order).
    const QStringList fields{u"answersShown"_s,     u"focus"_s,  u"format"_s,
                             u"scored"_s,           u"scroll"_s, u"ticked"_s,
                             u"tickedWhenScored"_s, u"window"_s, u"year"_s};
    // Any missing or extra key makes the two sorted lists differ.
    if (object.keys() != fields)
        return refuse(u"its fields are not those of a state"_s);

    State state;
    // Years are indices from 0 to YearCount - 1, and restore uses the year as the id of a button
    // in years().
    const std::optional<int> year = wholeNumber(object[u"year"_s], 0, exam::YearCount - 1);
    if (!year)
        return refuse(u"it has no year the program offers"_s);
    state.year = *year;

    // A value that is no string reads as empty, which names neither window.
    const QString window = object[u"window"_s].toString();
    if (window != u"sheet"_s && window != u"selection"_s)
        return refuse(u"it names no window of the program"_s);
    state.sheetShown = window == u"sheet"_s;

    const auto ticked = boxSet(object[u"ticked"_s]);
    const auto tickedWhenScored = boxSet(object[u"tickedWhenScored"_s]);
    if (!ticked || !tickedWhenScored)
        return refuse(u"it has a box that is not one of the sheet's, or one twice"_s);
    state.ticked = *ticked;
    state.tickedWhenScored = *tickedWhenScored;

    // A value that is no string reads as empty, which matches no name in the table.
    const QString scored = object[u"scored"_s].toString();
    bool known = false;
    for (const auto &[value, name] : ScoredNames) {
        if (name == scored) {
            state.scored = value;
            known = true;
        }
    }
    if (!known)
        return refuse(u"it has a score of no kind the sheet shows"_s);
    // setScored clears the scored ticks whenever the kind is None, so ticks alongside None come
    // from no state the program made.
    if (state.scored == Scored::None && state.tickedWhenScored.any())
        return refuse(u"it has ticks scored without a score"_s);

    if (!object[u"answersShown"_s].isBool())
        return refuse(u"it does not say whether the answers are shown"_s);
    state.answersShown = object[u"answersShown"_s].toBool();

    // Static, so it is compiled once: a letter, then at most 31 letters, digits or dots, for 1 to
    // 32 characters in all.
    static const QRegularExpression name(u"^[A-Za-z][A-Za-z0-9.]{0,31}$"_s);
    if (!object[u"focus"_s].isString())
        return refuse(u"its focus is no widget's name"_s);
    state.focus = object[u"focus"_s].toString();
    // An empty name stands for no widget with the focus.
    if (!state.focus.isEmpty() && !name.match(state.focus).hasMatch())
        return refuse(u"its focus is no widget's name"_s);

    // A value that is no array reads as an empty one and fails the size test; each offset must be
    // from 0 to 9999.
    const QJsonArray scroll = object[u"scroll"_s].toArray();
    const std::optional<int> x =
        scroll.size() == 2 ? wholeNumber(scroll[0], 0, 9999) : std::nullopt;
    const std::optional<int> y =
        scroll.size() == 2 ? wholeNumber(scroll[1], 0, 9999) : std::nullopt;
    if (!x || !y)
        return refuse(u"its scroll is no place on the sheet"_s);
    state.scroll = {*x, *y};

    // The selection window shows no sheet: nothing of one may come with it.
    if (!state.sheetShown && state != State{state.year, false, {}, {}, {}, {}, state.focus, {}})
        return refuse(u"it has a sheet's marks without the sheet"_s);
    return state;
}

} // namespace session

using namespace session;

// Owned by form1, so the keeper goes with it; m_sheetArea is the scroll area findChild finds in
// form2.
SessionKeeper::SessionKeeper(Windows &windows, std::function<void(const QString &)> save)
    : QObject(&windows.form1)
    , m_windows(windows)
    , m_sheetArea(windows.form2.findChild<QScrollArea *>())
    , m_save(std::move(save))
{
    // Looked up once: every save reads every box.
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        m_boxes[std::size_t(n - 1)] = windows.form2.findChild<QCheckBox *>(exam::ChoiceBoxName(n));
    // Every change the user can make: a year chosen, a box ticked, a command given, a window
    // opened or closed, the focus moved, the sheet scrolled.
    connect(windows.form1.years(), &QButtonGroup::idToggled, this, &SessionKeeper::saveSoon);
    for (QCheckBox *box : m_boxes)
        connect(box, &QCheckBox::toggled, this, &SessionKeeper::saveSoon);
    // After the handlers, which were connected first.
    connect(sheetButton(1), &QAbstractButton::clicked, this,
            [this] { setScored(Scored::Standard); });
    connect(sheetButton(2), &QAbstractButton::clicked, this, [this] { setScored(Scored::All); });
    // Button 3 changes only what capture reads from AnswersShown, so it only saves.
    connect(sheetButton(3), &QAbstractButton::clicked, this, &SessionKeeper::saveSoon);
    connect(sheetButton(4), &QAbstractButton::clicked, this, [this] { setScored(Scored::None); });
    // The sheet starts afresh each time the program shows it; the selection window comes and goes.
    windows.form2.installEventFilter(this);
    windows.form1.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &SessionKeeper::saveSoon);
    for (QScrollBar *bar : {m_sheetArea->horizontalScrollBar(), m_sheetArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &SessionKeeper::saveSoon);
}

// A Show of the sheet that the program itself asks for starts it unscored; every other Show, and
// every Hide, only saves. Returns false, so each event still reaches its window.
bool SessionKeeper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &m_windows.form2 && !event->spontaneous()) {
            setScored(Scored::None);
            break;
        }
        [[fallthrough]];
    case QEvent::Hide:
        saveSoon();
        break;
    default:
        break;
    }
    return false;
}

// What the score line shows now, and the ticks it was worked out from.
void SessionKeeper::setScored(Scored kind)
{
    // Keeps the ticks as they stand when the score is worked out; for None there are none, which
    // matches the rule fromText enforces.
    m_scored = kind;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        m_tickedWhenScored[std::size_t(n - 1)] = kind != Scored::None && box(n)->isChecked();
    saveSoon();
}

QCheckBox *SessionKeeper::box(qint32 n) const
{
    return m_boxes[std::size_t(n - 1)];
}

QAbstractButton *SessionKeeper::sheetButton(int n) const
{
    return m_windows.form2.findChild<QPushButton *>(u"Button%1"_s.arg(n));
}

// Reads the year, the shown window and the focus; for the selection window it stops there and
// leaves the sheet's fields at their defaults.
State SessionKeeper::capture() const
{
    State state;
    state.year = m_windows.form1.years()->checkedId();
    state.sheetShown = m_windows.form2.isVisible();
    QWidget *shown = state.sheetShown ? static_cast<QWidget *>(&m_windows.form2) : &m_windows.form1;
    // The window's own focus, which is the user's whether or not the window is active yet: a click
    // in a window that the system has still to activate moves it all the same.
    if (QWidget *focus = shown->focusWidget(); focus && shown->isAncestorOf(focus))
        state.focus = focus->objectName();
    if (!state.sheetShown)
        return state;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        state.ticked[std::size_t(n - 1)] = box(n)->isChecked();
    state.scored = m_scored;
    state.tickedWhenScored = m_tickedWhenScored;
    state.answersShown = m_windows.form2.AnswersShown;
    state.scroll = {m_sheetArea->horizontalScrollBar()->value(),
                    m_sheetArea->verticalScrollBar()->value()};
    return state;
}

// Clicks only the boxes that differ, so each box's own handlers run as they do for a user's tick.
void SessionKeeper::tickAll(const std::bitset<exam::ChoiceBoxCount> &wanted)
{
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        if (QCheckBox *b = box(n); b->isChecked() != wanted[std::size_t(n - 1)])
            b->click();
}

// A focus name that is no focusable widget of the state's window refuses the whole state, and
// start() then saves the windows as they are.
bool SessionKeeper::restore(const QString &text)
{
    QString why;
    std::optional<State> state = fromText(text, &why);
    QWidget *shown =
        state && state->sheetShown ? static_cast<QWidget *>(&m_windows.form2) : &m_windows.form1;
    QWidget *focus = nullptr;
    if (state && !state->focus.isEmpty()) {
        focus = shown->findChild<QWidget *>(state->focus);
        if (!focus || focus->focusPolicy() == Qt::NoFocus) {
            why = u"its focus is on no widget of its window"_s;
            state.reset();
        }
    }
    if (!state) {
        // Not an error of the program's: the page starts afresh, as it would with nothing saved.
        qInfo().noquote() << u"The saved session was not restored, and the program starts "
                             u"afresh: "_s +
                                 why + u'.';
        start();
        return false;
    }

    // Every click below would call saveSoon; with this set, saveSoon ignores them, and saveNow
    // runs once at the end.
    m_restoring = true;
    m_windows.form1.years()->button(state->year)->click();
    if (state->sheetShown) {
        // Opening the sheet this way is a Show the program asks for, so eventFilter resets the
        // score to None before the ticks and scoring that follow.
        m_windows.form1.findChild<QPushButton *>(u"Button1"_s)->click();
        if (state->scored != Scored::None) {
            // The score is worked out again from the ticks it was made from, and the later ticks
            // come after. For example, boxes {1, 2} scored Standard and then box 3 ticked: tick
            // {1, 2}, press Button1, then tick {1, 2, 3}.
            tickAll(state->tickedWhenScored);
            sheetButton(state->scored == Scored::Standard ? 1 : 2)->click();
        }
        tickAll(state->ticked);
        if (state->answersShown)
            sheetButton(3)->click();
        // Where the user had panned it, whatever the commands brought into view meanwhile.
        QScroller::scroller(m_sheetArea->viewport())->stop();
        m_sheetArea->horizontalScrollBar()->setValue(state->scroll.x());
        m_sheetArea->verticalScrollBar()->setValue(state->scroll.y());
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    m_restoring = false;
    // Saves what the windows now show, read back by capture.
    saveNow();
    return true;
}

void SessionKeeper::saveSoon()
{
    // Many changes come together (a command unticks every box): one save once they are all made.
    if (m_restoring || m_savePending)
        return;
    // The zero timer fires only once the current event's handlers are done, so every change made
    // meanwhile lands in one save.
    m_savePending = true;
    QTimer::singleShot(0, this, &SessionKeeper::saveNow);
}

void SessionKeeper::saveNow()
{
    // Cleared before saving, so a change that comes during m_save schedules another save.
    m_savePending = false;
    m_save(toText(capture()));
}
