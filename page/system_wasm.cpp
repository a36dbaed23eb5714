#include "platform/system.h"

#include "page/framedwindow.h"
#include "page/mirrorbridge.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/val.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using page::framedWindow;

// What a window manager does on a desktop and a page does not, for the whole application:
// - A window that comes up becomes the active window, with the keyboard focus; in a page it
//   stays behind the one that had the focus.
// - When a dialog goes (the error box), its owner is active again.
// - When the application is told to quit and its windows close, the program ends. Qt for
//   WebAssembly never returns from the application's event loop, so the page would go on
//   showing an empty canvas; the program's runtime is ended instead, and the page hears of it
//   (Module.onExit) and says so.
class PageWindowManager : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (QWidget *window = framedWindow(watched))
                window->activateWindow();
            return false;
        case QEvent::WindowActivate:
            // A click on a window that a modal dialog blocks (the sheet behind the error box)
            // makes it the active window in a page, where a window manager would not let it; the
            // keys then go to a window that takes none. The dialog takes the activation back.
            if (QWidget *modal = QApplication::activeModalWidget();
                modal && modal != watched && framedWindow(watched)) {
                QTimer::singleShot(0, modal, [modal] { modal->activateWindow(); });
            }
            return false;
        case QEvent::Hide:
            if (QWidget *window = framedWindow(watched); window && window->parentWidget()) {
                QWidget *owner = window->parentWidget()->window();
                QTimer::singleShot(0, owner, [owner] {
                    if (owner->isVisible())
                        owner->activateWindow();
                });
            }
            return false;
        case QEvent::Quit:
            // Not handed on to Qt: it would tell the application's event loop to exit, and that
            // loop's object is gone with the frame of exec() the page left for the browser's own
            // loop (a crash, "memory access out of bounds", once something reused the frame).
            if (watched != QCoreApplication::instance())
                return false;
            QApplication::closeAllWindows();
            if (!anyWindowOpen()) {
                // From the page's own loop, not from inside this event: the runtime's end
                // unwinds whatever called it.
                emscripten_async_call([](void *) { emscripten_force_exit(0); }, nullptr, 0);
            }
            return true;
        default:
            return false;
        }
    }

private:
    // Whether a window refused to close.
    static bool anyWindowOpen()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *window) {
            return framedWindow(window) && window->isVisible();
        });
    }
};

} // namespace

namespace platform {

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

void install()
{
    QCoreApplication::instance()->installEventFilter(
        new PageWindowManager(QCoreApplication::instance()));
    page::installMirrorBridge();
}

void followScreen(QWidget *window, std::function<void()> placeAgain)
{
    // The page has one screen, the program's canvas, which the page sizes to the browser's
    // window. Hidden windows too, so that they show on the screen as it now is.
    QObject::connect(window->screen(), &QScreen::availableGeometryChanged, window,
                     [placeAgain = std::move(placeAgain)] { placeAgain(); });
}

void keepFramed(QWidget *window)
{
    // Qt for WebAssembly shows a plain window over the whole page, without title bar or close
    // box, and so without a way back from the sheet. A dialog it shows at its own size, framed.
    window->setWindowFlag(Qt::Dialog);
}

void showModal(QDialog *dialog)
{
    // Modal to every window, as exec() makes it on the desktop (open() would block its owner only).
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

std::optional<SessionStore> sessionStore()
{
    // The page keeps the session for its tab (session.js: its version and the tab's own storage);
    // a page without it, the program runs without.
    const emscripten::val kept = emscripten::val::module_property("orvanelSession");
    if (kept.isUndefined())
        return std::nullopt;
    return SessionStore{
        [kept]() -> std::optional<QString> {
            const emscripten::val text = kept.call<emscripten::val>("load");
            if (!text.isString())
                return std::nullopt; // nothing kept for this tab
            return QString::fromStdString(text.as<std::string>());
        },
        [kept](const QString &text) { kept.call<void>("save", text.toStdString()); },
    };
}

} // namespace platform
