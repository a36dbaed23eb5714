#include "forms/panning.h"

#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

namespace forms {

void dragLikeAPage(QScrollArea *area)
{
    QWidget *viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    for (const auto policy : {QScrollerProperties::HorizontalOvershootPolicy,
                              QScrollerProperties::VerticalOvershootPolicy})
        properties.setScrollMetric(policy, QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(properties);
}

// (QScroller::ensureVisible in Qt 6.4 would also pan along a side where the rect shows already,
// and as far as to put it at the view's edge.)
void bringIntoView(QScrollArea *area, const QRect &rect)
{
    constexpr int Margin = 8;
    const QRect wanted = rect.adjusted(-Margin, -Margin, Margin, Margin);
    const QScrollBar *across = area->horizontalScrollBar();
    const QScrollBar *down = area->verticalScrollBar();
    const QSize view = area->viewport()->size();
    // Along one side: where the view starts now, or the least pan that shows the rect whole (its
    // start, where it is larger than the view).
    const auto along = [](int at, int size, int first, int end, const QScrollBar *bar) {
        if (first < at)
            at = first;
        else if (end > at + size)
            at = std::min(first, end - size);
        return std::clamp(at, bar->minimum(), bar->maximum());
    };
    const QPoint now(across->value(), down->value());
    const QPoint to(along(now.x(), view.width(), wanted.left(), wanted.right() + 1, across),
                    along(now.y(), view.height(), wanted.top(), wanted.bottom() + 1, down));
    if (to != now)
        QScroller::scroller(area->viewport())->scrollTo(to);
}

} // namespace forms
