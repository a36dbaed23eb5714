// The program's end of the page's mirror of its windows, for screen readers. A reader there reads
// the page's DOM, where the program is one canvas: the page keeps a mirror of the shown windows
// beside it (mirror.js), and this keeps the mirror in step with the program's own accessibility
// interfaces, and does to the program's widgets what the reader does to the mirror.
#include "page/mirror.h"

#include "page/framedwindow.h"
#include "page/mirrormessages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <emscripten/val.h>

using namespace Qt::StringLiterals;

namespace page {

Mirror *Mirror::s_instance = nullptr;

void Mirror::call(const char *method, const QJsonObject &what)
{
    m_mirror.call<void>(method, QJsonDocument(what).toJson(QJsonDocument::Compact).toStdString());
}

QWidget *Mirror::windowOf(QAccessibleInterface *iface)
{
    auto *widget = qobject_cast<QWidget *>(iface ? iface->object() : nullptr);
    return widget ? widget->window() : nullptr;
}

void Mirror::showWindow(QWidget *window)
{
    if (m_windows.contains(window))
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    if (!iface)
        return;
    m_windows.append(window);
    window->installEventFilter(this);
    QJsonObject node = describe(iface, QPoint(), [&](QAccessible::Id id, const QRect &place) {
        m_places.insert(id, place);
        m_windowOf.insert(id, window);
    });
    // The frame's close box is a button of the window's too: the only way to close the sheet.
    constexpr int Border = Frame::Border;
    const QRect frame = window->frameGeometry().translated(-window->geometry().topLeft());
    const int bar = std::max(1, -frame.top() - 2 * Border);
    node[u"close"_s] =
        json(QRect(frame.right() - Border - bar + 1, frame.top() + Border, bar, bar));
    node[u"modal"_s] = window->isModal();
    call("show", node);
    if (m_focus && m_windowOf.value(m_focus) == window)
        call("focus", {{u"id"_s, double(m_focus)}});
}

void Mirror::hideWindow(QWidget *window)
{
    if (!m_windows.removeAll(window))
        return;
    window->removeEventFilter(this);
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(window));
    for (auto it = m_windowOf.begin(); it != m_windowOf.end();) {
        if (it.value() == window) {
            m_places.remove(it.key());
            it = m_windowOf.erase(it);
        } else {
            ++it;
        }
    }
    call("hide", {{u"id"_s, double(id)}});
}

// Moves the elements of a window whose widgets have moved (the window placed again, the sheet
// scrolled, a label fitted to a new text): once, when the event loop comes round.
void Mirror::placeSoon(QWidget *window)
{
    if (!window || !m_windows.contains(window) || m_toPlace.contains(window))
        return;
    m_toPlace.append(window);
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window)] {
        m_toPlace.removeAll(window);
        if (window && m_windows.contains(window))
            place(window);
    });
}

void Mirror::place(QWidget *window)
{
    QJsonArray moved;
    placesIn(QAccessible::queryAccessibleInterface(window),
             [&](QAccessible::Id id, const QRect &place) {
                 if (auto it = m_places.find(id); it != m_places.end() && *it != place) {
                     *it = place;
                     moved.append(QJsonObject{{u"id"_s, double(id)}, {u"rect"_s, json(place)}});
                 }
             });
    if (!moved.isEmpty())
        call("update", {{u"nodes"_s, moved}});
}

bool Mirror::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeSoon(qobject_cast<QWidget *>(watched));
    return false;
}

void Mirror::notifyAccessibilityUpdate(QAccessibleEvent *event)
{
    // Most events are of widgets in no window the mirror shows: every widget of both windows as
    // they are built, the sheet while it is hidden. Those are told apart by the widget alone.
    const QAccessible::Event type = event->type();
    if (auto *widget = qobject_cast<QWidget *>(event->object());
        widget && type != QAccessible::ObjectShow && type != QAccessible::ObjectHide &&
        type != QAccessible::Focus && !m_windows.contains(widget->window()))
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface)
        return;
    QObject *object = iface->object();
    switch (event->type()) {
    case QAccessible::ObjectShow:
        if (QWidget *window = framedWindow(object)) {
            showWindow(window);
            return;
        }
        break;
    case QAccessible::ObjectHide:
        if (QWidget *window = framedWindow(object)) {
            hideWindow(window);
            return;
        }
        break;
    case QAccessible::Focus:
        m_focus = QAccessible::uniqueId(iface);
        if (m_windowOf.contains(m_focus))
            call("focus", {{u"id"_s, double(m_focus)}});
        return;
    case QAccessible::ValueChanged:
        // A scroll bar moved: the content it scrolls has moved under the view.
        if (iface->role() == QAccessible::ScrollBar)
            placeSoon(windowOf(iface));
        return;
    case QAccessible::StateChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
        break;
    default:
        return;
    }
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    if (!m_windowOf.contains(id))
        return;
    QJsonObject node = properties(iface);
    // A notification shown again is read out again, though its text be the same.
    node[u"announce"_s] =
        iface->role() == QAccessible::Notification && event->type() == QAccessible::ObjectShow;
    call("update", {{u"nodes"_s, QJsonArray{node}}});
    // A widget shown, hidden or refitted to a new text may move others: the window is walked for
    // them. A tick or a description moves nothing, and a tick is the commonest event of all.
    if (event->type() != QAccessible::StateChanged &&
        event->type() != QAccessible::DescriptionChanged)
        placeSoon(m_windowOf.value(id));
}

// What a screen reader does to the mirror of a window, done to the program's own widget.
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
