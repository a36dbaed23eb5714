#include "platform/display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Whether the program explains a missing display instead of letting Qt abort: each way the
// environment can name (or fail to name) a display, against "message or not".
class TestDisplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void problem_data();
    void problem();
    void startCommand();

private:
    QProcess m_xvfb;
    QString m_display; // a reachable X display, served by m_xvfb
};

void TestDisplay::initTestCase()
{
    m_xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    QVERIFY2(m_xvfb.waitForStarted(), "Xvfb is needed for the reachable display");
    QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), 20000);
    m_display = u":"_s + QString::fromLatin1(m_xvfb.readLine().trimmed());
}

void TestDisplay::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

void TestDisplay::cleanup()
{
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

void TestDisplay::problem_data()
{
    // A null string leaves the variable unset; "live" stands for the reachable X display.
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("message"); // what the message starts with; empty: none

    const QString none;
    const QString stale = u":9987"_s;
    QTest::newRow("platform chosen by hand") << u"offscreen"_s << none << none << QString();
    QTest::newRow("platform chosen by hand, stale X") << u"xcb"_s << stale << none << QString();
    QTest::newRow("only Wayland") << none << none << u"wayland-0"_s << QString();
    QTest::newRow("no display at all")
        << none << none << none << u"orvanel: no display to show the windows on."_s;
    QTest::newRow("empty DISPLAY")
        << none << u""_s << none << u"orvanel: no display to show the windows on."_s;
    QTest::newRow("reachable X") << none << u"live"_s << none << QString();
    QTest::newRow("stale X") << none << stale << none
                             << u"orvanel: cannot open the X display \":9987\"."_s;
    QTest::newRow("stale X beside Wayland") << none << stale << u"wayland-0"_s << QString();
}

void TestDisplay::problem()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, message);

    const auto set = [](const char *name, const QString &value) {
        if (!value.isNull())
            qputenv(name, value.toLocal8Bit());
    };
    set("QT_QPA_PLATFORM", platform);
    set("DISPLAY", display == u"live"_s ? m_display : display);
    set("WAYLAND_DISPLAY", wayland);

    platform::DisplayCheck check;
    const QString problem = check.problem(u"/some/where/orvanel"_s);
    if (message.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QVERIFY2(problem.startsWith(message), qPrintable(problem));
        QVERIFY(problem.contains(u"xvfb-run -a /some/where/orvanel"_s));
    }
}

void TestDisplay::startCommand()
{
    // Found on the search path: the plain name works from anywhere.
    QTemporaryDir bin;
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), bin.filePath(u"orvanel"_s)));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    QCOMPARE(platform::DisplayCheck::startCommand(), u"orvanel"_s);

    // Not on it (a build tree, say): the full path, which works from wherever the user is.
    qputenv("PATH", "/nonexistent");
    QCOMPARE(platform::DisplayCheck::startCommand(), QCoreApplication::applicationFilePath());
    qputenv("PATH", path);
}

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
