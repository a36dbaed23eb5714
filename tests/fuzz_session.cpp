// The stored session, fuzzed. The page restores the state its tab kept, which any script of the
// origin, a browser extension or a hand in the browser's tools can change. Each input goes where
// the page sends that text (page/system_wasm.cpp): as UTF-8, to session::SessionKeeper::restore in
// a program whose selection window has just shown. Then what a user would see is checked:
// - a state that is refused leaves the program as it starts, at the selection window;
// - a state that is accepted shows what it says: the year, the window, every tick, the score line
//   of the command it was scored by, the answers shown or not;
// - what the restored program saves is that state again (its scroll kept within the sheet);
// - and nothing crashes, leaks or trips a sanitizer, nor shows the program's error box.
// A failed check aborts, so that libFuzzer keeps the input.
//
// Built with libFuzzer (the fuzz preset: clang with AddressSanitizer and
// UndefinedBehaviorSanitizer; bench/fuzz_session.sh runs it for a given time), it searches. Built
// without, it runs each file given on its command line, or in a folder given, through the same
// checks: CTest replays the corpus in tests/fuzz/session that way.
#include "app/application.h"
#include "session/sessionkeeper.h"
#include "tests/reference.h"
#include "tools/errorboxwatcher.h"
#include "ui/appwindows.h"

#include "exam/numbering.h"
#include "exam/years.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdint>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "FAIL - %s %s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

void expect(bool condition, const char *what, const QString &detail = {})
{
    if (!condition)
        fail(what, detail);
}

// The program as main() leaves it: the selection window shown, its session kept.
struct Program {
    Program() { windows.form1.show(); }
    ui::AppWindows windows;
    QString saved;
    session::SessionKeeper keeper{windows, [this](const QString &text) { saved = text; }};

    QCheckBox *box(qint32 n) const
    {
        return windows.form2.findChild<QCheckBox *>(exam::ChoiceBoxName(n));
    }
};

// What a user sees of the sheet restored from `state`.
void showsWhatItSays(const Program &p, const session::State &state)
{
    const TForm1 &selection = p.windows.form1;
    const TForm2 &sheet = p.windows.form2;
    expect(selection.years()->checkedId() == state.year, "the year chosen is the state's");
    expect(sheet.isVisible() == state.sheetShown && selection.isVisible() == !state.sheetShown,
           "the window shown is the state's");
    if (!state.sheetShown)
        return;
    expect(p.windows.form2.heading()->text() ==
               exam::YearLabels[std::size_t(state.year)].toString() + u"学科試験"_s,
           "the sheet is the year's", p.windows.form2.heading()->text());
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        expect(p.box(n)->isChecked() == state.ticked[std::size_t(n - 1)], "a box is ticked as said",
               QString::number(n));

    // The score line of the command the state was scored by, worked out from scratch from the
    // ticks it was scored from.
    const reference::Scores scores =
        reference::score(state.tickedWhenScored, reference::shippedKey());
    QString outOf, score = u"0"_s;
    if (state.scored == session::Scored::Standard) {
        outOf = u"60問中"_s;
        score = QString::number(scores.standard);
    } else if (state.scored == session::Scored::All) {
        outOf = u"92問中"_s;
        score = QString::number(scores.all);
    }
    expect(p.windows.form2.scoreLine().outOf->text() == outOf &&
               p.windows.form2.scoreLine().score->text() == score,
           "the score line is the state's",
           p.windows.form2.scoreLine().outOf->text() + p.windows.form2.scoreLine().score->text());
    expect(p.windows.form2.scoreLine().passHint->isVisibleTo(&sheet) ==
               (state.scored == session::Scored::Standard),
           "the pass hint shows after standard scoring alone");

    expect(sheet.AnswersShown == state.answersShown, "the answers are shown as said");
    expect(sheet.answersButton()->text() == (state.answersShown ? u"正解消去"_s : u"正解表示"_s),
           "正解表示 reads as said");
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n) {
        const bool red = p.box(n)->font().bold();
        expect(red == (state.answersShown && reference::isShippedCorrectBox(n)),
               "a box is highlighted as said", QString::number(n));
    }
}

const session::State &freshState()
{
    static const session::State fresh = [] {
        Program p;
        p.keeper.start();
        return p.keeper.capture();
    }();
    return fresh;
}

int check(const uint8_t *data, size_t size)
{
    static std::unique_ptr<Program> program;
    if (!program)
        program = std::make_unique<Program>();
    Program &p = *program;

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<session::State> parsed = session::fromText(text, nullptr);
    const bool restored = p.keeper.restore(text);
    if (!restored) {
        expect(p.keeper.capture() == freshState(), "a refused state leaves the program fresh");
        expect(p.windows.form1.isVisible() && !p.windows.form2.isVisible(),
               "a refused state leaves the selection window shown");
        return 0; // untouched: the next input finds it as it was
    }
    expect(parsed.has_value(), "what is restored is a state");
    showsWhatItSays(p, *parsed);

    // Saved again, the same state, but for its scroll, which stays within the sheet, and the
    // focus, which is where the window puts it where the state says none.
    const std::optional<session::State> saved = session::fromText(p.saved, nullptr);
    expect(saved.has_value(), "the restored program saves a state", p.saved);
    session::State expected = *parsed;
    if (expected.sheetShown) {
        const QScrollArea *area = p.windows.form2.sheetArea();
        expected.scroll = {std::min(expected.scroll.x(), area->horizontalScrollBar()->maximum()),
                           std::min(expected.scroll.y(), area->verticalScrollBar()->maximum())};
    }
    if (expected.focus.isEmpty())
        expected.focus = saved->focus;
    expect(*saved == expected, "the restored program saves the state it was given",
           session::toText(*saved) + u" for "_s + session::toText(expected));
    program.reset(); // the next input starts with a fresh program
    return 0;
}

void setUp(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    app::install();
    static ErrorBoxWatcher errorBoxes(ErrorBoxWatcher::Policy::Abort);
    // The keeper says why a state is refused, and the offscreen platform that it cannot size a
    // window to its contents: said thousands of times a second, neither is news.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg && type != QtDebugMsg &&
            !message.contains(u"does not support propagateSizeHints"_s))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    freshState();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return check(data, size);
}

#ifndef ORVANEL_LIBFUZZER
// Without libFuzzer: each file named, or each file in each folder named, once.
int main(int argc, char *argv[])
{
    setUp(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QStringList files{name};
        if (const QDir folder(name); QFileInfo(name).isDir()) {
            files.clear();
            for (const QString &file : folder.entryList(QDir::Files, QDir::Name))
                files << folder.filePath(file);
        }
        for (const QString &file : files) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly))
                fail("cannot read", file);
            const QByteArray bytes = input.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(file));
            check(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs, every check held\n", inputs);
    return inputs > 0 ? 0 : 1;
}
#endif
