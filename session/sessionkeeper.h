#pragma once

#include "session/sessionstate.h"

#include <QObject>

#include <array>
#include <functional>

class QCheckBox;
class QScrollArea;
namespace ui {
class AppWindows;
}

namespace session {

// Keeps the session of the program's windows: tells `save` the state as text after every change
// the user makes, and brings a saved state back by the program's own handlers, as the user did.
class SessionKeeper : public QObject {
public:
    SessionKeeper(ui::AppWindows &windows, std::function<void(const QString &)> save);

    // The state the windows show now.
    State capture() const;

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
    void setScored(Scored kind);
    void saveSoon();
    void saveNow();
    void tickAll(const std::bitset<exam::ChoiceBoxCount> &wanted);
    QCheckBox *box(qint32 n) const;

    ui::AppWindows &m_windows;
    QScrollArea *m_sheetArea;
    std::array<QCheckBox *, exam::ChoiceBoxCount> m_boxes{}; // box n at n - 1, found once
    std::function<void(const QString &)> m_save;
    Scored m_scored = Scored::None;
    std::bitset<exam::ChoiceBoxCount> m_tickedWhenScored;
    bool m_restoring = false;
    bool m_savePending = false;
};

} // namespace session
