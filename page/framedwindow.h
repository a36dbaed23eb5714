#pragma once

#include <QObject>
#include <QWidget>

namespace page {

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
