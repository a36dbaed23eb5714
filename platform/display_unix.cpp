/*
 * Checks before QApplication exists whether an X display can be reached, with an xcb connection of
 * its own that stays open until release or the destructor. problem turns the result into a message
 * suggesting xvfb-run, unless a platform was chosen by hand or a Wayland display is set.
 * startCommand gives "orvanel" or the running executable's path.
 */
#include "platform/display.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace platform {

DisplayCheck::DisplayCheck()
{
    // A platform chosen by hand (offscreen, wayland, ...) is the user's to answer for, and an
    // empty DISPLAY has nothing to try.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // A null name makes xcb use DISPLAY; the connection it returns on failure still has to be
    // disconnected.
    m_connection = xcb_connect(nullptr, nullptr);
    m_reachable = xcb_connection_has_error(m_connection) == 0;
}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    // Nulled, so the destructor after an explicit release disconnects nothing twice.
    m_connection = nullptr;
}

QString DisplayCheck::problem(const QString &command) const
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || m_reachable ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const QString advice = u"Start it from a desktop session, or under a virtual X server:\n"
                           u"  xvfb-run -a %1\n"_s.arg(command);
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return u"orvanel: no display to show the windows on.\n"_s + advice;
    return u"orvanel: cannot open the X display \"%1\".\n"_s.arg(display) + advice;
}

QString DisplayCheck::startCommand()
{
    const QFileInfo self(u"/proc/self/exe"_s);
    const QString path = self.canonicalFilePath();
    const QString found = QStandardPaths::findExecutable(u"orvanel"_s);
    // Falls back to the plain name when /proc gives no path.
    if (path.isEmpty() || (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == path))
        return u"orvanel"_s;
    return QDir::toNativeSeparators(path);
}

} // namespace platform
