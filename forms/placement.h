#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// Placing a window by its frame, which only the window manager knows.
namespace forms {

// The margins the window manager's frame adds around a window's client area; none before the
// window has been framed, and none on a platform without frames.
QMargins frameMargins(const QWidget *window);

// Places a window by its frame, which only the window manager knows, and only once it has framed
// the window. `frameRect` says where the frame goes, and how large, for given margins; it is asked
// now with the margins guessed, and once more with the real ones if they turn out otherwise when
// the window is framed. The client geometry is set from those margins, not by Qt's own
// frame-inclusive move(), which may still use margins it has not updated. Where the screen can
// change size under the window (a page's), it is placed again each time it does.
void placeByFrame(QWidget *window, QMargins guess, std::function<QRect(QMargins)> frameRect);

} // namespace forms
