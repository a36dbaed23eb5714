// Plays random sequences of user actions against the real windows and compares everything a user
// can see with a small model of the program written here from scratch.
//
// ORVANEL_MODEL_STEPS (default 3000) and ORVANEL_MODEL_SEED (default fixed) run it longer or
// differently. A failure prints the seed and a short action sequence that still fails, shortened
// for at most ORVANEL_MODEL_SHRINK_SECONDS (default 10): every try replays on fresh windows, so
// that an unbounded search over a failure found late would take many minutes.
//
// Most box clicks go to correct answers, and clearing is rare, so that sheets fill up: in the
// default run every capped section holds more right answers than its cap at several standard
// scorings (the test checks that it does), and scoring without the caps fails it.
#include "app/application.h"
#include "tests/program.h"
#include "tests/reference.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString Years[8] = {u"平成22年度"_s, u"平成21年度"_s, u"平成20年度"_s, u"平成19年度"_s,
                          u"平成18年度"_s, u"平成17年度"_s, u"平成16年度"_s, u"平成15年度"_s};

enum class Kind { ChooseYear, Start, ClickBox, SpaceBox, AnswerSection, Press, CloseSheet };

struct Action {
    Kind kind;
    int arg = 0; // year index, box number or sheet button number

    QString describe() const
    {
        switch (kind) {
        case Kind::ChooseYear:
            return u"choose year %1"_s.arg(arg);
        case Kind::Start:
            return u"press 選択して開始"_s;
        case Kind::ClickBox:
            return u"click CheckBox%1"_s.arg(arg);
        case Kind::SpaceBox:
            return u"space on CheckBox%1"_s.arg(arg);
        case Kind::AnswerSection:
            return u"tick every correct answer of section %1"_s.arg(arg + 1);
        case Kind::Press:
            return u"press Button%1 of the sheet"_s.arg(arg);
        case Kind::CloseSheet:
            return u"close the sheet"_s;
        }
        return {};
    }
};

// What a user can see, as the model predicts it.
struct Model {
    // How often standard scoring met each section with more right answers than its cap.
    std::array<int, 7> overCap{};

    bool sheetShown = false;
    int radio = 0;
    QString heading = u"Label1"_s; // the layout's text until the sheet is first shown
    std::bitset<368> marks;
    bool highlighted = false;
    QString outOf;
    QString score = u"0"_s;
    bool passHint = false;

    // Applies an action; false when it cannot be done in this state (its window is hidden).
    bool apply(const Action &a)
    {
        switch (a.kind) {
        case Kind::ChooseYear:
            if (sheetShown)
                return false;
            radio = a.arg;
            return true;
        case Kind::Start:
            if (sheetShown)
                return false;
            sheetShown = true;
            heading = Years[radio] + u"学科試験"_s;
            clear();
            return true;
        case Kind::ClickBox:
        case Kind::SpaceBox:
            if (!sheetShown)
                return false;
            marks.flip(std::size_t(a.arg - 1));
            return true;
        case Kind::AnswerSection:
            if (!sheetShown)
                return false;
            for (int q = reference::Sections[a.arg].first; q <= reference::Sections[a.arg].last;
                 ++q)
                marks.set(std::size_t(reference::shippedCorrectBox(q) - 1));
            return true;
        case Kind::Press:
            if (!sheetShown)
                return false;
            press(a.arg);
            return true;
        case Kind::CloseSheet:
            if (!sheetShown)
                return false;
            sheetShown = false;
            return true;
        }
        return false;
    }

    void clear()
    {
        marks.reset();
        highlighted = false;
        outOf.clear();
        score = u"0"_s;
        passHint = false;
    }

    void press(int button)
    {
        const reference::Scores s = reference::score(marks, reference::shippedKey());
        switch (button) {
        case 1:
            for (std::size_t i = 0; i < overCap.size(); ++i)
                overCap[i] +=
                    reference::rightAnswers(reference::Sections[i], marks,
                                            reference::shippedKey()) > reference::Sections[i].cap;
            outOf = u"60問中"_s;
            score = QString::number(s.standard);
            passHint = true;
            break;
        case 2:
            outOf = u"92問中"_s;
            score = QString::number(s.all);
            passHint = false;
            break;
        case 3:
            highlighted = !highlighted;
            break;
        case 4:
            clear();
            break;
        }
    }
};

// Does the action on the real windows, the way a user would.
void perform(Program &p, const Action &a)
{
    switch (a.kind) {
    case Kind::ChooseYear:
        QTest::mouseClick(p.year(a.arg), Qt::LeftButton);
        break;
    case Kind::Start:
        QTest::mouseClick(p.selectionButton(1), Qt::LeftButton);
        break;
    case Kind::ClickBox:
        QTest::mouseClick(p.box(a.arg), Qt::LeftButton);
        break;
    case Kind::SpaceBox:
        p.box(a.arg)->setFocus();
        QTest::keyClick(p.box(a.arg), Qt::Key_Space);
        break;
    case Kind::AnswerSection:
        // As a user filling in a section would: click each correct box not yet ticked.
        for (int q = reference::Sections[a.arg].first; q <= reference::Sections[a.arg].last; ++q)
            if (!p.box(reference::shippedCorrectBox(q))->isChecked())
                QTest::mouseClick(p.box(reference::shippedCorrectBox(q)), Qt::LeftButton);
        break;
    case Kind::Press:
        p.press(a.arg);
        break;
    case Kind::CloseSheet:
        p.form2.close();
        break;
    }
}

// The first difference between what the windows show and what the model predicts.
std::optional<QString> difference(Program &p, const Model &m)
{
    const auto differ = [](const QString &what, const auto &seen, const auto &expected) {
        return u"%1: shows %2, expected %3"_s.arg(what, QVariant(seen).toString(),
                                                  QVariant(expected).toString());
    };
    if (!p.errorBoxes.shown().isEmpty())
        return u"the program showed its error box: "_s + p.errorBoxes.shown().first().simplified();
    if (p.form2.isVisible() != m.sheetShown)
        return differ(u"sheet visible"_s, p.form2.isVisible(), m.sheetShown);
    if (p.form1.isVisible() == m.sheetShown)
        return differ(u"selection window visible"_s, p.form1.isVisible(), !m.sheetShown);
    if (p.selectedYear() != m.radio)
        return differ(u"year"_s, p.selectedYear(), m.radio);
    if (p.heading()->text() != m.heading)
        return differ(u"heading"_s, p.heading()->text(), m.heading);
    if (p.outOf()->text() != m.outOf)
        return differ(u"out of"_s, p.outOf()->text(), m.outOf);
    if (p.score()->text() != m.score)
        return differ(u"score"_s, p.score()->text(), m.score);
    if (p.passHint()->isVisibleTo(&p.form2) != m.passHint)
        return differ(u"pass hint"_s, p.passHint()->isVisibleTo(&p.form2), m.passHint);
    const QString caption = m.highlighted ? u"正解消去"_s : u"正解表示"_s;
    if (p.sheetButton(3)->text() != caption)
        return differ(u"Button3"_s, p.sheetButton(3)->text(), caption);
    for (int n = 1; n <= 368; ++n) {
        const QCheckBox *box = p.box(n);
        if (box->isChecked() != m.marks[std::size_t(n - 1)])
            return differ(u"CheckBox%1 checked"_s.arg(n), box->isChecked(),
                          m.marks[std::size_t(n - 1)]);
        const bool red = m.highlighted && reference::isShippedCorrectBox(n);
        if (!(red ? looksHighlighted(box) : looksPlain(box)))
            return differ(u"CheckBox%1 highlighted"_s.arg(n), looksHighlighted(box), red);
    }
    return std::nullopt;
}

Action randomAction(QRandomGenerator &rng)
{
    // Three box clicks in four go to a correct answer; the rest anywhere.
    const auto box = [&rng] {
        return rng.bounded(4u) < 3 ? reference::shippedCorrectBox(int(rng.bounded(1u, 93u)))
                                   : int(rng.bounded(1u, 369u));
    };
    const quint32 roll = rng.bounded(100u);
    if (roll < 5)
        return {Kind::ChooseYear, int(rng.bounded(8u))};
    if (roll < 8)
        return {Kind::Start};
    if (roll < 50)
        return {Kind::ClickBox, box()};
    if (roll < 71)
        return {Kind::SpaceBox, box()};
    if (roll < 75)
        return {Kind::AnswerSection, int(rng.bounded(7u))};
    if (roll < 97) // clearing is the rarest button, so that sheets fill up
        return {Kind::Press, int(rng.bounded(100u) < 10 ? 4 : rng.bounded(1u, 4u))};
    return {Kind::CloseSheet};
}

// Replays a sequence on fresh windows; the step at which they first disagree with the model.
std::optional<std::pair<qsizetype, QString>> replay(const std::vector<Action> &actions, Model &m)
{
    Program p;
    p.errorBoxes.expect(); // a box is a difference like any other, and shrinks like one
    for (qsizetype i = 0; i < qsizetype(actions.size()); ++i) {
        if (!m.apply(actions[std::size_t(i)]))
            continue;
        perform(p, actions[std::size_t(i)]);
        if (auto diff = difference(p, m))
            return std::make_pair(i, *diff);
    }
    return std::nullopt;
}

// Shortens a failing sequence while `budget` lasts: drops runs of actions, halving their length
// down to single ones, and keeps each shorter sequence that still fails, cut after its failure.
// Gives the sequence, and whether the budget ran out first.
std::pair<std::vector<Action>, bool> shrink(std::vector<Action> failing,
                                            std::chrono::milliseconds budget)
{
    QDeadlineTimer deadline(budget);
    for (std::size_t run = failing.size() / 2; run >= 1; run /= 2) {
        for (std::size_t start = 0; start < failing.size();) {
            if (deadline.hasExpired())
                return {failing, true};
            std::vector<Action> without = failing;
            without.erase(without.begin() + qsizetype(start),
                          without.begin() + qsizetype(std::min(start + run, without.size())));
            Model scratch;
            if (const auto failure = replay(without, scratch)) {
                without.resize(std::size_t(failure->first) + 1);
                failing = std::move(without);
            } else {
                start += run;
            }
        }
        if (run == 1)
            break;
    }
    return {failing, false};
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::install(); }
    void randomUseMatchesTheModel();
};

void TestModel::randomUseMatchesTheModel()
{
    bool ok = false;
    int steps = qEnvironmentVariableIntValue("ORVANEL_MODEL_STEPS", &ok);
    if (!ok)
        steps = 3000;
    quint32 seed = quint32(qEnvironmentVariableIntValue("ORVANEL_MODEL_SEED", &ok));
    if (!ok)
        seed = 1998;

    QRandomGenerator rng(seed);
    std::vector<Action> actions;
    for (int i = 0; i < steps; ++i)
        actions.push_back(randomAction(rng));

    Model model;
    const auto failure = replay(actions, model);
    if (!failure) {
        qInfo("%d steps, seed %u: the windows matched the model after every step", steps, seed);
        QString overCap;
        for (const int times : model.overCap)
            overCap += u" %1"_s.arg(times);
        qInfo("standard scorings with a section over its cap, by section:%s", qPrintable(overCap));
        // The default run must have tested every cap, several times over.
        if (steps == 3000 && seed == 1998)
            for (std::size_t i = 0; i < model.overCap.size(); ++i)
                if (reference::Sections[i].cap < 99)
                    QVERIFY2(model.overCap[i] >= 3, qPrintable(u"section %1"_s.arg(i + 1)));
        return;
    }

    int shrinkSeconds = qEnvironmentVariableIntValue("ORVANEL_MODEL_SHRINK_SECONDS", &ok);
    if (!ok)
        shrinkSeconds = 10;
    const auto [shortest, cutShort] =
        shrink({actions.begin(), actions.begin() + failure->first + 1},
               std::chrono::seconds(shrinkSeconds));
    QString report = u"seed %1, first mismatch at step %2: %3\n"_s.arg(seed)
                         .arg(failure->first)
                         .arg(failure->second);
    report +=
        cutShort
            ? u"failing sequence, shortened for %1 s (not the shortest):\n"_s.arg(shrinkSeconds)
            : u"shortened failing sequence:\n"_s;
    for (const Action &a : shortest)
        report += u"  "_s + a.describe() + u"\n"_s;
    Model scratch;
    report += replay(shortest, scratch)->second;
    QFAIL(qPrintable(report));
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
