#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The plain arithmetic of where a window goes and how large it is, apart from any window.
namespace forms {

// Where a frame of `frame` size goes: at `wanted` where it lies whole inside `available`, else
// moved up and left just enough that it does (but never past the area's top or left edge).
QPoint placeFrame(QPoint wanted, QSize frame, const QRect &available);

// The client size that shows `content` whole in a scrolling window, where it fits in `space`;
// otherwise as much as fits, with space left for the scroll bars (`scrollBar` thick) that then
// appear.
QSize fittingScrollSize(QSize content, int scrollBar, QSize space);

} // namespace forms
