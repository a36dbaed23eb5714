#pragma once

#include <QObject>
#include <QWidget>

namespace page {

// The frame Qt's page layer draws round a window: a border of 4 pixels, the title bar, and 4 more
// between the title bar and the client area; the close box is the title bar's last square. The
// tests find the windows on the page by it (render_windows writes it into geometry.json).
struct Frame {
    static constexpr int Border = 4;
    static constexpr int TitleBar = 18;
};

// A window of the program with a frame, as the page's window manager keeps it and its mirror
// shows it: not a menu, a tooltip or a widget inside a window. Null for anything else.
inline QWidget *framedWindow(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog ? widget : nullptr;
}

} // namespace page
