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

QSize fittingScrollSize(QSize content, int scrollBar, QSize room)
{
    // A scroll bar in one direction takes room from the other, which may call for the second.
    bool vertical = content.height() > room.height();
    const bool horizontal = content.width() + (vertical ? scrollBar : 0) > room.width();
    vertical = content.height() + (horizontal ? scrollBar : 0) > room.height();
    const QSize wanted(content.width() + (vertical ? scrollBar : 0),
                       content.height() + (horizontal ? scrollBar : 0));
    return wanted.boundedTo(room);
}

} // namespace forms
