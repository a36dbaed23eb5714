/*
 * Checks the exam scorer against its rules on sheets built by hand as MarkArray bitsets: how one
 * question is judged, standard scoring with its per-section caps, the all-questions score, the
 * order in which the correct boxes are announced, that marks stay untouched, and that a bad key
 * entry is refused. Data-driven cases pair each `_data` function with its test; `scoring` gets
 * each sheet as a SheetBuilder lambda, which is why that type is registered as a metatype. Random
 * sheets are checked against `reference::score`, written separately from the scorer.
 */
#include "tests/markarray.h"
#include "tests/reference.h"
#include "exam/scoring.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// Loads key 0 into a fresh table; the cases below expect its answers to match
// `reference::shippedCorrectChoice`.
exam::AnswerKeyTable shippedKey()
{
    exam::AnswerKeyTable key;
    exam::LoadAnswerKey(0, key);
    return key;
}

// A sheet that records which correct boxes the scorer announced before judging.
class SpySheet : public MarkArray {
public:
    // Appends in call order, so a test can compare the whole sequence with the expected list of
    // boxes.
    void aboutToJudge(qint32 correctBox) override { announced.push_back(correctBox); }
    std::vector<qint32> announced;
};

} // namespace

using SheetBuilder = std::function<void(MarkArray &)>;
// QTest columns and QFETCH need a metatype, so the std::function can only be stored after this
// registration.
Q_DECLARE_METATYPE(SheetBuilder)

class TestScoring : public QObject {
    Q_OBJECT

private slots:
    void markingRule_data();
    void markingRule();
    void scoring_data();
    void scoring();
    void scoreAllResetsItsRunningCount();
    void correctBoxIsAnnouncedBeforeEachQuestion();
    void scoringChangesNoMark();
    void randomSheetsAgreeWithTheRules();
    void corruptKeyEntryIsRefused();
};

void TestScoring::markingRule_data()
{
    QTest::addColumn<quint8>("keyChoice");
    QTest::addColumn<QList<qint32>>("markedChoices");
    QTest::addColumn<quint8>("outcome");

    // Each key choice gets 3 fixed rows plus 2 for each of the other three choices, so 9 rows per
    // key and 36 in all; only the row with just the correct box expects 1.
    for (quint8 k = 1; k <= 4; ++k) {
        const QByteArray key = "key " + QByteArray::number(k);
        QTest::newRow(key + ": none") << k << QList<qint32>{} << quint8(0);
        QTest::newRow(key + ": only the correct box") << k << QList<qint32>{k} << quint8(1);
        QTest::newRow(key + ": all four") << k << QList<qint32>{1, 2, 3, 4} << quint8(0);
        for (qint32 other = 1; other <= 4; ++other) {
            if (other == k)
                continue;
            const QByteArray o = QByteArray::number(other);
            QTest::newRow(key + ": wrong box " + o + " alone")
                << k << QList<qint32>{other} << quint8(0);
            QTest::newRow(key + ": correct and " + o) << k << QList<qint32>{k, other} << quint8(0);
        }
    }
}

void TestScoring::markingRule()
{
    QFETCH(quint8, keyChoice);
    QFETCH(QList<qint32>, markedChoices);
    QFETCH(quint8, outcome);

    // Question 30 sits in the middle of the paper, so neighbouring questions' boxes are on both
    // sides; they are all marked, and must not leak into the judgement.
    constexpr qint32 q = 30;
    // Only question 30's entry changes, so the rest of the key stays valid.
    exam::AnswerKeyTable key = shippedKey();
    key[q] = keyChoice;
    MarkArray sheet;
    // Boxes follow `(q - 1) * 4 + c`, so question 30 owns boxes 117–120, and these loops fill
    // 113–116 and 121–124 around them.
    for (qint32 c = 1; c <= 4; ++c) {
        sheet.markChoice(q - 1, c);
        sheet.markChoice(q + 1, c);
    }
    for (const qint32 c : markedChoices)
        sheet.markChoice(q, c);

    QCOMPARE(exam::JudgeQuestion(q, sheet, key), outcome);
}

void TestScoring::scoring_data()
{
    QTest::addColumn<SheetBuilder>("build");
    QTest::addColumn<qint32>("standard");
    QTest::addColumn<qint32>("all");
    QTest::addColumn<QList<int>>("sectionCounts"); // empty: not checked

    // Gives a builder that marks only the correct choice of each question in first..last.
    const auto correctRange = [](qint32 first, qint32 last) {
        return [=](MarkArray &s) {
            for (qint32 q = first; q <= last; ++q)
                s.markChoice(q, reference::shippedCorrectChoice(q));
        };
    };

    QTest::newRow("blank sheet") << SheetBuilder([](MarkArray &) {}) << 0 << 0
                                 << QList<int>{0, 0, 0, 0, 0, 0, 0};
    // Every question then has four marks, which counts as wrong, so both scores are 0.
    QTest::newRow("every box marked") << SheetBuilder([](MarkArray &s) { s.marks.set(); }) << 0 << 0
                                      << QList<int>{0, 0, 0, 0, 0, 0, 0};
    // The standard total is the capped section sum, 10+15+5+2+6+12+10 = 60, while the all score
    // counts all 92.
    QTest::newRow("full marks") << SheetBuilder(correctRange(1, 92)) << 60 << 92
                                << QList<int>{10, 15, 5, 2, 6, 12, 10};
    // All 20 questions fall in section 2, whose count stops at its cap of 15; the all score is not
    // capped.
    QTest::newRow("twenty correct among 16-48")
        << SheetBuilder(correctRange(16, 35)) << 15 << 20 << QList<int>{0, 15, 0, 0, 0, 0, 0};
    QTest::newRow("compulsory sections only") << SheetBuilder([=](MarkArray &s) {
        correctRange(57, 58)(s);
        correctRange(68, 79)(s);
    }) << 14 << 14 << QList<int>{0, 0, 0, 2, 0, 12, 0};
    QTest::newRow("choice 1 everywhere") << SheetBuilder([](MarkArray &s) {
        for (qint32 q = 1; q <= 92; ++q)
            s.markChoice(q, 1);
    }) << 23 << 23 << QList<int>{4, 8, 2, 1, 2, 3, 3};
    // The second mark makes question 1 wrong, so the all score drops to 91, but section 1 still
    // reaches its cap of 10, so the standard total stays 60.
    QTest::newRow("correct everywhere, one extra wrong mark in question 1")
        << SheetBuilder([=](MarkArray &s) {
               correctRange(1, 92)(s);
               s.markChoice(1, 2);
           })
        << 60 << 91 << QList<int>{10, 15, 5, 2, 6, 12, 10};
    QTest::newRow("cap reached exactly in section 1")
        << SheetBuilder(correctRange(1, 10)) << 10 << 10 << QList<int>{10, 0, 0, 0, 0, 0, 0};
    // Questions 80–88 give 9, one below section 7's cap of 10, so nothing is cut.
    QTest::newRow("one under the cap in section 7")
        << SheetBuilder(correctRange(80, 88)) << 9 << 9 << QList<int>{0, 0, 0, 0, 0, 0, 9};
}

void TestScoring::scoring()
{
    QFETCH(SheetBuilder, build);
    QFETCH(qint32, standard);
    QFETCH(qint32, all);
    QFETCH(QList<int>, sectionCounts);

    MarkArray sheet;
    build(sheet);
    const exam::AnswerKeyTable key = shippedKey();

    const exam::StandardScoreResult result = exam::ScoreStandard(sheet, key);
    QCOMPARE(result.total, standard);
    for (qsizetype i = 0; i < sectionCounts.size(); ++i)
        QCOMPARE(int(result.sectionCounts[std::size_t(i)]), sectionCounts[i]);

    // ScoreAll both returns the score and writes it through its reference, so both results are
    // compared.
    quint8 score = 0;
    QCOMPARE(int(exam::ScoreAll(sheet, key, score)), all);
    QCOMPARE(int(score), all);
}

void TestScoring::scoreAllResetsItsRunningCount()
{
    MarkArray sheet;
    sheet.markChoice(1, 1);
    quint8 score = 200; // left over from an earlier run
    // Starting from 200, a scorer that kept adding would give 201 instead of 1.
    QCOMPARE(exam::ScoreAll(sheet, shippedKey(), score), quint8(1));
    QCOMPARE(score, quint8(1));
}

void TestScoring::correctBoxIsAnnouncedBeforeEachQuestion()
{
    const exam::AnswerKeyTable key = shippedKey();
    std::vector<qint32> expected;
    // Worked example: question 2 with key 2 is box (2 − 1) × 4 + 2 = 6, and question 92 with key 4
    // is box 368.
    for (qint32 q = 1; q <= 92; ++q)
        expected.push_back(exam::ChoiceBoxNumber(q, key[q]));
    QCOMPARE(expected.front(), 1);
    QCOMPARE(expected[1], 6);
    QCOMPARE(expected.back(), 368);

    SpySheet standard;
    exam::ScoreStandard(standard, key);
    // Even on a blank sheet, each scorer must announce all 92 questions, in order.
    QVERIFY(standard.announced == expected);

    SpySheet all;
    quint8 score = 0;
    exam::ScoreAll(all, key, score);
    QVERIFY(all.announced == expected);
}

void TestScoring::scoringChangesNoMark()
{
    MarkArray sheet;
    // Marks every third box: 1, 4, …, 367.
    for (qint32 box = 1; box <= 368; box += 3)
        sheet.mark(box);
    const auto before = sheet.marks;
    quint8 score = 0;
    exam::ScoreStandard(sheet, shippedKey());
    exam::ScoreAll(sheet, shippedKey(), score);
    QCOMPARE(sheet.marks, before);
}

void TestScoring::randomSheetsAgreeWithTheRules()
{
    // The fixed seed makes every run, and any failing round, repeat exactly.
    QRandomGenerator rng(20101);
    for (int round = 0; round < 4000; ++round) {
        // Vary the density so that sparse, typical and crowded sheets all occur, and vary the
        // key so that the rule is not only checked against the shipped pattern.
        const quint32 density = rng.bounded(1u, 100u);
        exam::AnswerKeyTable key;
        for (qint32 q = 1; q <= 92; ++q)
            key[q] = quint8(round % 2 ? reference::shippedCorrectChoice(q)
                                      : qint32(rng.bounded(1u, 5u)));
        // Often mark exactly the correct box, so that caps are actually reached.
        std::bitset<368> marks;
        std::array<int, 92> plainKey{};
        MarkArray sheet;
        for (qint32 q = 1; q <= 92; ++q) {
            plainKey[std::size_t(q - 1)] = key[q];
            const bool answerRight = rng.bounded(100u) < density;
            for (qint32 c = 1; c <= 4; ++c) {
                // A wrongly answered question marks each box with a chance of density/3 percent,
                // so it may be blank, crowded, or right by chance.
                const bool on = answerRight ? c == key[q] : rng.bounded(100u) < density / 3;
                // Box `(q - 1) * 4 + c` is bit `(q - 1) * 4 + c - 1`; for example, question 2,
                // choice 3 is box 7 and bit 6.
                marks[std::size_t((q - 1) * 4 + c - 1)] = on;
                sheet.mark((q - 1) * 4 + c, on);
            }
        }
        const reference::Scores expected = reference::score(marks, plainKey);
        quint8 score = 0;
        const qint32 standard = exam::ScoreStandard(sheet, key).total;
        const qint32 all = exam::ScoreAll(sheet, key, score);
        // QFAIL is used instead of QCOMPARE so the message names the round and both scores.
        if (standard != expected.standard || all != expected.all)
            QFAIL(qPrintable(QStringLiteral("round %1: standard %2 (expected %3), all %4 "
                                            "(expected %5)")
                                 .arg(round)
                                 .arg(standard)
                                 .arg(expected.standard)
                                 .arg(all)
                                 .arg(expected.all)));
    }
}

void TestScoring::corruptKeyEntryIsRefused()
{
    // A key entry outside 1..4 would address a box of another question; scoring stops instead.
    exam::AnswerKeyTable key = shippedKey();
    key[40] = 5;
    MarkArray sheet;
    // Both scoring paths must throw, even on a blank sheet.
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ScoreStandard(sheet, key));
    quint8 score = 0;
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ScoreAll(sheet, key, score));
}

// Scoring needs no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
