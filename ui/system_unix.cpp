#include "system.h"

#include <QDialog>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace platform::system {

void addOwnFonts() {}

QStringList fontStandIns()
{
    // Linux has no ＭＳ Ｐゴシック; IPA's proportional gothic is its usual stand-in there.
    return {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s};
}

QString qtTranslationsFolder()
{
    // Debian's qt6-translations-l10n, where Qt itself looks.
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The event loop returns and main() with it; the window manager activates windows.
void install() {}

void keepFramed(QWidget *) {}

void followScreen(QWidget *, std::function<void()>) {}

void showModal(QDialog *dialog)
{
    dialog->exec();
}

} // namespace platform::system
