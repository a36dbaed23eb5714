#include "platform.h"

#include "accessibility.h"
#include "checked.h"
#include "system.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

    system::addOwnFonts();
    QFont::insertSubstitutions(FontFamily.toString(), system::fontStandIns());
    QApplication::setFont(pixelFont(12));

    // The whole interface is Japanese, so Qt's own texts (a scroll bar's menu, a message box's
    // buttons) are too, whatever the user's locale.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                      system::qtTranslationsFolder()))
        QCoreApplication::installTranslator(qtTexts);

    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48})
        icon.addFile(u":/icons/orvanel-%1.png"_s.arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    accessibility::install();
    system::install();
}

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

QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // While the window manager is still reparenting the window, Qt may work margins out from a
    // frame window that has no size yet; those are no frame.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

namespace {
// Waits for a window to be framed, then places it again if its frame is not the one guessed.
// Only margins seen once the window is exposed count: while the window manager is still building
// the frame, Qt may work them out from a frame of the wrong size. The window manager may publish
// the frame's extents only after exposing the window, then activate it; a late one frames it
// afterwards, which moves the client area. Watching ends once the frame is known, or when the
// window is first hidden (on a platform without frames).
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget *window, QMargins guess, std::function<void(QMargins)> place)
        : QObject(window)
        , m_guess(guess)
        , m_place(std::move(place))
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide: // hidden (or being destroyed) before its frame turned up
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            // Asking for the margins may cost a round trip to the display server: not before
            // they can count.
            if (!static_cast<QWindow *>(watched)->isExposed())
                return false;
            if (const QMargins frame = frameMargins(static_cast<QWidget *>(parent()));
                !frame.isNull()) {
                if (frame != m_guess)
                    m_place(frame);
                break;
            }
            return false;
        default:
            return false;
        }
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QMargins m_guess;
    std::function<void(QMargins)> m_place;
};
} // namespace

void placeByFrame(QWidget *window, QMargins guess, std::function<QRect(QMargins)> frameRect)
{
    const auto place = [window, frameRect = std::move(frameRect)](QMargins frame) {
        window->setGeometry(frameRect(frame).marginsRemoved(frame));
    };
    place(guess);
    if (window->windowHandle())
        new FrameWatch(window, guess, place);
}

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

void reportError(QWidget *owner, const std::exception &error)
{
    const QString what = QString::fromLocal8Bit(error.what());
    const QString text = dynamic_cast<const exam::OverflowError *>(&error)
                             ? u"整数オーバーフローが発生しました。"_s
                             : u"内部エラーが発生しました。"_s;
    // Written to standard error too, as desktop programs log theirs: that line is what a user can
    // quote in a report, and what the end-to-end tests watch for.
    qCritical().noquote() << u"orvanel:"_s << text << what;
    QMessageBox::critical(owner, ApplicationTitle.toString(), text + u"\n\n"_s + what);
}

} // namespace platform
