#pragma once

#include <QStringView>

// Setting up the application as a whole, before any window is built.
namespace application {

// The program's title, for message boxes; the task bar takes the same text from the desktop
// entry. It is deliberately not the application display name: Qt would append that to every
// window title, and the windows' titles are fixed ("Orvanel", "回答用紙").
inline constexpr QStringView Title = u"Orvanel 過去問題採点";

// Sets up the application as a whole: its name and desktop entry, the pinned widget style and
// palette, the fonts that stand in for forms::FontFamily, Qt's own texts in Japanese and the
// program's icon. Call once, after the QApplication exists and before any window is built.
void install();

} // namespace application
