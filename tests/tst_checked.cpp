/*
 * Tests exam's checked arithmetic and bounds: add, subtract and multiply on quint8 and qint32 must
 * give the exact result up to the type's limit and throw OverflowError one step past it.
 * checkedRange must accept both inclusive ends and refuse the values beside them, and
 * OneBasedArray must store index i in items[i-1] and refuse indexes outside 1..N. Each arithmetic
 * case is a data row, run through a lambda that picks the operation from a character.
 */
#include "exam/checked.h"

#include <QTest>

#include <limits>

using exam::OverflowError;

// The checked operations must give the exact result up to the bound of their type and refuse
// the first value past it.
class TestChecked : public QObject {
    Q_OBJECT

private slots:
    void unsignedByte_data();
    void unsignedByte();
    void signed32_data();
    void signed32();
    void ranges();
    void oneBasedIndexing();
};

void TestChecked::unsignedByte_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("expected"); // -1: must throw

    // Each bound is tested from both sides: 254+1 = 255 fits, 255+1 throws, and 255+0 shows that
    // reaching the bound is allowed.
    QTest::newRow("add to the bound") << '+' << 254 << 1 << 255;
    QTest::newRow("add past the bound") << '+' << 255 << 1 << -1;
    QTest::newRow("add zero at the bound") << '+' << 255 << 0 << 255;
    QTest::newRow("subtract to zero") << '-' << 1 << 1 << 0;
    QTest::newRow("subtract below zero") << '-' << 0 << 1 << -1;
    // 85*3 = 255 is exactly the largest quint8; 64*4 = 256 is one past it.
    QTest::newRow("multiply to the bound") << '*' << 85 << 3 << 255;
    QTest::newRow("multiply past the bound") << '*' << 64 << 4 << -1;
}

void TestChecked::unsignedByte()
{
    QFETCH(char, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, expected);

    // The ints are narrowed to quint8 before the call, so the operations run on quint8 arguments;
    // the lambda keeps the throwing call inside QVERIFY_THROWS_EXCEPTION.
    const auto run = [&] {
        const auto x = quint8(a), y = quint8(b);
        switch (op) {
        case '+':
            return exam::checkedAdd(x, y);
        case '-':
            return exam::checkedSub(x, y);
        default:
            return exam::checkedMul(x, y);
        }
    };
    if (expected < 0)
        QVERIFY_THROWS_EXCEPTION(OverflowError, run());
    else
        QCOMPARE(int(run()), expected);
}

void TestChecked::signed32_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<qint32>("a");
    QTest::addColumn<qint32>("b");
    QTest::addColumn<bool>("overflows");

    constexpr qint32 max = std::numeric_limits<qint32>::max();
    constexpr qint32 min = std::numeric_limits<qint32>::min();
    QTest::newRow("add to max") << '+' << max - 1 << 1 << false;
    QTest::newRow("add past max") << '+' << max << 1 << true;
    QTest::newRow("subtract to min") << '-' << min + 1 << 1 << false;
    QTest::newRow("subtract past min") << '-' << min << 1 << true;
    // max/2+1 = 1073741824, doubled, is 2147483648, one past max; min/2*2 is exactly min, so
    // reaching the lower bound must not throw.
    QTest::newRow("multiply past max") << '*' << max / 2 + 1 << 2 << true;
    QTest::newRow("multiply to min") << '*' << min / 2 << 2 << false;
}

void TestChecked::signed32()
{
    QFETCH(char, op);
    QFETCH(qint32, a);
    QFETCH(qint32, b);
    QFETCH(bool, overflows);

    const auto run = [&] {
        switch (op) {
        case '+':
            return exam::checkedAdd(a, b);
        case '-':
            return exam::checkedSub(a, b);
        default:
            return exam::checkedMul(a, b);
        }
    };
    if (overflows) {
        QVERIFY_THROWS_EXCEPTION(OverflowError, run());
    } else {
        // The expected value is computed in 64 bits, where no row can overflow, and the checked
        // result is widened to compare with it.
        const qint64 wide = op == '+' ? qint64(a) + b : op == '-' ? qint64(a) - b : qint64(a) * b;
        QCOMPARE(qint64(run()), wide);
    }
}

void TestChecked::ranges()
{
    // Both ends of 1..4 come back unchanged; the neighbours 0 and 5 must throw.
    QCOMPARE(exam::checkedRange(1, 1, 4), 1);
    QCOMPARE(exam::checkedRange(4, 1, 4), 4);
    QVERIFY_THROWS_EXCEPTION(OverflowError, exam::checkedRange(0, 1, 4));
    QVERIFY_THROWS_EXCEPTION(OverflowError, exam::checkedRange(5, 1, 4));
}

void TestChecked::oneBasedIndexing()
{
    // Indexes 1 and 3 land in items[0] and items[2]; 0, 4 and -1 must all throw, so no index wraps
    // around or goes negative.
    exam::OneBasedArray<int, 3> a;
    a[1] = 10;
    a[3] = 30;
    QCOMPARE(a.items[0], 10);
    QCOMPARE(a.items[2], 30);
    QVERIFY_THROWS_EXCEPTION(OverflowError, a[0]);
    QVERIFY_THROWS_EXCEPTION(OverflowError, a[4]);
    QVERIFY_THROWS_EXCEPTION(OverflowError, a[-1]);
}

QTEST_GUILESS_MAIN(TestChecked)
#include "tst_checked.moc"
