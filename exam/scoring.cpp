/*
 * MarkQuestion judges one question against the key and adjusts a running count, and both scoring
 * methods are built on it. ScoreStandard walks the sections in order and caps each section's own
 * count, while ScoreAll counts every question without a cap. The sheet hears of each correct box
 * before any box of that question is read.
 */
#include "exam/scoring.h"

namespace exam {

void MarkQuestion(qint32 question, MarkSheet &sheet, const AnswerKeyTable &key, quint8 &count)
{
    const qint32 correctBox = ChoiceBoxNumber(question, key[question]);
    sheet.aboutToJudge(correctBox);
    // An unmarked correct box leaves count unchanged, whatever else is marked.
    if (!sheet.isMarked(correctBox))
        return;

    count = checkedAdd<quint8>(count, 1);
    const qint32 firstBox = ChoiceBoxNumber(question, 1);
    // A question's four boxes are consecutive from choice 1's. For question 3 with key 3, the
    // correct box is 11 and boxes 9 to 12 are checked, so any other mark takes back the point just
    // given.
    for (qint32 box = firstBox; box < checkedAdd(firstBox, ChoiceCount); ++box) {
        if (box != correctBox && sheet.isMarked(box)) {
            count = checkedSub<quint8>(count, 1);
            return;
        }
    }
}

quint8 JudgeQuestion(qint32 question, MarkSheet &sheet, const AnswerKeyTable &key)
{
    quint8 outcome = 0;
    MarkQuestion(question, sheet, key, outcome);
    return outcome;
}

StandardScoreResult ScoreStandard(MarkSheet &sheet, const AnswerKeyTable &key)
{
    StandardScoreResult result;
    // The sections follow one another through the paper, so this visits questions 1 to 92 in order.
    for (std::size_t s = 0; s < SectionTable.size(); ++s) {
        const Section &section = SectionTable[s];
        quint8 &count = result.sectionCounts[s];
        for (qint32 q = section.firstQuestion; q <= section.lastQuestion; ++q) {
            MarkQuestion(q, sheet, key, count);
            // Capped after every question, so a section never holds more than its cap.
            if (section.cap && count > *section.cap)
                count = *section.cap;
        }
    }
    for (const quint8 count : result.sectionCounts)
        result.total = checkedAdd<qint32>(result.total, count);
    return result;
}

quint8 ScoreAll(MarkSheet &sheet, const AnswerKeyTable &key, quint8 &score)
{
    score = 0;
    for (qint32 q = 1; q <= QuestionCount; ++q)
        MarkQuestion(q, sheet, key, score);
    return score;
}

} // namespace exam
