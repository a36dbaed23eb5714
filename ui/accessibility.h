#pragma once

#include <QWidget>

// What screen readers are told beyond what Qt tells them by itself.
namespace ui {

// Gives the program's windows, panels and announcements the roles screen readers expect: each
// window a window (so that its title can be asked for), each plain panel a grouping (a frame
// inside a window would pass for another window, and focus inside it go unheard). Call once,
// before any window is built.
void installAccessibility();

// Names every group box by its own title and every plain panel by its text, below `window`: Qt
// would name a group by the title of the group around it, so that every question in a sitting
// would be announced as the sitting.
void nameGroups(QWidget *window);

// A text for screen readers to speak at once, wherever focus is: a notification, which screen
// readers present as it is shown, its text its name. It paints nothing.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget *parent);
    void announce(const QString &text);
};

} // namespace ui
