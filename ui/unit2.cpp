#include "ui/unit2.h"

#include "forms/errorreport.h"
#include "forms/geometry.h"
#include "forms/panning.h"
#include "forms/placement.h"
#include "forms/storedlook.h"
#include "ui/unit1.h"

#include "exam/scoring.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace Unit2 {
TForm2 *Form2 = nullptr;
exam::OneBasedArray<QPointer<QCheckBox>, exam::ChoiceBoxCount> ChoiceBoxes;
exam::AnswerKeyTable AnswerKey;
quint8 QuestionNo = 0;
qint32 BoxNo = 0;
quint8 Score = 0;

void finalize()
{
    // Every variable above, as the program starts.
    Form2 = nullptr;
    ChoiceBoxes = {};
    AnswerKey = {};
    QuestionNo = 0;
    BoxNo = 0;
    Score = 0;
}
} // namespace Unit2

using namespace Unit2;

namespace {

// A step of the handlers' scans: looks box n up by its name into ChoiceBoxes[n], and gives it.
QCheckBox *lookUpBox(const TForm2 &sheet, qint32 box)
{
    return ChoiceBoxes[box] = sheet.choiceBox(box);
}

// The marks as the sheet's check boxes hold them. Before a question is judged its correct box is
// looked up afresh; the other boxes are read as the last full scan found them.
class CheckBoxSheet : public exam::MarkSheet {
public:
    explicit CheckBoxSheet(const TForm2 &sheet)
        : m_sheet(sheet)
    {
    }

    bool isMarked(qint32 box) const override
    {
        const QCheckBox *checkBox = ChoiceBoxes[box];
        if (!checkBox)
            throw std::logic_error("choice box " + std::to_string(box) + " was never looked up");
        return checkBox->isChecked();
    }

    void aboutToJudge(qint32 correctBox) override { lookUpBox(m_sheet, correctBox); }

private:
    const TForm2 &m_sheet;
};

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent)
{
    forms::setUpWithStoredLook(ui, this);
    m_announcement = new ui::Announcement(this);

    forms::dragLikeAPage(ui.ScrollBox);

    // The sheet's content fills itself with the window's own colour, as the window would beneath
    // it: when it scrolls, Qt then moves what it shows and paints only what comes into view. And
    // each choice box fills its rect with its question box's grey, as the question box would
    // beneath it: Qt then paints a box alone when it changes (a tick, 正解表示), not the question
    // box, the panel and the sitting beneath it as well.
    ui.ScrollBox->widget()->setAutoFillBackground(true);
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n) {
        QCheckBox *box = choiceBox(n);
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
    }

    connect(ui.Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(ui.Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(ui.Button4, &QPushButton::clicked, this, &TForm2::Button4Click);

    // Where the sheet is wider than the screen (a phone's), what a command shows may lie outside
    // the view, far from the button the finger pressed: it is brought in, once the handler is
    // done, as a finger would pan it. Where it shows already, nothing moves.
    const auto showScoreLine = [this] {
        QRect line = ui.Label18->geometry() | ui.Label19->geometry() | ui.Label20->geometry();
        if (ui.Label21->isVisibleTo(this))
            line |= ui.Label21->geometry();
        forms::bringIntoView(ui.ScrollBox, line);
    };
    connect(ui.Button1, &QPushButton::clicked, this, showScoreLine);
    connect(ui.Button2, &QPushButton::clicked, this, showScoreLine);
    connect(ui.Button3, &QPushButton::clicked, this, [this] {
        for (qint32 n = 1; AnswersShown && n <= exam::ChoiceBoxCount; ++n) {
            if (const QCheckBox *box = ChoiceBoxes[n]; box && box->font().bold()) {
                forms::bringIntoView(
                    ui.ScrollBox, QRect(box->mapTo(ui.ScrollBox->widget(), QPoint()), box->size()));
                return; // the first answer shown
            }
        }
    });
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown again by the window system; only a showing by
    // the program starts a fresh sheet.
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        nameForScreenReaders();
        // The frame of the selection window, framed by the same window manager, is the best
        // guess of the sheet's own until it has one.
        forms::placeByFrame(this, Unit1::Form1 ? forms::frameMargins(Unit1::Form1) : QMargins(),
                            [this](QMargins frame) { return placeOnScreen(frame); });
    }
    FormShow();
}

// Screen readers name each box by its question and choice, its caption alone being just a digit,
// and each group by its own title. Given as the sheet first shows, before any reader can meet it,
// not while the program starts: 470 names, each an accessibility event.
void TForm2::nameForScreenReaders()
{
    for (qint32 box = 1; box <= exam::ChoiceBoxCount; ++box) {
        const auto [question, choice] = exam::BoxQuestionChoice(box);
        choiceBox(box)->setAccessibleName(u"問題%1 選択肢%2"_s.arg(question).arg(choice));
    }
    ui::nameGroups(this);
}

// The sheet opens at (210, 115), as large as its content with its scroll bars, so that nothing
// is hidden that need not be; on a smaller screen, the frame is kept whole on the screen, close
// box and scroll bars within reach, by shrinking the window and moving it up and left. Gives the
// frame's place and size.
QRect TForm2::placeOnScreen(QMargins frame) const
{
    const QScreen *onScreen =
        (Unit1::Form1 ? static_cast<const QWidget *>(Unit1::Form1) : this)->screen();
    const QRect available = onScreen->availableGeometry();
    const int scrollBar = ui.ScrollBox->verticalScrollBar()->sizeHint().width();
    const QSize client = forms::fittingScrollSize(ui.ScrollBox->widget()->size(), scrollBar,
                                                  available.size().shrunkBy(frame));
    // The designed place counts from the top left of the screen the selection window is on.
    const QSize outer = client.grownBy(frame);
    return {forms::placeFrame(onScreen->geometry().topLeft() + DesignedPosition, outer, available),
            outer};
}

void TForm2::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept(); // hidden, not destroyed: the next showing resets it
}

QCheckBox *TForm2::choiceBox(qint32 n) const
{
    return m_components.require<QCheckBox>(exam::ChoiceBoxName(n));
}

// Plain is black and regular. Highlighted is red and bold, so that it does not rest on colour
// alone, and says so in words to screen readers. The tick is left as it is either way. A box that
// already looks as asked is left alone: showing and clearing the sheet visit all 368, and most of
// them are plain already.
void TForm2::setHighlighted(QCheckBox *box, bool highlighted)
{
    const QColor &ink = highlighted ? forms::HighlightedChoiceText : forms::PlainChoiceText;
    if (box->font().bold() == highlighted && box->palette().color(QPalette::WindowText) == ink)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, ink);
    box->setPalette(palette);
    QFont font = box->font();
    font.setBold(highlighted);
    box->setFont(font);
    box->setAccessibleDescription(highlighted ? u"正解（赤の太字で表示）"_s : QString());
}

// What showing and clearing the sheet have in common, in their order: highlighting off, no score,
// and every box found afresh by name, made plain and unticked.
void TForm2::resetAnswers()
{
    AnswersShown = false;
    Score = 0;
    ui.Button3->setText(u"正解表示"_s);
    forms::setCaption(ui.Label19, u"0"_s);
    forms::setCaption(ui.Label18, QString());
    for (BoxNo = 1; BoxNo <= exam::ChoiceBoxCount; BoxNo = exam::checkedAdd<qint32>(BoxNo, 1)) {
        QCheckBox *box = lookUpBox(*this, BoxNo);
        setHighlighted(box, false);
        box->setChecked(false);
    }
}

void TForm2::FormShow()
{
    forms::guarded(this, [this] {
        ui.Label21->hide();
        forms::setCaption(ui.Label1, Unit1::YearLabel + u"学科試験"_s);
        setAccessibleDescription(ui.Label1->text()); // heard with the title as the sheet opens
        resetAnswers();
        exam::LoadAnswerKey(Unit1::YearIndex, AnswerKey);
    });
}

void TForm2::Button1Click()
{
    forms::guarded(this, [this] {
        forms::setCaption(ui.Label18, u"60問中"_s);
        CheckBoxSheet sheet(*this);
        const exam::StandardScoreResult result = exam::ScoreStandard(sheet, AnswerKey);
        forms::setCaption(ui.Label19, QString::number(result.total));
        ui.Label21->show();
        m_announcement->announce(spokenScoreLine());
    });
}

void TForm2::Button2Click()
{
    forms::guarded(this, [this] {
        ui.Label21->hide();
        forms::setCaption(ui.Label18, u"92問中"_s);
        CheckBoxSheet sheet(*this);
        exam::ScoreAll(sheet, AnswerKey, Score);
        forms::setCaption(ui.Label19, QString::number(Score));
        m_announcement->announce(spokenScoreLine());
    });
}

void TForm2::Button3Click()
{
    forms::guarded(this, [this] {
        if (!AnswersShown) {
            AnswersShown = true;
            ui.Button3->setText(u"正解消去"_s);
            for (QuestionNo = 1; QuestionNo <= exam::QuestionCount;
                 QuestionNo = exam::checkedAdd<quint8>(QuestionNo, 1))
                setHighlighted(
                    lookUpBox(*this, exam::ChoiceBoxNumber(QuestionNo, AnswerKey[QuestionNo])),
                    true);
        } else {
            AnswersShown = false;
            ui.Button3->setText(u"正解表示"_s);
            for (BoxNo = 1; BoxNo <= exam::ChoiceBoxCount;
                 BoxNo = exam::checkedAdd<qint32>(BoxNo, 1))
                setHighlighted(lookUpBox(*this, BoxNo), false);
        }
        // Qt tells screen readers of the new caption in a way some cannot speak.
        m_announcement->announce(ui.Button3->text());
    });
}

void TForm2::Button4Click()
{
    forms::guarded(this, [this] {
        ui.Label21->hide();
        resetAnswers(); // the heading and the key stay
    });
}

QString TForm2::spokenScoreLine() const
{
    QStringList parts{ui.Label18->text(), ui.Label19->text(), ui.Label20->text()};
    if (ui.Label21->isVisibleTo(this))
        parts << ui.Label21->text();
    return parts.join(u' ');
}

void TForm2::FormClose()
{
    forms::guarded(this, [] {
        if (Unit1::Form1)
            Unit1::Form1->show();
    });
}
