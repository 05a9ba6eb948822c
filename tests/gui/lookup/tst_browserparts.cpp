/*
 * Tests two window-free helpers of the order browser: the enable mask of its five navigation
 * buttons for a 1-based position within a count of orders, and the fitting of column widths around
 * the description column.
 */
#include "formhelpers.h"
#include "linecolumns.h"
#include "testrunner.h"

#include <QtTest>

class BrowserPartsTest : public QObject {
    Q_OBJECT

private slots:
    void orderButtonsFollowThePosition_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("mask");
        // The masks read |<, <, Print, >, >|. With no orders nothing is enabled, a single order
        // allows only Print, and the first or last order disables the moves that would leave the
        // list.
        QTest::newRow("none") << 0 << 0 << "00000";
        QTest::newRow("only") << 1 << 1 << "00100";
        QTest::newRow("first") << 1 << 3 << "00111";
        QTest::newRow("middle") << 2 << 3 << "11111";
        QTest::newRow("last") << 3 << 3 << "11100";
    }
    void orderButtonsFollowThePosition() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, mask);
        QCOMPARE(NavigationMask(position, count, OrderListMasks), mask);
    }

    void columnsTakeRoomFromTheDescription_data() {
        QTest::addColumn<QList<int>>("designed");
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("all fit") << QList<int>{10, 100, 10} << QList<int>{5, 300, 10}
                                 << QList<int>{10, 100, 10};
        // The outer columns need 5 and 2 more than designed, and these 7 come from the
        // description's 100, leaving 93.
        QTest::newRow("room enough")
            << QList<int>{10, 100, 10} << QList<int>{15, 0, 12} << QList<int>{15, 93, 12};
        // Each outer column asks for 20 more. The description gives up 20 of its 40 and each outer
        // column gets 10, so the total of 60 is kept.
        QTest::newRow("room short, shared")
            << QList<int>{10, 40, 10} << QList<int>{30, 0, 30} << QList<int>{20, 20, 20};
    }
    void columnsTakeRoomFromTheDescription() {
        QFETCH(QList<int>, designed);
        QFETCH(QList<int>, needed);
        QFETCH(QList<int>, widths);
        QCOMPARE(fitColumns(designed, needed, 1), widths);
    }
};

QUORVEX_TEST(BrowserPartsTest)
#include "tst_browserparts.moc"
