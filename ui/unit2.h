#pragma once

#include "forms/componentindex.h"
#include "ui/accessibility.h"
// Not for moc, which needs only the class: uic writes the form while moc runs, in parallel, and
// what moc emits for a header depends on what it finds included (Qt's Q_MOC_INCLUDE), so the
// build would depend on which came first.
#ifndef Q_MOC_RUN
#include "ui_unit2.h"
#endif

#include "exam/years.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;

// The answer sheet: 92 questions of four choice boxes each, scored by the examination's rules or
// over every question, with the correct answers shown on demand.
//
// The numbered controls of unit2.ui that the handlers use:
//   Label1             the heading: the year followed by 学科試験
//   Button1  通常採点    standard scoring, out of 60
//   Button2  全採点      all-question scoring, out of 92
//   Button3  正解表示    shows the correct answers; reads 正解消去 while they are shown
//   Button4  回答クリア  clears the marks, the highlighting and the score line
//   Label18            the score line's out-of figure (60問中, 92問中), empty until scored
//   Label19            the score, in red
//   Label20            問正解, which follows the score
//   Label21            the pass hint 正解36問以上が合格圏内, shown after standard scoring
//   CheckBox1..368     the choice boxes, CheckBox(4 × (question − 1) + choice)
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Whether the correct answers are highlighted.
    bool AnswersShown = false;

    // The sheet's commands and the area its content scrolls in, for what drives the sheet as the
    // user does (the page's session keeper), so that none has to know their component names.
    QAbstractButton *standardScoringButton() const { return ui.Button1; }
    QAbstractButton *allScoringButton() const { return ui.Button2; }
    QAbstractButton *answersButton() const { return ui.Button3; }
    QAbstractButton *clearButton() const { return ui.Button4; }
    QScrollArea *sheetArea() const { return ui.ScrollBox; }
    // What the sheet shows of its year and its score, for what reads it as the user does: the
    // heading, and the score line left to right.
    QLabel *heading() const { return ui.Label1; }
    struct ScoreLine {
        QLabel *outOf;    // 60問中, 92問中
        QLabel *score;    // in red
        QLabel *caption;  // 問正解
        QLabel *passHint; // 正解36問以上が合格圏内
    };
    ScoreLine scoreLine() const { return {ui.Label18, ui.Label19, ui.Label20, ui.Label21}; }
    // Choice box n (1 to 368), found by its name: the one way the handlers, and anything that
    // drives the sheet as a user does, reach a choice box.
    QCheckBox *choiceBox(qint32 n) const;

    // Where the sheet's frame goes on a screen with space for it, from the screen's top left.
    static constexpr QPoint DesignedPosition{210, 115};

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    void nameForScreenReaders();
    QRect placeOnScreen(QMargins frame) const;
    void resetAnswers();
    void setHighlighted(QCheckBox *box, bool highlighted);

    // What screen readers hear of the score line: its captions, in order, as the sheet shows them.
    QString spokenScoreLine() const;

    Ui::TForm2 ui;
    forms::ComponentIndex m_components{this};
    ui::Announcement *m_announcement = nullptr;
    bool m_placed = false;
};

// The sheet's module state: the boxes found by name, the key of the year being answered, the
// counters of the scans over questions and boxes, and the running count of all-question scoring.
//
// Module-level by design, not members of the window: each handler is a plain sequence of steps over
// this shared state, complete in itself, and what one leaves (the boxes its scan found, where its
// counters stopped, the running score) is what the next one reads, across showings. There is only
// ever one sheet. It is put back as the program starts as the windows go (finalize()), so that each
// test's windows start with it as new.
namespace Unit2 {
extern TForm2 *Form2;
extern exam::OneBasedArray<QPointer<QCheckBox>, exam::ChoiceBoxCount> ChoiceBoxes;
extern exam::AnswerKeyTable AnswerKey;
extern quint8 QuestionNo;
extern qint32 BoxNo;
extern quint8 Score;

// Puts every variable of the module back as the program starts: as the windows go
// (ui::AppWindows), at the program's end and after each test's windows.
void finalize();
} // namespace Unit2
