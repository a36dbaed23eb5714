#pragma once

// For the programs the build and the tests run on the windows with nobody to click: the program's
// error box would wait in its own event loop for ever (offscreen, on a desktop, it is modal).
// Instead, the moment one shows, its text is written to standard error and the process ends with
// status 3, before the box's event loop starts.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

class ErrorBoxGuard : public QObject {
public:
    // `end` ends the process: std::abort for a fuzzer, which keeps what made it show.
    explicit ErrorBoxGuard(void (*end)() = [] { std::_Exit(3); })
        : QObject(QCoreApplication::instance())
        , m_end(end)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                std::fprintf(stderr, "the program showed its error box: %s\n",
                             qPrintable(box->text().simplified()));
                std::fflush(stderr);
                m_end();
            }
        }
        return false;
    }

private:
    void (*m_end)();
};
