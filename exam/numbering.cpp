/*
 * Maps a box back to its question and choice, and names its check box.
 */
#include "exam/numbering.h"

#include "exam/checked.h"

using namespace Qt::StringLiterals;

namespace exam {

QuestionChoice BoxQuestionChoice(qint32 box)
{
    const qint32 zeroBased = checkedSub(checkedRange(box, 1, ChoiceBoxCount), 1);
    // Box 7 gives zero-based 6, so question 2, choice 3.
    return {zeroBased / ChoiceCount + 1, zeroBased % ChoiceCount + 1};
}

QString ChoiceBoxName(qint32 box)
{
    return u"CheckBox"_s + QString::number(box);
}

} // namespace exam
