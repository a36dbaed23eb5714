#include "app/application.h"

#include "session/sessionkeeper.h"
#include "ui/accessibility.h"
#include "forms/storedlook.h"
#include "platform/system.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace app {

void install()
{
    QApplication::setApplicationName(u"orvanel"_s);
    QApplication::setDesktopFileName(u"orvanel"_s);

    // The classic Windows look: captions in the top edge of a group's frame, raised panels with
    // a bevel, white check boxes. Pinned, because the offscreen platform and a bare X server
    // would otherwise pick different styles.
    QApplication::setStyle(QStyleFactory::create(u"Windows"_s));
    QApplication::setPalette(QApplication::style()->standardPalette());

    platform::addOwnFonts();
    QFont::insertSubstitutions(forms::FontFamily.toString(), platform::fontStandIns());
    QApplication::setFont(forms::pixelFont(12));

    // The whole interface is Japanese, so Qt's own texts (a scroll bar's menu, a message box's
    // buttons) are too, whatever the user's locale.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                      platform::qtTranslationsFolder()))
        QCoreApplication::installTranslator(qtTexts);

    // Every size drawn for the icon (tools/draw_icons.py), as the build put them in. Picked by
    // name here, not by a name filter of the listing, which would compile a regular expression
    // for it: a good part of a page's start-up. Each file is read once, by the icon itself, which
    // takes each image at the size it has.
    QIcon icon;
    const QDir icons(u":/icons"_s);
    for (const QString &name : icons.entryList(QDir::Files)) {
        if (name.startsWith(u"orvanel-") && name.endsWith(u".png"))
            icon.addFile(icons.filePath(name));
    }
    QApplication::setWindowIcon(icon);

    ui::installAccessibility();
    platform::install();
}

void keepSession(ui::AppWindows &windows)
{
    const std::optional<platform::SessionStore> store = platform::sessionStore();
    if (!store)
        return;
    // Owned by the selection window.
    auto *keeper = new session::SessionKeeper(windows, store->save);
    if (const std::optional<QString> kept = store->load())
        keeper->restore(*kept);
    else
        keeper->start();
}

} // namespace app
