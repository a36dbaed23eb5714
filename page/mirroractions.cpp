// What a screen reader does to the page's mirror of a window (moves to an element, presses it,
// closes the window), done to the program's own widget as the user would do it.
#include "page/mirror.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QScrollArea>
#include <QWidget>

namespace page {

void Mirror::act(double id, const std::string &what)
{
    QAccessibleInterface *iface = QAccessible::accessibleInterface(QAccessible::Id(id));
    auto *widget = qobject_cast<QWidget *>(iface ? iface->object() : nullptr);
    if (!s_instance || !widget || !widget->isVisible() || !widget->isEnabled())
        return;
    if (what == "close") {
        widget->window()->close(); // as the frame's close box does
    } else if (what == "focus") {
        // The reader moved to it: so does the keyboard's focus, and the sheet brings it into view.
        if (widget->focusPolicy() != Qt::NoFocus && !widget->hasFocus())
            widget->setFocus(Qt::OtherFocusReason);
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        }
    } else if (what == "press") {
        // What a click does: the focus to it, then the click itself, handlers and all. (The
        // interfaces' own actions would not do: a toggle emits no clicked(), and a press clicks
        // only after a tenth of a second.)
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->focusPolicy() & Qt::ClickFocus)
                button->setFocus(Qt::MouseFocusReason);
            button->click();
        }
    }
}

} // namespace page
