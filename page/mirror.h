#pragma once

#include <QAccessible>
#include <QAccessibleBridge>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <emscripten/val.h>

#include <string>

class QJsonObject;
class QWidget;

namespace page {

// Keeps the page's mirror in step with the program's accessibility interfaces, and takes back what
// the reader does to the mirror. Qt tells it of every accessibility event as one of its bridges
// (the plugin in mirrorbridge.cpp).
class Mirror : public QObject, public QAccessibleBridge {
public:
    explicit Mirror(emscripten::val mirror)
        : m_mirror(std::move(mirror))
    {
        s_instance = this;
    }
    ~Mirror() override { s_instance = nullptr; }

    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override;

    // What the reader did to a mirrored element, as the page tells it.
    static void act(double id, const std::string &what);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWindow(QWidget *window);
    void hideWindow(QWidget *window);
    void changedSoon(QAccessibleInterface *iface, bool announce);
    void placeSoon(QAccessibleInterface *iface);
    void sendSoon();
    void sendChanges();
    static QAccessibleInterface *scrolledBy(QAccessibleInterface *scrollBar);
    void call(const char *method, const QJsonObject &what);

    emscripten::val m_mirror;
    // The windows mirrored now, and for each mirrored interface the window it is in and where it
    // was last told to be (relative to its parent's place).
    QList<QPointer<QWidget>> m_windows;
    QHash<QAccessible::Id, QPointer<QWidget>> m_windowOf;
    QHash<QAccessible::Id, QRect> m_places;
    // What is to be sent with the next message: elements whose properties changed (in order, and
    // those of them to be read out again), elements and windows that may have moved.
    QList<QAccessible::Id> m_changed;
    QSet<QAccessible::Id> m_announced;
    QList<QAccessible::Id> m_toPlace;
    QList<QPointer<QWidget>> m_windowsToPlace;
    bool m_sendPending = false;
    QAccessible::Id m_focus = 0;

    static Mirror *s_instance;
};

} // namespace page
