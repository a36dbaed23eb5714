#pragma once

#include "exam/scoring.h"

#include <bitset>

// A test double of the mark sheet: the marks of boxes 1..368 as bits, in memory.
class MarkArray : public exam::MarkSheet {
public:
    bool isMarked(qint32 box) const override
    {
        return marks.test(std::size_t(exam::checkedRange(box, 1, exam::ChoiceBoxCount) - 1));
    }
    void mark(qint32 box, bool on = true)
    {
        marks.set(std::size_t(exam::checkedRange(box, 1, exam::ChoiceBoxCount) - 1), on);
    }
    void markChoice(qint32 question, qint32 choice)
    {
        mark(exam::ChoiceBoxNumber(question, choice));
    }

    std::bitset<exam::ChoiceBoxCount> marks;
};
