// The program's end of the page's mirror of its windows, for screen readers. A reader there reads
// the page's DOM, where the program is one canvas: the page keeps a mirror of the shown windows
// beside it (mirror.js), and this keeps the mirror in step with the program's own accessibility
// interfaces, and does to the program's widgets what the reader does to the mirror.
#include "page/mirror.h"

#include "page/framedwindow.h"
#include "page/mirrormessages.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <emscripten/html5.h>
#include <emscripten/val.h>

#include <string_view>
#include <utility>

using namespace Qt::StringLiterals;

namespace page {

Mirror *Mirror::s_instance = nullptr;

void Mirror::call(const char *method, const QJsonObject &what)
{
    // What changed before it, first, so that the page hears of everything in order.
    if (method != std::string_view("update"))
        sendChanges();
    m_mirror.call<void>(method, QJsonDocument(what).toJson(QJsonDocument::Compact).toStdString());
}

// What a scroll bar scrolls: the content of its scroll area, or, where that is not one widget, the
// window it is in.
QAccessibleInterface *Mirror::scrolledBy(QAccessibleInterface *scrollBar)
{
    for (QObject *up = scrollBar->object(); up; up = up->parent()) {
        if (auto *area = qobject_cast<QScrollArea *>(up); area && area->widget())
            return QAccessible::queryAccessibleInterface(area->widget());
        if (auto *widget = qobject_cast<QWidget *>(up); widget && widget->isWindow())
            return QAccessible::queryAccessibleInterface(widget);
    }
    return nullptr;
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

// What changed of the mirrored elements is sent in one message, after the frame that shows the
// change (sendSoon): a command that changes a hundred boxes is one message, not a hundred, and an
// element's properties are read once, as they are by then.
void Mirror::changedSoon(QAccessibleInterface *iface, bool announce)
{
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    if (!m_windowOf.contains(id))
        return;
    if (!m_changed.contains(id))
        m_changed.append(id);
    if (announce)
        m_announced.insert(id);
    sendSoon();
}

// An element that may have moved (a label fitted to its new text, a widget shown, the content of
// a scroll area scrolled), or every element of a window (placed again): their places are sent
// with the next message where they changed. Relative to its parent, an element moves only when it
// moves itself.
void Mirror::placeSoon(QAccessibleInterface *iface)
{
    if (!iface || !m_windowOf.contains(QAccessible::uniqueId(iface)))
        return;
    if (QWidget *window = framedWindow(iface->object())) {
        if (!m_windowsToPlace.contains(window))
            m_windowsToPlace.append(window);
    } else if (!m_toPlace.contains(QAccessible::uniqueId(iface))) {
        m_toPlace.append(QAccessible::uniqueId(iface));
    }
    sendSoon();
}

void Mirror::sendSoon()
{
    if (std::exchange(m_sendPending, true))
        return;
    // Once the frame that shows the change is drawn, so that it does not wait for the message: a
    // reader hears of a change a frame or two later. That is the frame after next: Qt paints what
    // changed from its event loop, which may come round only after the next frame has begun.
    emscripten_request_animation_frame(
        [](double, void *) -> EM_BOOL {
            emscripten_request_animation_frame(
                [](double, void *) -> EM_BOOL {
                    if (s_instance)
                        QTimer::singleShot(0, s_instance, &Mirror::sendChanges);
                    return EM_FALSE;
                },
                nullptr);
            return EM_FALSE;
        },
        nullptr);
}

void Mirror::sendChanges()
{
    m_sendPending = false;
    QJsonArray nodes;
    const auto moved = [&](QAccessible::Id id, const QRect &place) {
        if (auto it = m_places.find(id); it != m_places.end() && *it != place) {
            *it = place;
            nodes.append(QJsonObject{{u"id"_s, double(id)}, {u"rect"_s, json(place)}});
        }
    };
    for (const QPointer<QWidget> &window : std::exchange(m_windowsToPlace, {})) {
        if (window && m_windows.contains(window))
            placesIn(QAccessible::queryAccessibleInterface(window), moved);
    }
    for (const QAccessible::Id id : std::exchange(m_toPlace, {})) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
        QAccessibleInterface *parent = iface ? iface->parent() : nullptr;
        if (parent && m_windowOf.contains(id))
            moved(id, iface->rect().translated(-parent->rect().topLeft()));
    }
    const QSet<QAccessible::Id> announced = std::exchange(m_announced, {});
    for (const QAccessible::Id id : std::exchange(m_changed, {})) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
        if (!iface || !m_windowOf.contains(id))
            continue;
        QJsonObject node = properties(iface);
        node[u"announce"_s] = announced.contains(id);
        nodes.append(node);
    }
    if (!nodes.isEmpty())
        call("update", {{u"nodes"_s, nodes}});
}

bool Mirror::eventFilter(QObject *watched, QEvent *event)
{
    // A window placed or sized again: anything in it may have moved.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeSoon(QAccessible::queryAccessibleInterface(watched));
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
            placeSoon(scrolledBy(iface));
        return;
    case QAccessible::StateChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
        break;
    default:
        return;
    }
    // A notification shown again is read out again, though its text be the same.
    changedSoon(iface,
                iface->role() == QAccessible::Notification && type == QAccessible::ObjectShow);
    // A widget shown, hidden or fitted to a new text may have moved. A tick or a description
    // moves nothing, and a tick is the commonest event of all.
    if (type != QAccessible::StateChanged && type != QAccessible::DescriptionChanged)
        placeSoon(iface);
}

} // namespace page
