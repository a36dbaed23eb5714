#include "platform/system.h"

using namespace Qt::StringLiterals;

namespace platform {

QStringList fontStandIns()
{
    // Japanese Windows has ＭＳ Ｐゴシック itself; others may know it by its English name. Where it
    // is missing, the gothic faces every Windows 10 and 11 ships: Yu Gothic UI, then Meiryo. Last,
    // IPA's gothic, which is what Wine finds on a Linux host.
    return {u"MS PGothic"_s, u"Yu Gothic UI"_s, u"Meiryo"_s, u"IPAPGothic"_s};
}

QString qtTranslationsFolder()
{
    // Compiled into the program, which is one file.
    return u":/i18n"_s;
}

} // namespace platform
