#pragma once

#include "exam/numbering.h"

#include <QPoint>
#include <QString>

#include <bitset>
#include <optional>

// Where the user has got to, as a short text that brings them back there: the year chosen, which
// window shows, every tick, what the last command showed, where the keyboard focus is and how far
// the sheet is scrolled. A browser's page keeps it for its tab, so that a page the browser put
// away and loads again comes back as the user left it.
namespace session {

enum class Scored { None, Standard, All };

struct State {
    int year = 0;                                       // the year the selection window has chosen
    bool sheetShown = false;                            // the sheet, or else the selection window
    std::bitset<exam::ChoiceBoxCount> ticked;           // box n is bit n - 1
    Scored scored = Scored::None;                       // what the score line shows
    std::bitset<exam::ChoiceBoxCount> tickedWhenScored; // the ticks it was scored from
    bool answersShown = false;
    QString focus; // the object name of the widget with the keyboard focus, if any
    QPoint scroll; // how far the sheet's content is scrolled

    bool operator==(const State &) const = default;
};

// The state as text, and back. fromText takes only what toText writes: anything else (cut short,
// edited, from another version of the program, out of range) gives no state, and `why` says what
// was wrong.
QString toText(const State &state);
std::optional<State> fromText(const QString &text, QString *why);

// The longest text fromText reads: more than any state can take.
inline constexpr qsizetype MaxTextLength = 4096;

} // namespace session
