#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// What differs between the systems the program runs on, one file each: system_unix.cpp (Linux and
// the other Unix desktops), system_win.cpp, and page/system_wasm.cpp (a browser's page), with what
// the two desktops share in system_desktop.cpp. The build picks the files for the system it builds
// for.
namespace platform {

// Makes known to Qt the fonts the program brings with it, where the system has none to offer.
void addOwnFonts();

// The fonts that draw the windows' Japanese font where the system does not have it, best first.
QStringList fontStandIns();

// The folder that holds Qt's own translations (qtbase_ja.qm).
QString qtTranslationsFolder();

// Sets up what the system needs for the application as a whole. Call once, after the
// QApplication exists.
void install();

// Makes a top-level window show at its own size with a title bar and close box, as the user
// knows windows on the desktop.
void keepFramed(QWidget *window);

// Where the screen can change size under a window (a page's, when the browser's window is
// resized or the device is turned), calls `placeAgain` each time it does. On a desktop the window
// manager keeps windows on the screen, and the user may have moved them: nothing is called.
void followScreen(QWidget *window, std::function<void()> placeAgain);

// Shows a dialog that deletes itself when closed, modal to the whole program. On a desktop it
// returns once the user has closed it. A page cannot wait inside a handler without the whole
// program being built for it (asyncify, which makes it much larger and slower to start), so there
// it returns at once, and the dialog keeps the other windows from input until it is closed.
void showModal(QDialog *dialog);

// Where the system may end the program and start it again behind the user's back (a browser that
// puts a page away and loads it again), the place that keeps the user's session meanwhile, as
// text: what was kept for this run of the program, if anything, and where to keep it anew. On a
// desktop the program runs until the user ends it, and there is none.
struct SessionStore {
    std::function<std::optional<QString>()> load;
    std::function<void(const QString &)> save;
};
std::optional<SessionStore> sessionStore();

} // namespace platform
