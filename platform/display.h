#pragma once

#include <QString>

struct xcb_connection_t;

namespace platform {

// Whether the windows can be shown at all. Without a display QApplication would abort with a
// terse platform-plugin message and a core dump; this says instead what the user can do.
//
// The X display is tried with a connection of its own, the way Qt will connect. That connection
// is kept open until Qt holds its own (release()): if the program is the server's only client,
// as under xvfb-run or a fresh nested server, closing it first would make the server reset
// between the two connections, and Qt's would wait some 70 ms for the reset to finish.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Empty when a display is there; else the message to print, which suggests starting
    // `command` under a virtual X server.
    QString problem(const QString &command = startCommand()) const;

    // Closes the trial connection; call once QApplication exists.
    void release();

    // How the user can start this program from where they are: plain "orvanel" when that is what
    // the search path finds, else the program's full path (a build tree, say).
    static QString startCommand();

private:
    // (Used only where an X display is checked.)
    [[maybe_unused]] xcb_connection_t *m_connection = nullptr;
    [[maybe_unused]] bool m_reachable = false;
};

} // namespace platform
