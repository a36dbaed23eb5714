// Drives the real program from inside its own process on Wayland, where no tool outside a
// compositor can send input to a window. Preloaded into the unchanged binary (LD_PRELOAD), it
// starts with the program's QApplication and, once the selection window has painted, uses it as
// a user would: chooses a year, opens the sheet, ticks answers, scores, closes the sheet and
// presses 終了. It prints "ok - ..." for each check and ends the program with status 1 at the
// first that fails; a good run ends with the program's own status 0.
#include "tests/e2e/windowroles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

#if defined(__SANITIZE_ADDRESS__)
// A library the program unloads before it ends (Mesa's software driver, which Qt's Wayland
// platform loads through EGL and lets go of at exit) can no longer be named in LeakSanitizer's
// report: a leak of its own then reads as one of unknown origin, which no suppression can name.
// In the sanitized run every library stays loaded until the process ends, so that what it holds
// is seen as its own.
extern "C" int dlclose(void *)
{
    return 0;
}
#endif

namespace {

template <typename T> T *child(QWidget *window, const QString &name)
{
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found)
        qFatal("wayland driver: no %s", qPrintable(name));
    return found;
}

bool check(bool condition, const char *what)
{
    std::printf("%s - %s\n", condition ? "ok" : "not ok", what);
    std::fflush(stdout);
    if (!condition)
        QCoreApplication::exit(1);
    return condition;
}

void useTheProgram()
{
    const WindowRoles roles;
    QWidget *selection = topLevel("TForm1"_L1);
    QWidget *sheet = topLevel("TForm2"_L1);
    if (!check(selection && sheet, "both windows exist"))
        return;
    if (!check(QGuiApplication::platformName() == u"wayland"_s, "the program runs on Wayland"))
        return;
    if (!check(selection->isVisible() && selection->windowTitle() == u"Orvanel"_s,
               "the selection window 'Orvanel' is up"))
        return;

    QRadioButton *year = nullptr;
    for (QRadioButton *item : selection->findChildren<QRadioButton *>())
        if (item->text() == u"平成19年度"_s)
            year = item;
    if (!check(year, "平成19年度 is offered"))
        return;
    QTest::mouseClick(year, Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(selection, roles.command("selection", "start")),
                      Qt::LeftButton);
    if (!check(QTest::qWaitForWindowExposed(sheet), "選択して開始 opens the answer sheet"))
        return;
    if (!check(!selection->isVisible() && sheet->windowTitle() == u"回答用紙"_s,
               "the sheet '回答用紙' takes the selection window's place"))
        return;
    if (!check(child<QLabel>(sheet, roles.heading())->text() == u"平成19年度学科試験"_s,
               "the sheet is headed 平成19年度学科試験"))
        return;

    // Questions 1 and 2 right, question 3 wrong.
    for (const QString &box : {roles.box(1, 1), roles.box(2, 2), roles.box(3, 1)})
        QTest::mouseClick(child<QCheckBox>(sheet, box), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(sheet, roles.command("sheet", "standardScoring")),
                      Qt::LeftButton);
    QLabel *score = child<QLabel>(sheet, roles.scoreLine("score"));
    if (!check(child<QLabel>(sheet, roles.scoreLine("outOf"))->text() == u"60問中"_s &&
                   score->text() == u"2"_s &&
                   child<QLabel>(sheet, roles.scoreLine("passHint"))->isVisible(),
               "通常採点 shows 60問中 2 問正解 and the pass hint"))
        return;
    const QImage shown = score->grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    if (!check(red > 5, "the score is painted in red"))
        return;

    sheet->close();
    if (!check(!sheet->isVisible() && selection->isVisible(),
               "closing the sheet brings back the selection window"))
        return;
    std::printf("pressing 終了\n");
    std::fflush(stdout);
    QTest::mouseClick(child<QAbstractButton>(selection, roles.command("selection", "end")),
                      Qt::LeftButton);
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == u"TForm1"_s) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, useTheProgram);
        }
        return false;
    }
};

void install()
{
    qApp->installEventFilter(new FirstPaint(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
