#include "forms/geometry.h"

#include <algorithm>

namespace forms {

QPoint placeFrame(QPoint wanted, QSize frame, const QRect &available)
{
    const int x =
        std::max(available.left(),
                 std::min(wanted.x(), available.left() + available.width() - frame.width()));
    const int y =
        std::max(available.top(),
                 std::min(wanted.y(), available.top() + available.height() - frame.height()));
    return {x, y};
}

QSize fittingScrollSize(QSize content, int scrollBar, QSize space)
{
    // A scroll bar in one direction takes space from the other, which may call for the second.
    bool vertical = content.height() > space.height();
    const bool horizontal = content.width() + (vertical ? scrollBar : 0) > space.width();
    vertical = content.height() + (horizontal ? scrollBar : 0) > space.height();
    const QSize wanted(content.width() + (vertical ? scrollBar : 0),
                       content.height() + (horizontal ? scrollBar : 0));
    return wanted.boundedTo(space);
}

} // namespace forms
