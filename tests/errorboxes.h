#pragma once

// The program's error box, met by a window test. Nobody is there to click it, so the test would
// wait in the box's own event loop for ever. Instead the box is closed as soon as it shows, and
// the test fails at once with the box's text, the error's own words included, unless it said it
// expects one.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QStringList>
#include <QTest>

class ErrorBoxes : public QObject {
public:
    ErrorBoxes() { QCoreApplication::instance()->installEventFilter(this); }
    ~ErrorBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }
    ErrorBoxes(const ErrorBoxes &) = delete;
    ErrorBoxes &operator=(const ErrorBoxes &) = delete;

    // The test looks at shown() itself: a box no longer fails it.
    void expect() { m_expected = true; }
    // The texts of the boxes shown so far, oldest first.
    const QStringList &shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box)
            return false;
        m_shown << box->text();
        // The box's event loop starts only after it has been shown: close it from there.
        QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        if (!m_expected && m_shown.size() == 1)
            QTest::qFail(qPrintable(QStringLiteral("the program showed its error box: ") +
                                    box->text().simplified()),
                         __FILE__, __LINE__);
        return false;
    }

private:
    bool m_expected = false;
    QStringList m_shown;
};
