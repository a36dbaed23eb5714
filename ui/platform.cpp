#include "platform.h"

#include "checked.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace platform {

void install()
{
    QApplication::setApplicationName(u"orvanel"_s);
    QApplication::setDesktopFileName(u"orvanel"_s);

    // The classic Windows look: captions in the top edge of a group's frame, raised panels with
    // a bevel, white check boxes. Pinned, because the offscreen platform and a bare X server
    // would otherwise pick different styles.
    QApplication::setStyle(QStyleFactory::create(u"Windows"_s));
    QApplication::setPalette(QApplication::style()->standardPalette());

    // Linux has no ＭＳ Ｐゴシック; IPA's proportional gothic is its usual stand-in there.
    QFont::insertSubstitutions(FontFamily.toString(), {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    QApplication::setFont(pixelFont(12));

    // The whole interface is Japanese, so Qt's own texts (a scroll bar's menu, a message box's
    // buttons) are too, whatever the user's locale.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);

    QApplication::setWindowIcon(QIcon(u":/icons/orvanel.png"_s));
}

QFont pixelFont(int pixels)
{
    QFont font(FontFamily.toString());
    font.setPixelSize(pixels);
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

static void applyOne(QWidget *widget, bool isWindow)
{
    if (const QVariant pixels = widget->property("fontPixelSize"); pixels.isValid()) {
        // Only the size is set on children, so the family set on the window is inherited.
        QFont font = isWindow ? pixelFont(pixels.toInt()) : QFont();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
    if (const QVariant fill = widget->property("fillColour"); fill.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, namedColour(fill.toString()));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    if (const QVariant ink = widget->property("textColour"); ink.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, namedColour(ink.toString()));
        widget->setPalette(palette);
    }
}

void applyStoredLook(QWidget *window)
{
    applyOne(window, true);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children)
        applyOne(child, false);
    // Fit auto-sized labels only once every font is in place.
    for (QWidget *child : children)
        if (auto *label = qobject_cast<QLabel *>(child);
            label && label->property("autoSize").toBool())
            label->adjustSize();
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->property("autoSize").toBool())
        label->adjustSize();
}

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
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return group;
}

void reportError(QWidget *owner, const std::exception &error)
{
    const QString what = QString::fromLocal8Bit(error.what());
    const QString text = dynamic_cast<const exam::OverflowError *>(&error)
                             ? u"整数オーバーフローが発生しました。"_s
                             : u"内部エラーが発生しました。"_s;
    QMessageBox::critical(owner, ApplicationTitle.toString(), text + u"\n\n"_s + what);
}

} // namespace platform
