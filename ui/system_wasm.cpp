#include "system.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

#include <emscripten.h>

using namespace Qt::StringLiterals;

namespace {

// Qt for WebAssembly never returns from the application's event loop: a page has no end of its
// own, and would go on showing an empty canvas after the main window closed. When the
// application accepts to quit, the program's runtime is ended instead, and the page hears of it
// (Module.onExit) and says so.
class EndOfPage : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        watched->event(event); // closes the windows, unless one refuses
        if (event->isAccepted()) {
            // From the page's own loop, not from inside this event: the runtime's end unwinds
            // whatever called it.
            emscripten_async_call([](void *) { emscripten_force_exit(0); }, nullptr, 0);
        }
        return true;
    }
};

// A window shown in a page stays behind the one that had the focus; on a desktop the window
// manager makes it the active window, with the keyboard focus, as the user expects of a window
// that has just come up.
class ActiveWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            static_cast<QWidget *>(watched)->activateWindow();
        return false;
    }
};

} // namespace

namespace platform::system {

void addOwnFonts()
{
    QFontDatabase::addApplicationFont(u":/fonts/ipagp.ttf"_s);
}

QStringList fontStandIns()
{
    // A page has no Japanese font of its own to rely on: IPA's gothic comes with the program.
    return {u"IPAPGothic"_s};
}

QString qtTranslationsFolder()
{
    // Compiled into the program, as the page has no files beside it.
    return u":/i18n"_s;
}

void endWithApplication()
{
    QCoreApplication::instance()->installEventFilter(new EndOfPage(QCoreApplication::instance()));
}

void keepFramed(QWidget *window)
{
    // Qt for WebAssembly shows a plain window over the whole page, without title bar or close
    // box, and so without a way back from the sheet. A dialog it shows at its own size, framed.
    window->setWindowFlag(Qt::Dialog);
    window->installEventFilter(new ActiveWhenShown(window));
}

} // namespace platform::system
