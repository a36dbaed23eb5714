#pragma once

#include "exam/numbering.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <bitset>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QScrollArea;
class Windows;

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

// Keeps the session of the program's windows: tells `save` the state as text after every change
// the user makes, and brings a saved state back by the program's own handlers, as the user did.
class SessionKeeper : public QObject {
public:
    SessionKeeper(Windows &windows, std::function<void(const QString &)> save);

    // The state the windows show now.
    session::State capture() const;

    // Brings `text` back, if it is a state, by the windows' own handlers: the year chosen, the
    // sheet opened, the boxes ticked that were ticked when it was scored, the same scoring, then
    // the ticks made since, the answers shown, the focus and the scroll. A text that is no state
    // is refused with a line on standard error, and the program stays as it started. Call this or
    // start() once the selection window shows, before the user has done anything. True when
    // restored.
    bool restore(const QString &text);

    // Starts a session with nothing to bring back: saves the state as the program starts.
    void start() { saveNow(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setScored(session::Scored kind);
    void saveSoon();
    void saveNow();
    void tickAll(const std::bitset<exam::ChoiceBoxCount> &wanted);
    QCheckBox *box(qint32 n) const;
    QAbstractButton *sheetButton(int n) const;

    Windows &m_windows;
    QScrollArea *m_sheetArea;
    std::array<QCheckBox *, exam::ChoiceBoxCount> m_boxes{}; // box n at n - 1, found once
    std::function<void(const QString &)> m_save;
    session::Scored m_scored = session::Scored::None;
    std::bitset<exam::ChoiceBoxCount> m_tickedWhenScored;
    bool m_restoring = false;
    bool m_savePending = false;
};
