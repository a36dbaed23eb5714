#include "platform/system.h"

#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace platform {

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

} // namespace platform
