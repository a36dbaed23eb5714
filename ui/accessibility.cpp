/*
 * Supplies screen readers with roles and names that Qt does not give by itself.
 * installAccessibility registers a factory that picks an interface from the widget's class name.
 * nameGroups names each group box by its title and each plain frame by its labels. Announcement
 * shows its text by re-showing a hidden 1×1 widget.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Returning nullptr leaves every other class to Qt's own interfaces.
QAccessibleInterface *roles(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == u"ui::Announcement"_s)
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == u"TForm1"_s || className == u"TForm2"_s)
        return new QAccessibleWidget(widget, QAccessible::Window);
    // Only a plain frame; a label is a frame too, but has an interface of its own.
    if (className == u"QFrame"_s && widget->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(roles);
}

void nameGroups(QWidget *window)
{
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        group->setAccessibleName(group->title());
    for (QFrame *panel : window->findChildren<QFrame *>()) {
        // Matching the exact meta-object skips subclasses such as QLabel.
        if (panel->metaObject() != &QFrame::staticMetaObject)
            continue;
        QStringList texts;
        for (const QLabel *label : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            texts << label->text();
        // Only direct child labels count, joined with no separator: "第1" and "問" give "第1問".
        panel->setAccessibleName(texts.join(QString()));
    }
}

Announcement::Announcement(QWidget *parent)
    : QWidget(parent)
{
    // Kept to one pixel in the corner and below its siblings.
    setGeometry(0, 0, 1, 1);
    lower();
    hide();
}

void Announcement::announce(const QString &text)
{
    // The name is set first, so it is already in place when the widget is shown.
    setAccessibleName(text);
    // Screen readers speak a notification as it becomes visible.
    hide();
    show();
}

} // namespace ui
