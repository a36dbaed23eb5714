#pragma once

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <functional>

class QAccessibleInterface;
class QWidget;

// What the program tells the page's mirror of its windows (mirror.js) of its accessibility
// interfaces, as JSON: the elements of a window as it shows, and their properties as they change.
// The messages themselves are written down in page/README.md.
namespace page {

// The ARIA role an interface's element takes; empty for a plain container.
QString ariaRole(QAccessibleInterface *iface);

// A rectangle as the mirror takes it: [x, y, width, height].
QJsonArray json(const QRect &rect);

// What an element says of its interface, and may change: its id, the reader's name for it, its
// description and its state.
QJsonObject properties(QAccessibleInterface *iface);

// The element of an interface and everything in it: its role, properties and place (relative to
// `origin`, where its parent is), whether the reader can move to it, and its children. Each
// element described is told to `described` with its place.
using Described = std::function<void(QAccessible::Id, const QRect &place)>;
QJsonObject describe(QAccessibleInterface *iface, QPoint origin, const Described &described);

// Where each element of a window is now, relative to its parent, as describe() gives it.
void placesIn(QAccessibleInterface *window, const Described &placed);

} // namespace page
