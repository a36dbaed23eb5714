#include "forms/geometry.h"

#include <QTest>

// Where the sheet opens and how large, worked out apart from any window: the frame's place on the
// screen, and the client size of a scrolling window.
class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void sheetOpeningPlace_data();
    void sheetOpeningPlace();
    void fittingScrollSize_data();
    void fittingScrollSize();
    void placeFrame_data();
    void placeFrame();
};

void TestGeometry::sheetOpeningPlace_data()
{
    QTest::addColumn<QPoint>("origin");   // the screen's top left
    QTest::addColumn<QRect>("available"); // the screen less its panels
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("frameAt");

    // The sheet as it opens: a frame of 1 px sides, a 21 px title bar and a 5 px bottom edge;
    // 16 px scroll bars; the content is 1121 x 1241, wanted at (210, 115) from the screen's top.
    QTest::newRow("large enough for all")
        << QPoint() << QRect(0, 0, 2560, 1600) << QSize(1121, 1241) << QPoint(210, 115);
    QTest::newRow("1920x1080: whole width, as tall as fits")
        << QPoint() << QRect(0, 0, 1920, 1080) << QSize(1137, 1054) << QPoint(210, 0);
    QTest::newRow("1366x768 with a top panel")
        << QPoint() << QRect(0, 28, 1366, 740) << QSize(1137, 714) << QPoint(210, 28);
    QTest::newRow("1024x768: the whole screen")
        << QPoint() << QRect(0, 0, 1024, 768) << QSize(1022, 742) << QPoint(0, 0);
    QTest::newRow("second screen, left panel")
        << QPoint(1920, 0) << QRect(1964, 0, 1876, 1080) << QSize(1137, 1054) << QPoint(2130, 0);
    QTest::newRow("second screen, squeezed by its panel")
        << QPoint(1920, 0) << QRect(2600, 0, 1240, 1080) << QSize(1137, 1054) << QPoint(2600, 0);
}

void TestGeometry::sheetOpeningPlace()
{
    QFETCH(QPoint, origin);
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(QPoint, frameAt);

    const QMargins frame(1, 21, 1, 5);
    const QSize size =
        forms::fittingScrollSize(QSize(1121, 1241), 16, available.size().shrunkBy(frame));
    QCOMPARE(size, client);
    const QPoint at = forms::placeFrame(origin + QPoint(210, 115), size.grownBy(frame), available);
    QCOMPARE(at, frameAt);
    QVERIFY(available.contains(QRect(at, size.grownBy(frame))));
}

void TestGeometry::fittingScrollSize_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QSize>("space");
    QTest::addColumn<QSize>("size");

    // Scroll bars 10 px thick.
    QTest::newRow("fits: no scroll bar") << QSize(100, 80) << QSize(200, 200) << QSize(100, 80);
    QTest::newRow("fits exactly") << QSize(100, 80) << QSize(100, 80) << QSize(100, 80);
    QTest::newRow("too tall: a vertical bar, and its width")
        << QSize(100, 300) << QSize(200, 200) << QSize(110, 200);
    QTest::newRow("too wide: a horizontal bar, and its height")
        << QSize(300, 80) << QSize(200, 200) << QSize(200, 90);
    // The vertical bar takes the width the content needed, which calls for the horizontal one.
    QTest::newRow("too tall, and then too wide for the bar")
        << QSize(195, 300) << QSize(200, 200) << QSize(200, 200);
    // The horizontal bar takes the height the content needed, which calls for the vertical one.
    QTest::newRow("too wide, and then too tall for the bar")
        << QSize(300, 195) << QSize(200, 200) << QSize(200, 200);
}

void TestGeometry::fittingScrollSize()
{
    QFETCH(QSize, content);
    QFETCH(QSize, space);
    QFETCH(QSize, size);
    QCOMPARE(forms::fittingScrollSize(content, 10, space), size);
}

void TestGeometry::placeFrame_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("at");

    // The area is (100, 50) to (899, 649).
    QTest::newRow("inside: where wanted")
        << QPoint(200, 100) << QSize(300, 200) << QPoint(200, 100);
    QTest::newRow("past the right: moved left")
        << QPoint(700, 100) << QSize(300, 200) << QPoint(600, 100);
    QTest::newRow("past the bottom: moved up")
        << QPoint(200, 500) << QSize(300, 200) << QPoint(200, 450);
    QTest::newRow("left of the area: moved right")
        << QPoint(0, 100) << QSize(300, 200) << QPoint(100, 100);
    QTest::newRow("above the area: moved down")
        << QPoint(200, 0) << QSize(300, 200) << QPoint(200, 50);
    // A frame larger than the area keeps its title bar and left edge on it.
    QTest::newRow("larger than the area: its top left")
        << QPoint(500, 400) << QSize(1000, 700) << QPoint(100, 50);
}

void TestGeometry::placeFrame()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, frame);
    QFETCH(QPoint, at);
    QCOMPARE(forms::placeFrame(wanted, frame, QRect(100, 50, 800, 600)), at);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
