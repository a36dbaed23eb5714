#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class QLabel;
class QWidget;

// The look that the windows' stored layouts keep: the fixed Japanese font at pixel heights, and
// the named colours.
namespace forms {

inline constexpr QStringView FontFamily = u"ＭＳ Ｐゴシック";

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

} // namespace forms
