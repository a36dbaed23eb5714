#pragma once

// The program's error box where nobody is there to click it: in the tools the build runs on the
// windows, the fuzz target and the window tests. Offscreen the box is modal and would wait in its
// own event loop for ever; the watcher meets it as it shows, before that loop starts, and does with
// it what its policy says.
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

class ErrorBoxWatcher : public QObject {
public:
    enum class Policy {
        End,   // a tool: the box's text to standard error, and the process ends with status 3
        Abort, // a fuzz target: the same by std::abort, which the fuzzer takes for a finding
        Fail,  // a test: the box closed and its text kept; `handOver` fails the test with it,
               // unless the test said it expects one
        Read,  // a tool that reads what the windows show: the box, and any menu that opens, handed
               // over to `handOver` to read, and closed
    };

    explicit ErrorBoxWatcher(Policy policy, std::function<void(QWidget *)> handOver = {})
        : m_policy(policy)
        , m_handOver(std::move(handOver))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ErrorBoxWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    ErrorBoxWatcher(const ErrorBoxWatcher &) = delete;
    ErrorBoxWatcher &operator=(const ErrorBoxWatcher &) = delete;

    void setPolicy(Policy policy) { m_policy = policy; }
    // A test that brings a box about on purpose looks at shown() itself: a box no longer fails it.
    void expect() { m_expected = true; }
    // The texts of the boxes met so far, oldest first.
    const QStringList &shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        auto *menu = m_policy == Policy::Read ? qobject_cast<QMenu *>(watched) : nullptr;
        if (!box && !menu)
            return false;
        if (box)
            m_shown << box->text();
        switch (m_policy) {
        case Policy::End:
        case Policy::Abort:
            std::fprintf(stderr, "the program showed its error box: %s\n",
                         qPrintable(box->text().simplified()));
            std::fflush(stderr);
            if (m_policy == Policy::Abort)
                std::abort();
            std::_Exit(3);
        case Policy::Fail:
            if (!m_expected && m_shown.size() == 1)
                m_handOver(box);
            break;
        case Policy::Read:
            m_handOver(static_cast<QWidget *>(watched));
            break;
        }
        // The box's event loop starts only after it has been shown: closed from there.
        if (box)
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        return false;
    }

private:
    Policy m_policy;
    std::function<void(QWidget *)> m_handOver;
    bool m_expected = false;
    QStringList m_shown;
};
