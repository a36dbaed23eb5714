#include "forms/placement.h"

#include "platform/system.h"

#include <QWidget>
#include <QWindow>

namespace forms {

QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // While the window manager is still reparenting the window, Qt may work margins out from a
    // frame window that has no size yet; those are no frame.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

namespace {
// Waits for a window to be framed, then places it again if its frame is not the one guessed.
// Only margins seen once the window is exposed count: while the window manager is still building
// the frame, Qt may work them out from a frame of the wrong size. The window manager may publish
// the frame's extents only after exposing the window, then activate it; a late one frames it
// afterwards, which moves the client area. Watching ends once the frame is known, or when the
// window is first hidden (on a platform without frames).
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget *window, QMargins guess, std::function<void(QMargins)> place)
        : QObject(window)
        , m_guess(guess)
        , m_place(std::move(place))
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide: // hidden (or being destroyed) before its frame turned up
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            // Asking for the margins may cost a round trip to the display server: not before
            // they can count.
            if (!static_cast<QWindow *>(watched)->isExposed())
                return false;
            if (const QMargins frame = frameMargins(static_cast<QWidget *>(parent()));
                !frame.isNull()) {
                if (frame != m_guess)
                    m_place(frame);
                break;
            }
            return false;
        default:
            return false;
        }
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QMargins m_guess;
    std::function<void(QMargins)> m_place;
};
} // namespace

void placeByFrame(QWidget *window, QMargins guess, std::function<QRect(QMargins)> frameRect)
{
    const auto place = [window, frameRect = std::move(frameRect)](QMargins frame) {
        window->setGeometry(frameRect(frame).marginsRemoved(frame));
    };
    place(guess);
    if (window->windowHandle())
        new FrameWatch(window, guess, place);
    platform::followScreen(window, [window, place] { place(frameMargins(window)); });
}

} // namespace forms
