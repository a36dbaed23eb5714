#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <span>
#include <utility>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QWidget;

// What the windows need of the desktop beyond plain Qt widgets: the fixed Japanese font at pixel
// heights, the named colours of the stored layouts, radio groups laid out in columns, placement
// by the window manager's frame, and the reporting of an error raised inside an event handler.
namespace platform {

inline constexpr QStringView FontFamily = u"ＭＳ Ｐゴシック";

// The program's title, for message boxes; the task bar takes the same text from the desktop
// entry. It is deliberately not the application display name: Qt would append that to every
// window title, and the windows' titles are fixed ("Orvanel", "回答用紙").
inline constexpr QStringView ApplicationTitle = u"Orvanel 過去問題採点";

// Sets up the application as a whole: its name and desktop entry, the pinned widget style and
// palette, the fonts that stand in for FontFamily, Qt's own texts in Japanese and the program's
// icon. Call once, after the QApplication exists and before any window is built.
void install();

// FontFamily at a character height of `pixels`.
QFont pixelFont(int pixels);

// The named colours a stored layout may use: the system's clBtnFace and clWindowText, and the
// fixed clSilver, clGray and clRed. An unknown name gives an invalid colour.
QColor namedColour(QStringView name);

inline const QColor PlainChoiceText{0, 0, 0};
inline const QColor HighlightedChoiceText{255, 0, 0};

// What a stored layout keeps in dynamic properties of its widgets, which Designer files cannot say
// directly: `fontPixelSize` (int), `fillColour` and `textColour` (colour names) and `autoSize` (a
// label that fits its text). Children inherit fonts and colours as usual.
//
// It is applied to each widget the moment its form sets the property, which uic does right after
// making the widget and before making its children. The children then inherit the font and
// colours as they are made, instead of having them pushed down to hundreds of them afterwards.
class StoredLook : public QObject {
public:
    // Watches the widgets of `window` being made until finish().
    explicit StoredLook(QWidget *window);
    // Stops watching and fits the auto-sized labels, now that their fonts and texts are set.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<QLabel *> m_autoSized;
};

// Builds `window` from its generated form with the stored look applied.
template <typename Form> void setUpWithStoredLook(Form &form, QWidget *window)
{
    StoredLook look(window);
    form.setupUi(window);
    look.finish();
}

// Sets a label's text, refitting it if the layout marks it as auto-sized.
void setCaption(QLabel *label, const QString &text);

// Fills `frame` with one radio button per item, in `columns` columns filled top to bottom, and
// returns their exclusive group: the ids are the item indexes, so the checked id is the selected
// index (-1 while none is checked).
QButtonGroup *fillRadioGroup(QGroupBox *frame, std::span<const QStringView> items, int columns);

// The margins the window manager's frame adds around a window's client area; none before the
// window has been framed, and none on a platform without frames.
QMargins frameMargins(const QWidget *window);

// Places a window by its frame, which only the window manager knows, and only once it has framed
// the window. `frameRect` says where the frame goes, and how large, for given margins; it is asked
// now with the margins guessed, and once more with the real ones if they turn out otherwise when
// the window is framed. The client geometry is set from those margins, not by Qt's own
// frame-inclusive move(), which may still use margins it has not updated.
void placeByFrame(QWidget *window, QMargins guess, std::function<QRect(QMargins)> frameRect);

// Where a frame of `frame` size goes: at `wanted` where it lies whole inside `available`, else
// moved up and left just enough that it does (but never past the area's top or left edge).
QPoint placeFrame(QPoint wanted, QSize frame, const QRect &available);

// The client size that shows `content` whole in a scrolling window, where it fits in `room`;
// otherwise as much as fits, with room for the scroll bars (`scrollBar` thick) that then appear.
QSize fittingScrollSize(QSize content, int scrollBar, QSize room);

// Shows an error that escaped a handler to the user, and logs it to standard error; the program
// then goes on.
void reportError(QWidget *owner, const std::exception &error);

// Runs an event handler's steps, reporting anything they raise instead of letting it unwind
// through the event loop.
template <typename Steps> void guarded(QWidget *owner, Steps &&steps)
{
    try {
        std::forward<Steps>(steps)();
    } catch (const std::exception &error) {
        reportError(owner, error);
    }
}

} // namespace platform
