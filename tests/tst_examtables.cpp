/*
 * Tests exam's tables against fixed numbers and against reference: question-and-choice to box
 * numbering both ways with its range checks, box object names, the section table, year labels, and
 * the answer keys that each year loads. The numbering test visits every question and choice and
 * requires each box number to be in range, unique and to map back to its pair. Loading a key for
 * an index outside the years must leave the table exactly as it was.
 */
#include "exam/numbering.h"
#include "tests/reference.h"
#include "exam/sections.h"
#include "exam/years.h"

#include <QTest>

#include <set>

using namespace Qt::StringLiterals;

// The examination as the program knows it: numbering, sections, years and keys.
class TestExamTables : public QObject {
    Q_OBJECT

private slots:
    void boxNumbers_data();
    void boxNumbers();
    void numberingIsABijection();
    void boxNames_data();
    void boxNames();
    void outOfRangeNumbersAreRefused();
    void sectionsCoverThePaper();
    void yearLabels_data();
    void yearLabels();
    void loadKeyForEveryYear();
    void loadKeyOutsideTheYearsChangesNothing_data();
    void loadKeyOutsideTheYearsChangesNothing();
};

void TestExamTables::boxNumbers_data()
{
    QTest::addColumn<qint32>("question");
    QTest::addColumn<qint32>("choice");
    QTest::addColumn<qint32>("box");

    QTest::newRow("first") << 1 << 1 << 1;
    QTest::newRow("q1 c4") << 1 << 4 << 4;
    // Four boxes per question: question 2 choice 1 follows question 1's four boxes as 5, and
    // question 57 choice 1 is 4*56+1 = 225.
    QTest::newRow("q2 c1") << 2 << 1 << 5;
    QTest::newRow("first of the afternoon") << 57 << 1 << 225;
    QTest::newRow("last") << 92 << 4 << 368;
}

void TestExamTables::boxNumbers()
{
    QFETCH(qint32, question);
    QFETCH(qint32, choice);
    QFETCH(qint32, box);
    QCOMPARE(exam::ChoiceBoxNumber(question, choice), box);
    // The inverse must return the same pair, so each row checks both directions.
    QCOMPARE(exam::BoxQuestionChoice(box), (exam::QuestionChoice{question, choice}));
}

void TestExamTables::numberingIsABijection()
{
    std::set<qint32> seen;
    for (qint32 q = 1; q <= exam::QuestionCount; ++q) {
        for (qint32 c = 1; c <= exam::ChoiceCount; ++c) {
            const qint32 box = exam::ChoiceBoxNumber(q, c);
            QVERIFY(box >= 1 && box <= exam::ChoiceBoxCount);
            // insert reports false in .second for a repeated number, failing with that box number.
            QVERIFY2(seen.insert(box).second, qPrintable(QString::number(box)));
            QCOMPARE(exam::BoxQuestionChoice(box), (exam::QuestionChoice{q, c}));
        }
    }
    // 92 questions times 4 choices giving 368 distinct numbers, all within 1..368, means every box
    // is reached exactly once.
    QCOMPARE(qint32(seen.size()), 368);
}

void TestExamTables::boxNames_data()
{
    QTest::addColumn<qint32>("box");
    QTest::addColumn<QString>("name");
    // Names are CheckBox followed by the number without padding, checked across one, two and three
    // digits.
    QTest::newRow("1") << 1 << u"CheckBox1"_s;
    QTest::newRow("9") << 9 << u"CheckBox9"_s;
    QTest::newRow("10") << 10 << u"CheckBox10"_s;
    QTest::newRow("57") << 57 << u"CheckBox57"_s;
    QTest::newRow("100") << 100 << u"CheckBox100"_s;
    QTest::newRow("368") << 368 << u"CheckBox368"_s;
}

void TestExamTables::boxNames()
{
    QFETCH(qint32, box);
    QFETCH(QString, name);
    QCOMPARE(exam::ChoiceBoxName(box), name);
}

void TestExamTables::outOfRangeNumbersAreRefused()
{
    // Each argument is refused just outside its range: question 0 and 93, choice 0 and 5, box 0
    // and 369.
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ChoiceBoxNumber(0, 1));
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ChoiceBoxNumber(93, 1));
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ChoiceBoxNumber(1, 0));
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::ChoiceBoxNumber(1, 5));
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::BoxQuestionChoice(0));
    QVERIFY_THROWS_EXCEPTION(exam::OverflowError, exam::BoxQuestionChoice(369));
}

void TestExamTables::sectionsCoverThePaper()
{
    // The candidate answers as many questions of a capped section as its cap, and all of a
    // compulsory one: 60 of the 92, the most that standard scoring can give.
    qint32 next = 1, count = 0, answered = 0, compulsory = 0;
    for (const exam::Section &s : exam::SectionTable) {
        // With reference's sections, the caps 10+15+5+6+10 = 46 plus the 14 compulsory questions
        // give the expected 60.
        QCOMPARE(s.firstQuestion, next); // no gap, no overlap
        QVERIFY(s.lastQuestion >= s.firstQuestion);
        if (s.cap) {
            QVERIFY(*s.cap > 0 && *s.cap <= s.count());
            answered += *s.cap;
        } else {
            answered += s.count();
            compulsory += s.count();
        }
        // next is the question after the section just seen; ending at 93 with 92 counted means
        // questions 1..92 are each covered once.
        next = s.lastQuestion + 1;
        count += s.count();
    }
    QCOMPARE(next, 93);
    QCOMPARE(count, 92);
    QCOMPARE(answered, 60);
    QCOMPARE(compulsory, 14); // questions 57, 58 and 68 to 79
}

void TestExamTables::yearLabels_data()
{
    QTest::addColumn<qint32>("index");
    QTest::addColumn<QString>("label"); // null: no label
    // Index 0 is the newest year and 7 the oldest; any index outside 0..7, down to the smallest
    // qint32, gives no label.
    QTest::newRow("newest") << 0 << u"平成22年度"_s;
    QTest::newRow("3") << 3 << u"平成19年度"_s;
    QTest::newRow("oldest") << 7 << u"平成15年度"_s;
    QTest::newRow("past the end") << 8 << QString();
    QTest::newRow("negative") << -1 << QString();
    QTest::newRow("far away") << std::numeric_limits<qint32>::min() << QString();
}

void TestExamTables::yearLabels()
{
    QFETCH(qint32, index);
    QFETCH(QString, label);
    const auto found = exam::YearLabelFor(index);
    // A null QString in the row means no label is expected, so has_value must follow isNull.
    QCOMPARE(found.has_value(), !label.isNull());
    if (found)
        QCOMPARE(found->toString(), label);
}

void TestExamTables::loadKeyForEveryYear()
{
    // Every year loads the same key, reference's 1, 2, 3, 4 cycle; question 92 gets (92-1)%4+1 =
    // 4.
    for (qint32 year = 0; year < exam::YearCount; ++year) {
        exam::AnswerKeyTable key;
        exam::LoadAnswerKey(year, key);
        // The table is indexed by question number from 1.
        QCOMPARE(key[1], quint8(1));
        QCOMPARE(key[2], quint8(2));
        QCOMPARE(key[92], quint8(4));
        for (qint32 q = 1; q <= exam::QuestionCount; ++q)
            QCOMPARE(key[q], quint8(reference::shippedCorrectChoice(q)));
    }
}

void TestExamTables::loadKeyOutsideTheYearsChangesNothing_data()
{
    QTest::addColumn<qint32>("index");
    QTest::newRow("8") << 8;
    QTest::newRow("-1") << -1;
    QTest::newRow("max") << std::numeric_limits<qint32>::max();
}

void TestExamTables::loadKeyOutsideTheYearsChangesNothing()
{
    QFETCH(qint32, index);

    // A default table must still equal a default one after loading an index outside the years.
    exam::AnswerKeyTable zeroFilled;
    exam::LoadAnswerKey(index, zeroFilled);
    QCOMPARE(zeroFilled, exam::AnswerKeyTable{});

    exam::AnswerKeyTable loaded;
    exam::LoadAnswerKey(2, loaded);
    loaded[7] = 1; // something no shipped key holds, so a reload would show
    const exam::AnswerKeyTable before = loaded;
    // Loading an outside index over a loaded and altered table must leave even the altered entry
    // untouched.
    exam::LoadAnswerKey(index, loaded);
    QCOMPARE(loaded, before);
}

QTEST_GUILESS_MAIN(TestExamTables)
#include "tst_examtables.moc"
