#include "page/mirrormessages.h"

#include "page/framedwindow.h"

#include <QAccessibleInterface>

using namespace Qt::StringLiterals;

namespace page {

QString ariaRole(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Window:
    case QAccessible::Dialog:
        return u"dialog"_s;
    case QAccessible::AlertMessage:
        return u"alertdialog"_s;
    case QAccessible::PushButton:
        return u"button"_s;
    case QAccessible::CheckBox:
        return u"checkbox"_s;
    case QAccessible::RadioButton:
        return u"radio"_s;
    case QAccessible::StaticText:
        return u"text"_s;
    case QAccessible::Notification:
        return u"status"_s;
    case QAccessible::Grouping: {
        // A group of radio buttons, and nothing else, is one choice.
        bool radios = iface->childCount() > 0;
        for (int i = 0; radios && i < iface->childCount(); ++i)
            radios = iface->child(i) && iface->child(i)->role() == QAccessible::RadioButton;
        return radios ? u"radiogroup"_s : u"group"_s;
    }
    default:
        return {};
    }
}

QJsonArray json(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QJsonObject properties(QAccessibleInterface *iface)
{
    QJsonObject node{{u"id"_s, double(QAccessible::uniqueId(iface))},
                     {u"name"_s, iface->text(QAccessible::Name)},
                     {u"description"_s, iface->text(QAccessible::Description)}};
    const QAccessible::State state = iface->state();
    if (state.checkable)
        node[u"checked"_s] = bool(state.checked);
    node[u"disabled"_s] = bool(state.disabled);
    // A notification is read out as it is shown: its place in the page stays, to be announced in.
    node[u"hidden"_s] = bool(state.invisible) && iface->role() != QAccessible::Notification;
    return node;
}

namespace {

// Whether a child interface has an element of its own: scroll bars are the sheet's to move (a
// reader's focus brings what it reaches into view), and another window is mirrored as its own.
bool mirrored(QAccessibleInterface *child)
{
    return child && child->role() != QAccessible::ScrollBar && !page::framedWindow(child->object());
}

} // namespace

QJsonObject describe(QAccessibleInterface *iface, QPoint origin, const Described &described)
{
    QJsonObject node = properties(iface);
    node[u"role"_s] = ariaRole(iface);
    node[u"focusable"_s] = bool(iface->state().focusable);
    const QRect rect = iface->rect();
    const QRect place = rect.translated(-origin);
    node[u"rect"_s] = json(place);
    described(QAccessible::uniqueId(iface), place);
    QJsonArray children;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i); mirrored(child))
            children.append(describe(child, rect.topLeft(), described));
    }
    node[u"children"_s] = children;
    return node;
}

void placesIn(QAccessibleInterface *window, const Described &placed)
{
    const std::function<void(QAccessibleInterface *, QPoint)> visit =
        [&](QAccessibleInterface *iface, QPoint origin) {
            const QRect rect = iface->rect();
            placed(QAccessible::uniqueId(iface), rect.translated(-origin));
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface *child = iface->child(i); mirrored(child))
                    visit(child, rect.topLeft());
        };
    visit(window, QPoint());
}

} // namespace page
