#include "session/sessionkeeper.h"

#include "ui/appwindows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace session {

SessionKeeper::SessionKeeper(ui::AppWindows &windows, std::function<void(const QString &)> save)
    : QObject(&windows.form1)
    , m_windows(windows)
    , m_sheetArea(windows.form2.sheetArea())
    , m_save(std::move(save))
{
    // Looked up once: every save reads every box.
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        m_boxes[std::size_t(n - 1)] = windows.form2.choiceBox(n);
    // Every change the user can make: a year chosen, a box ticked, a command given, a window
    // opened or closed, the focus moved, the sheet scrolled.
    connect(windows.form1.years(), &QButtonGroup::idToggled, this, &SessionKeeper::saveSoon);
    for (QCheckBox *box : m_boxes)
        connect(box, &QCheckBox::toggled, this, &SessionKeeper::saveSoon);
    // What each command showed, and the ticks a score was worked out from. A scoring command
    // changes no tick, and 回答クリア leaves no score: whether the sheet's own handler runs before
    // or after these, the same is kept.
    const TForm2 &sheet = windows.form2;
    connect(sheet.standardScoringButton(), &QAbstractButton::clicked, this,
            [this] { setScored(Scored::Standard); });
    connect(sheet.allScoringButton(), &QAbstractButton::clicked, this,
            [this] { setScored(Scored::All); });
    connect(sheet.answersButton(), &QAbstractButton::clicked, this, &SessionKeeper::saveSoon);
    connect(sheet.clearButton(), &QAbstractButton::clicked, this,
            [this] { setScored(Scored::None); });
    // The sheet starts afresh each time the program shows it; the selection window comes and goes.
    windows.form2.installEventFilter(this);
    windows.form1.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &SessionKeeper::saveSoon);
    for (QScrollBar *bar : {m_sheetArea->horizontalScrollBar(), m_sheetArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &SessionKeeper::saveSoon);
}

bool SessionKeeper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &m_windows.form2 && !event->spontaneous()) {
            setScored(Scored::None);
            break;
        }
        [[fallthrough]];
    case QEvent::Hide:
        saveSoon();
        break;
    default:
        break;
    }
    return false;
}

// What the score line shows now, and the ticks it was worked out from.
void SessionKeeper::setScored(Scored kind)
{
    m_scored = kind;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        m_tickedWhenScored[std::size_t(n - 1)] = kind != Scored::None && box(n)->isChecked();
    saveSoon();
}

QCheckBox *SessionKeeper::box(qint32 n) const
{
    return m_boxes[std::size_t(n - 1)];
}

State SessionKeeper::capture() const
{
    State state;
    state.year = m_windows.form1.years()->checkedId();
    state.sheetShown = m_windows.form2.isVisible();
    QWidget *shown = state.sheetShown ? static_cast<QWidget *>(&m_windows.form2) : &m_windows.form1;
    // The window's own focus, which is the user's whether or not the window is active yet: a click
    // in a window that the system has still to activate moves it all the same.
    if (QWidget *focus = shown->focusWidget(); focus && shown->isAncestorOf(focus))
        state.focus = focus->objectName();
    if (!state.sheetShown)
        return state;
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        state.ticked[std::size_t(n - 1)] = box(n)->isChecked();
    state.scored = m_scored;
    state.tickedWhenScored = m_tickedWhenScored;
    state.answersShown = m_windows.form2.AnswersShown;
    state.scroll = {m_sheetArea->horizontalScrollBar()->value(),
                    m_sheetArea->verticalScrollBar()->value()};
    return state;
}

void SessionKeeper::tickAll(const std::bitset<exam::ChoiceBoxCount> &wanted)
{
    for (qint32 n = 1; n <= exam::ChoiceBoxCount; ++n)
        if (QCheckBox *b = box(n); b->isChecked() != wanted[std::size_t(n - 1)])
            b->click();
}

bool SessionKeeper::restore(const QString &text)
{
    QString why;
    std::optional<State> state = fromText(text, &why);
    QWidget *shown =
        state && state->sheetShown ? static_cast<QWidget *>(&m_windows.form2) : &m_windows.form1;
    QWidget *focus = nullptr;
    if (state && !state->focus.isEmpty()) {
        focus = shown->findChild<QWidget *>(state->focus);
        if (!focus || focus->focusPolicy() == Qt::NoFocus) {
            why = u"its focus is on no widget of its window"_s;
            state.reset();
        }
    }
    if (!state) {
        // Not an error of the program's: the page starts afresh, as it would with nothing saved.
        qInfo().noquote() << u"The saved session was not restored, and the program starts "
                             u"afresh: "_s +
                                 why + u'.';
        start();
        return false;
    }

    m_restoring = true;
    m_windows.form1.years()->button(state->year)->click();
    if (state->sheetShown) {
        m_windows.form1.startButton()->click();
        if (state->scored != Scored::None) {
            tickAll(state->tickedWhenScored);
            const TForm2 &sheet = m_windows.form2;
            (state->scored == Scored::Standard ? sheet.standardScoringButton()
                                               : sheet.allScoringButton())
                ->click();
        }
        tickAll(state->ticked);
        if (state->answersShown)
            m_windows.form2.answersButton()->click();
        // Where the user had panned it, whatever the commands brought into view meanwhile.
        QScroller::scroller(m_sheetArea->viewport())->stop();
        m_sheetArea->horizontalScrollBar()->setValue(state->scroll.x());
        m_sheetArea->verticalScrollBar()->setValue(state->scroll.y());
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    m_restoring = false;
    saveNow();
    return true;
}

void SessionKeeper::saveSoon()
{
    // Many changes come together (a command unticks every box): one save once they are all made.
    if (m_restoring || m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(0, this, &SessionKeeper::saveNow);
}

void SessionKeeper::saveNow()
{
    m_savePending = false;
    m_save(toText(capture()));
}

} // namespace session
