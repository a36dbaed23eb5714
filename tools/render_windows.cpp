// Renders both windows to PNG files, the way they look on screen, for the documentation and for
// comparing a change with the layout it must keep; or writes where every component of them is,
// for the tests that drive the real program from outside. Runs without a display (offscreen).
//
//   render_windows OUTDIR
//       writes selection.png, sheet.png (the window at its opening size), sheet-content.png (the
//       whole scrolled content) and sheet-scored.png (every correct box ticked but one, scored,
//       answers shown)
//   render_windows --texts FILE
//       writes FILE, every text the windows can show, a line each, as they show it: every caption
//       and title in every state a user can bring about (each year's sheet, each score, the
//       answers shown or not), the error box (for either kind of error, with its title and
//       button) and the scroll bars' menu, Qt's own texts as the program's translation gives them
//   render_windows --geometry FILE
//       writes FILE, a JSON object with one member per window ("selection", "sheet"): its title,
//       its client size and, under "components", the rectangle [x, y, width, height] of every
//       named component in the window's client area as it opens (the sheet not scrolled). A check
//       box or radio button has its indicator and caption too. The selection window adds the names
//       of the year group's items, by year index ("years"); the sheet adds the names of its choice
//       boxes, by question and choice ("choiceBoxes"), the size of its scrolled content, its scroll
//       bars' thickness and its designed place on the screen. And "pageFrame": the frame the
//       page draws round a window, its border and its title bar.
#include "app/application.h"
#include "forms/errorreport.h"
#include "page/framedwindow.h"
#include "tools/errorboxwatcher.h"
#include "ui/appwindows.h"

#include "exam/checked.h"
#include "exam/numbering.h"
#include "exam/years.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool save(QWidget *widget, const QString &path)
{
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QJsonArray json(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonArray json(QSize s)
{
    return {s.width(), s.height()};
}

QJsonArray json(QPoint p)
{
    return {p.x(), p.y()};
}

// Where `widget` is in `window`'s client area, and where a click or a tap on it lands: in its
// middle, or for a check box or radio button on its indicator. For those also where the
// indicator and the caption are, as the window's style draws them, and the inside of the
// indicator, which is dark where it is ticked.
QJsonObject place(const QWidget *window, const QWidget *widget)
{
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QJsonObject where{{u"rect"_s, json(rect)}};
    const bool check = qobject_cast<const QCheckBox *>(widget);
    QRect target = rect;
    if (check || qobject_cast<const QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(widget);
        option.text = static_cast<const QAbstractButton *>(widget)->text();
        const auto part = [&](QStyle::SubElement element) {
            return widget->style()
                ->subElementRect(element, &option, widget)
                .translated(rect.topLeft());
        };
        const QRect indicator =
            part(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator);
        where[u"indicator"_s] = json(indicator);
        where[u"tick"_s] = json(indicator.adjusted(2, 2, -2, -2));
        where[u"caption"_s] =
            json(part(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents));
        target = indicator;
    }
    where[u"point"_s] = json(target.topLeft() + QPoint(target.width() / 2, target.height() / 2));
    return where;
}

// Every named widget of `window`, by name; Qt's own inner parts (qt_…) are no components.
QJsonObject components(const QWidget *window)
{
    QJsonObject all;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(u"qt_"_s))
            all[name] = place(window, widget);
    }
    return all;
}

QJsonObject describe(const QWidget *window)
{
    return {{u"title"_s, window->windowTitle()},
            {u"client"_s, json(window->size())},
            {u"components"_s, components(window)}};
}

// `designed`: the sheet's size as its stored layout gives it.
bool writeGeometry(ui::AppWindows &windows, QSize designed, const QString &path)
{
    TForm1 &form1 = windows.form1;
    TForm2 &form2 = windows.form2;
    form1.show();
    QJsonObject selection = describe(&form1);
    QJsonArray years;
    for (qint32 year = 0; year < exam::YearCount; ++year)
        years.append(form1.years()->button(year)->objectName());
    selection[u"years"_s] = years;
    // The roles the drivers reach components by, said here alone: each window's commands (the
    // selection window's start and end; the sheet's standardScoring, allScoring, answers and
    // clear), and the sheet's heading and its score line's labels (outOf, score, caption,
    // passHint), with the years and the choice boxes by their numbers.
    selection[u"commands"_s] = QJsonObject{{u"start"_s, form1.startButton()->objectName()},
                                           {u"end"_s, form1.endButton()->objectName()}};

    form1.startButton()->click();
    // At its stored design size; the components' places in it do not depend on the size.
    form2.resize(designed);
    QJsonObject sheet = describe(&form2);
    QJsonArray boxes;
    for (qint32 q = 1; q <= exam::QuestionCount; ++q) {
        QJsonArray choices;
        for (qint32 c = 1; c <= exam::ChoiceCount; ++c)
            choices.append(form2.choiceBox(exam::ChoiceBoxNumber(q, c))->objectName());
        boxes.append(choices);
    }
    sheet[u"choiceBoxes"_s] = boxes;
    sheet[u"commands"_s] =
        QJsonObject{{u"standardScoring"_s, form2.standardScoringButton()->objectName()},
                    {u"allScoring"_s, form2.allScoringButton()->objectName()},
                    {u"answers"_s, form2.answersButton()->objectName()},
                    {u"clear"_s, form2.clearButton()->objectName()}};
    const TForm2::ScoreLine line = form2.scoreLine();
    sheet[u"heading"_s] = form2.heading()->objectName();
    sheet[u"scoreLine"_s] = QJsonObject{{u"outOf"_s, line.outOf->objectName()},
                                        {u"score"_s, line.score->objectName()},
                                        {u"caption"_s, line.caption->objectName()},
                                        {u"passHint"_s, line.passHint->objectName()}};
    const QScrollArea *area = form2.sheetArea();
    sheet[u"content"_s] = json(area->widget()->size());
    sheet[u"scrollBar"_s] = area->verticalScrollBar()->sizeHint().width();
    sheet[u"designedPosition"_s] =
        QJsonArray{TForm2::DesignedPosition.x(), TForm2::DesignedPosition.y()};
    const QJsonObject pageFrame{{u"border"_s, page::Frame::Border},
                                {u"titleBar"_s, page::Frame::TitleBar}};

    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(QJsonObject{{u"selection"_s, selection},
                                                         {u"sheet"_s, sheet},
                                                         {u"pageFrame"_s, pageFrame}})
                                   .toJson(QJsonDocument::Compact)) > 0;
    if (!ok)
        std::fprintf(stderr, "render_windows: cannot write %s\n", qPrintable(path));
    return ok;
}

// What a user reads of `root` and of what is in it: captions, titles and menu entries (their
// mnemonic marks and shortcuts aside), into `texts`.
void readTexts(const QWidget *root, QSet<QString> &texts)
{
    QList<const QWidget *> widgets{root};
    for (const QWidget *widget : root->findChildren<QWidget *>())
        widgets << widget;
    for (const QWidget *widget : widgets) {
        if (widget->isWindow())
            texts << widget->windowTitle();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        for (const QAction *action : widget->actions())
            texts << action->text().remove(u'&').section(u'\t', 0, 0);
    }
}

// Into `texts`: `errorBoxes` ends the program on an error box until the boxes are brought about on
// purpose, and then reads them, and the menu, into `texts` too.
bool writeTexts(ui::AppWindows &windows, const QString &path, ErrorBoxWatcher &errorBoxes,
                QSet<QString> &texts)
{
    TForm1 &form1 = windows.form1;
    TForm2 &form2 = windows.form2;
    form1.show();
    readTexts(&form1, texts);
    QAbstractButton *const standard = form2.standardScoringButton();
    QAbstractButton *const all = form2.allScoringButton();
    QAbstractButton *const answers = form2.answersButton();
    QAbstractButton *const clear = form2.clearButton();
    exam::AnswerKeyTable key;
    for (qint32 year = 0; year < exam::YearCount; ++year) {
        form1.years()->button(year)->click();
        form1.startButton()->click();
        readTexts(&form2, texts);
        // Every score either way: one more question right at a time.
        exam::LoadAnswerKey(year, key);
        for (qint32 q = 1; q <= exam::QuestionCount; ++q) {
            form2.choiceBox(exam::ChoiceBoxNumber(q, key[q]))->setChecked(true);
            for (QAbstractButton *command : {standard, all})
                command->click(), readTexts(&form2, texts);
        }
        for (QAbstractButton *command : {answers, answers, clear})
            command->click(), readTexts(&form2, texts);
        form2.close();
    }

    // The error box, for either kind of error the handlers report, and the scroll bars' menu: read
    // as they show.
    {
        errorBoxes.setPolicy(ErrorBoxWatcher::Policy::Read);
        // The errors brought about here are no news: the log line each writes is kept quiet.
        const QtMessageHandler logging =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        form1.startButton()->click();
        forms::reportError(&form2, exam::OverflowError("an overflow"));
        forms::reportError(&form2, std::logic_error("an internal error"));
        QScrollBar *bar = form2.sheetArea()->verticalScrollBar();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                               bar->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(bar, &menu);
        qInstallMessageHandler(logging);
    }

    QStringList lines(texts.cbegin(), texts.cend());
    lines.removeAll(QString());
    lines.sort();
    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text) &&
                    file.write(lines.join(u'\n').toUtf8() + '\n') > 0;
    if (!ok)
        std::fprintf(stderr, "render_windows: cannot write %s\n", qPrintable(path));
    return ok;
}

// `designed`: the sheet's size as its stored layout gives it.
bool render(ui::AppWindows &windows, QSize designed, const QDir &out)
{
    TForm1 &form1 = windows.form1;
    TForm2 &form2 = windows.form2;

    bool ok = true;
    form1.show();
    ok &= save(&form1, out.filePath(u"selection.png"_s));

    form1.startButton()->click();
    // As it opens on a screen large enough for it (the offscreen screen is smaller).
    form2.resize(designed);
    ok &= save(&form2, out.filePath(u"sheet.png"_s));
    QWidget *content = form2.sheetArea()->widget();
    ok &= save(content, out.filePath(u"sheet-content.png"_s));

    exam::AnswerKeyTable key;
    exam::LoadAnswerKey(0, key);
    for (qint32 q = 1; q <= exam::QuestionCount; ++q) {
        const qint32 choice = q == 7 ? 1 : key[q]; // one wrong answer, to show it stays black
        form2.choiceBox(exam::ChoiceBoxNumber(q, choice))->setChecked(true);
    }
    form2.standardScoringButton()->click();
    form2.answersButton()->click();
    ok &= save(content, out.filePath(u"sheet-scored.png"_s));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::install();
    const QStringList args = QApplication::arguments().mid(1);
    const bool geometry = args.size() == 2 && args[0] == u"--geometry"_s;
    const bool texts = args.size() == 2 && args[0] == u"--texts"_s;
    if (args.size() != 1 && !geometry && !texts) {
        std::fputs("usage: render_windows OUTDIR\n"
                   "       render_windows --texts FILE\n"
                   "       render_windows --geometry FILE\n",
                   stderr);
        return 2;
    }

    // What the build runs, nobody is there to close an error box for: one ends it at once, with
    // its text. First, so that it watches the windows being built too.
    QSet<QString> shown;
    ErrorBoxWatcher errorBoxes(ErrorBoxWatcher::Policy::End,
                               [&shown](QWidget *popup) { readTexts(popup, shown); });
    ui::AppWindows windows;
    // As the sheet's stored layout gives it, before the sheet is first placed on a screen.
    const QSize designed = windows.form2.size();
    if (texts)
        return writeTexts(windows, args[1], errorBoxes, shown) ? 0 : 1;
    if (geometry)
        return writeGeometry(windows, designed, args[1]) ? 0 : 1;
    const QDir out(args[0]);
    if (!out.mkpath(u"."_s))
        return 1;
    return render(windows, designed, out) ? 0 : 1;
}
