#include "forms/storedlook.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QWidget>

namespace forms {

QFont pixelFont(int pixels)
{
    QFont font(FontFamily.toString());
    font.setPixelSize(pixels);
    // Every text of the windows is in the stand-in font itself, so no fallback fonts need to be
    // found for it: without merging, Qt resolves one font per size instead of a chain of
    // fallbacks per size and writing system, which is most of what a new size costs.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QColor namedColour(QStringView name)
{
    if (name == u"clBtnFace")
        return QGuiApplication::palette().color(QPalette::Window);
    if (name == u"clWindowText")
        return QGuiApplication::palette().color(QPalette::WindowText);
    if (name == u"clSilver")
        return QColor(192, 192, 192);
    if (name == u"clGray")
        return QColor(128, 128, 128);
    if (name == u"clRed")
        return QColor(255, 0, 0);
    return {};
}

StoredLook::StoredLook(QWidget *window)
    : m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void StoredLook::finish()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (QLabel *label : std::as_const(m_autoSized))
        label->adjustSize();
    m_autoSized.clear();
}

bool StoredLook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::DynamicPropertyChange || !watched->isWidgetType())
        return false;
    // Only the form being set up sets properties while this watches. Its widgets cannot be told
    // by ancestry: a scroll area's content is made without a parent and put in place last.
    auto *widget = static_cast<QWidget *>(watched);
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
    const QVariant value = widget->property(name.constData());
    if (name == "fontPixelSize") {
        // Only the size is set on children, so the family set on the window is inherited.
        QFont font = widget == m_window ? pixelFont(value.toInt()) : QFont();
        font.setPixelSize(value.toInt());
        widget->setFont(font);
    } else if (name == "fillColour" || name == "textColour") {
        const bool fill = name == "fillColour";
        QPalette palette = widget->palette();
        palette.setColor(fill ? QPalette::Window : QPalette::WindowText,
                         namedColour(value.toString()));
        widget->setPalette(palette);
        if (fill)
            widget->setAutoFillBackground(true);
    } else if (name == "autoSize" && value.toBool()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            m_autoSized.append(label);
    }
    return false;
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->property("autoSize").toBool())
        label->adjustSize();
}

} // namespace forms
