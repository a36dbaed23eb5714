#pragma once

#include <QStringView>

#include <span>

class QButtonGroup;
class QGroupBox;

namespace forms {

// Fills `frame` with one radio button per item, in `columns` columns filled top to bottom, and
// returns their exclusive group: the ids are the item indexes, so the checked id is the selected
// index (-1 while none is checked). Item i is named after the frame, "RadioGroup1.i".
QButtonGroup *fillRadioGroup(QGroupBox *frame, std::span<const QStringView> items, int columns);

} // namespace forms
