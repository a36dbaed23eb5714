#include "forms/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace forms {

QButtonGroup *fillRadioGroup(QGroupBox *frame, std::span<const QStringView> items, int columns)
{
    auto *group = new QButtonGroup(frame);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setSpacing(0);
    const int count = int(items.size());
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto *button = new QRadioButton(items[std::size_t(i)].toString(), frame);
        // Named after the group and the item's index, so that what looks for components by name
        // (the tests' drivers, a session brought back) finds the items too.
        button->setObjectName(frame->objectName() + u'.' + QString::number(i));
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return group;
}

} // namespace forms
