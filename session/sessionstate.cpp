/*
 * Turns a session State into compact JSON text and reads such text back into a State. toText
 * writes every field, with ticks as ascending 1-based box numbers and the score kind by its name.
 * fromText checks the length, the format number and the exact set of keys, then each field's type
 * and range, and gives up at the first fault, putting the reason in `why` when it is not null. The
 * helpers in the anonymous namespace do the per-field work that both directions share.
 */
#include "session/sessionstate.h"

#include "exam/years.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// The text's own version: a text of another is refused whole, never read in part.
constexpr int Format = 1;

// Each kind appears once: toText finds its name here, and fromText finds its value; a name that is
// not in this table makes fromText refuse the text.
constexpr std::pair<Scored, QStringView> ScoredNames[] = {
    {Scored::None, u"none"}, {Scored::Standard, u"standard"}, {Scored::All, u"all"}};

// Bit n - 1 becomes number n, in loop order, so bits 0 and 4 become [1,5]; an empty set becomes
// [].
QJsonArray boxList(const std::bitset<exam::ChoiceBoxCount> &ticked)
{
    QJsonArray boxes;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        if (ticked[std::size_t(n - 1)])
            boxes.append(n);
    return boxes;
}

// Whether `name` can be a widget's object name as the windows give them: a letter, then letters,
// digits and dots, 32 characters at most. (Told without a regular expression: the page's Qt has
// none, the page never needing one but here.)
bool isWidgetName(QStringView name)
{
    // ASCII only: a letter such as 'é' fails, and so does a name that starts with a digit or a
    // dot.
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    if (name.isEmpty() || name.size() > 32 || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&letter](QChar c) {
        return letter(c) || (c >= u'0' && c <= u'9') || c == u'.';
    });
}

// A whole number from `low` to `high`, or none.
std::optional<int> wholeNumber(const QJsonValue &value, int low, int high)
{
    // Qt holds every JSON number as a double, so a quoted "3" is refused here.
    if (!value.isDouble())
        return std::nullopt;
    // In range first: a number past what an int holds has no int to compare with.
    const double d = value.toDouble();
    // The negated test also refuses a value that compares false both ways. 2.5 passes the range
    // check but fails trunc; 1e10 fails the range check before any int conversion.
    if (!(d >= low && d <= high) || std::trunc(d) != d)
        return std::nullopt;
    return int(d);
}

// Box numbers in ascending order, each once: as boxList writes them.
std::optional<std::bitset<exam::ChoiceBoxCount>> boxSet(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    std::bitset<exam::ChoiceBoxCount> ticked;
    // Starting at 0 makes the first box at least 1. [2,2] and [3,1] are both refused, because the
    // second entry is not above the one before it.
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
    // Compact output has no whitespace, so the text stays well within MaxTextLength.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<State> fromText(const QString &text, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<State> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse(u"it is empty"_s);
    if (text.size() > MaxTextLength)
        return refuse(u"it is longer than any state (%1 characters)"_s.arg(text.size()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(u"it is not a state: %1"_s.arg(error.errorString()));
    const QJsonObject object = document.object();
    // The comparison is by JSON value: 1 and 1.0 both match Format, while the string "1" does not.
    if (object.value(u"format"_s) != QJsonValue(Format))
        return refuse(u"it was written by another version of the program"_s);
    // Exactly the fields toText writes (keys() is in sorted order).
    const QStringList fields{u"answersShown"_s,     u"focus"_s,  u"format"_s,
                             u"scored"_s,           u"scroll"_s, u"ticked"_s,
                             u"tickedWhenScored"_s, u"window"_s, u"year"_s};
    // Because keys() is sorted, the order of keys in the text does not matter, but a missing or an
    // extra key is refused.
    if (object.keys() != fields)
        return refuse(u"its fields are not those of a state"_s);

    State state;
    // The year is an index, from 0 to YearCount - 1.
    const std::optional<int> year = wholeNumber(object[u"year"_s], 0, exam::YearCount - 1);
    if (!year)
        return refuse(u"it has no year the program offers"_s);
    state.year = *year;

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
    // This matches SessionKeeper::setScored, which clears the scored ticks whenever the kind is
    // None.
    if (state.scored == Scored::None && state.tickedWhenScored.any())
        return refuse(u"it has ticks scored without a score"_s);

    if (!object[u"answersShown"_s].isBool())
        return refuse(u"it does not say whether the answers are shown"_s);
    state.answersShown = object[u"answersShown"_s].toBool();

    if (!object[u"focus"_s].isString())
        return refuse(u"its focus is no widget's name"_s);
    state.focus = object[u"focus"_s].toString();
    if (!state.focus.isEmpty() && !isWidgetName(state.focus))
        return refuse(u"its focus is no widget's name"_s);

    // toArray gives an empty array for a value that is not an array, so its size of 0 refuses it,
    // just like an array of three.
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
    // A selection-window state that reaches this point differs from a default State only in its
    // year and its focus.
    return state;
}

} // namespace session
