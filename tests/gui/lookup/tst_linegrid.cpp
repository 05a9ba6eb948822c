/*
 * Checks fitColumns on table rows: the outer columns widen to the widths they need by taking width
 * from the middle one, and each row's total width stays the same.
 */
#include "linegrid.h"
#include "testrunner.h"

#include <QtTest>

class LineGridTest : public QObject {
    Q_OBJECT

private slots:
    void columnsTakeRoomFromTheDescription_data() {
        QTest::addColumn<QList<int>>("designed");
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("all fit") << QList<int>{10, 100, 10} << QList<int>{5, 300, 10}
                                 << QList<int>{10, 100, 10};
        QTest::newRow("room enough")
            << QList<int>{10, 100, 10} << QList<int>{15, 0, 12} << QList<int>{15, 93, 12};
        // Meeting both needs in full would take all 40 from the middle; instead the 60 is split
        // evenly, so each outer column gains only 10.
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

QUORVEX_TEST(LineGridTest)
#include "tst_linegrid.moc"
