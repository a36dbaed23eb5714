// A timing probe for the program users run. It is preloaded into a Qt program (LD_PRELOAD) and
// starts with the program's QApplication, so the product carries no timing code of its own.
//
// ORVANEL_PROBE selects what it measures:
//   start     (default) the first painted top-level window: prints
//             "painted <CLOCK_MONOTONIC ns> <peak resident KiB>", then quits;
//   handlers  in the orvanel program: once the selection window has painted, presses
//             選択して開始 and times the answer sheet's first showing, then later showings, then
//             each of the sheet's buttons on a sheet with every correct box ticked, each from the
//             click to the end of the repaint it causes; prints "<what> <median ms>" lines;
//   first-sheet  only the first showing of the answer sheet (for profiling it).
//
// "End of the repaint" is the first moment after a paint event of the window when the event loop
// is free again: Qt paints a window and flushes it to the display server within one update
// request, so a call queued from the paint runs after the flush.
#include "exam/numbering.h"
#include "exam/years.h"
#include "tests/e2e/windowroles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

long peakResidentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

class Probe : public QObject {
public:
    explicit Probe(QObject *parent)
        : QObject(parent)
        , m_mode(qgetenv("ORVANEL_PROBE"))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (!m_paintedWindows.contains(window)) {
                m_paintedWindows.append(window);
                QMetaObject::invokeMethod(
                    this, [this, window] { painted(window); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using Next = std::function<void()>;
    using Step = std::function<void(Next)>;

    void painted(QWidget *window)
    {
        if (m_waiting) {
            if (m_waiting(window))
                m_waiting = nullptr;
            return;
        }
        if (m_started)
            return;
        m_started = true;
        if (m_mode != "handlers" && m_mode != "first-sheet") {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("painted %lld %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                        peakResidentKiB());
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        runHandlers();
    }

    // Runs `action`, then calls `then` with the milliseconds until `window` has repainted.
    void timeRepaint(QWidget *window, const std::function<void()> &action,
                     const std::function<void(double)> &then)
    {
        m_paintedWindows.removeAll(window);
        auto timer = std::make_shared<QElapsedTimer>();
        m_waiting = [window, timer, then](QWidget *painted) {
            if (painted != window)
                return false;
            const double ms = double(timer->nsecsElapsed()) / 1e6;
            QTimer::singleShot(0, [then, ms] { then(ms); });
            return true;
        };
        timer->start();
        action();
    }

    void runHandlers()
    {
        QWidget *selection = topLevel("TForm1"_L1);
        QWidget *sheet = topLevel("TForm2"_L1);
        const WindowRoles roles;
        auto *start =
            selection ? selection->findChild<QAbstractButton *>(roles.command("selection", "start"))
                      : nullptr;
        if (!start || !sheet)
            qFatal("probe: this is not the orvanel program");
        const auto button = [sheet, roles](const char *command) {
            return command ? sheet->findChild<QAbstractButton *>(roles.command("sheet", command))
                           : nullptr;
        };

        // The first showing, in this fresh process, on its own row.
        m_steps.push_back([=, this](Next next) {
            timeRepaint(
                sheet, [start] { start->click(); },
                [=](double ms) {
                    std::printf("sheet-first %.2f\n", ms);
                    next();
                });
        });
        if (m_mode == "first-sheet") {
            runStep(0);
            return;
        }
        for (int i = 0; i < Runs; ++i)
            m_steps.push_back([=, this](Next next) {
                sheet->close();
                QCoreApplication::processEvents();
                timeRepaint(
                    sheet, [start] { start->click(); },
                    [=, this](double ms) {
                        record("sheet-later", ms);
                        next();
                    });
            });
        // Each scoring starts from the other method's score line, so there is a change to paint;
        // each highlighting step from the opposite state; clearing from a fully ticked sheet.
        struct Row {
            const char *name;
            const char *before; // the command pressed first, untimed (none: null)
            const char *press;
        };
        static constexpr Row Rows[] = {{"standard-scoring", "allScoring", "standardScoring"},
                                       {"all-scoring", "standardScoring", "allScoring"},
                                       {"highlight-toggle", nullptr, "answers"},
                                       {"clear", nullptr, "clear"}};
        for (const Row &row : Rows)
            for (int i = 0; i < Runs; ++i)
                m_steps.push_back([=, this](Next next) {
                    tickEveryCorrectBox(sheet);
                    if (row.before)
                        button(row.before)->click();
                    QCoreApplication::processEvents();
                    QAbstractButton *pressed = button(row.press);
                    timeRepaint(
                        sheet, [pressed] { pressed->click(); },
                        [=, this](double ms) {
                            record(row.name, ms);
                            next();
                        });
                });
        runStep(0);
    }

    void runStep(std::size_t i)
    {
        if (i == m_steps.size()) {
            for (const auto &[name, times] : m_times) {
                std::vector<double> sorted = times;
                std::sort(sorted.begin(), sorted.end());
                std::printf("%s %.2f\n", name, sorted[sorted.size() / 2]);
            }
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        // Each step starts from a quiet event loop.
        QTimer::singleShot(5, this, [this, i] { m_steps[i]([this, i] { runStep(i + 1); }); });
    }

    void record(const char *name, double ms)
    {
        for (auto &[n, times] : m_times)
            if (qstrcmp(n, name) == 0) {
                times.push_back(ms);
                return;
            }
        m_times.push_back({name, {ms}});
    }

    static void tickEveryCorrectBox(QWidget *sheet)
    {
        exam::AnswerKeyTable key;
        exam::LoadAnswerKey(0, key);
        for (qint32 q = 1; q <= exam::QuestionCount; ++q)
            if (auto *box = sheet->findChild<QCheckBox *>(
                    exam::ChoiceBoxName(exam::ChoiceBoxNumber(q, key[q]))))
                box->setChecked(true);
    }

    static constexpr int Runs = 21;
    const QByteArray m_mode;
    bool m_started = false;
    QList<QWidget *> m_paintedWindows;
    std::function<bool(QWidget *)> m_waiting;
    std::vector<Step> m_steps;
    std::vector<std::pair<const char *, std::vector<double>>> m_times;
};

void installProbe()
{
    qApp->installEventFilter(new Probe(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
