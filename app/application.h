#pragma once

namespace ui {
class AppWindows;
}

// Setting up the application as a whole, before any window is built, and keeping its session.
namespace app {

// Sets up the application as a whole: its name and desktop entry, the pinned widget style and
// palette, the fonts that stand in for forms::FontFamily, Qt's own texts in Japanese and the
// program's icon. Call once, after the QApplication exists and before any window is built.
void install();

// Where the system may end the program behind the user's back (a browser's page), keeps the user's
// session there after every change, and brings back what was kept now, by the windows' own
// handlers. Call once the selection window shows, before the user has done anything. Elsewhere it
// does nothing.
void keepSession(ui::AppWindows &windows);

} // namespace app
