#pragma once

#include <QString>
#include <QStringList>

// What differs between the systems the program runs on, one file each: system_linux.cpp,
// system_windows.cpp. The build picks the one for the system it builds for.
namespace platform::system {

// The fonts that draw the windows' Japanese font where the system does not have it, best first.
QStringList fontStandIns();

// The folder that holds Qt's own translations (qtbase_ja.qm).
QString qtTranslationsFolder();

} // namespace platform::system
