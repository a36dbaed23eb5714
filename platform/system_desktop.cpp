#include "platform/system.h"

#include <QDialog>

// What the desktops (Linux and the other Unix desktops, and Windows) have in common, where a
// browser's page differs: a window manager frames and activates the windows, keeps them on the
// screen and ends the event loop when the main window closes, and a handler may wait in a modal
// dialog's own event loop.
namespace platform {

void addOwnFonts() {}

void install() {}

void keepFramed(QWidget *) {}

void followScreen(QWidget *, std::function<void()>) {}

void showModal(QDialog *dialog)
{
    dialog->exec();
}

std::optional<SessionStore> sessionStore()
{
    return std::nullopt;
}

} // namespace platform
