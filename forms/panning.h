#pragma once

class QRect;
class QScrollArea;

// A scrolling window's content moved as a finger moves a page.
namespace forms {

// On a touch screen a finger drags the content along, as it does a page; a tap still ticks a box
// or presses a button. The content is a fixed document: it stops at its edges rather than springing
// past them.
void dragLikeAPage(QScrollArea *area);

// Pans `area`, as a finger would, just enough that `rect` of its content shows with a margin round
// it, if it does not already.
void bringIntoView(QScrollArea *area, const QRect &rect);

} // namespace forms
