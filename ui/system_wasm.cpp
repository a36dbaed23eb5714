#include "system.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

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

} // namespace platform::system
