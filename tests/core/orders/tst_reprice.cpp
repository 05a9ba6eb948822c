/*
 * Tests RepriceOpenOrders on a vendor database that each test fills itself through the orderrows
 * helpers. Only orders in status L or E take the item's current price onto their lines, and their
 * line values and header total are recomputed. Lines whose code has no item keep their price. The
 * returned count is 2 for two open orders and 0 once nothing differs, and the same count comes
 * back inside a caller's Transaction, whose rollback or commit decides what stays. A data-driven
 * case fixes how prices are compared at two decimals.
 */
#include "orderrows.h"
#include "programfolder.h"
#include "reprice.h"
#include "testrunner.h"

#include <QtTest>

using namespace orderrows;

namespace {
// Builds a Money from a literal; the parse result is dereferenced directly, so callers pass only
// well-formed amounts.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A selected vendor whose file the test fills itself.
struct VendorFile {
    ProgramFolder prog;
    // Opens the system before adding vendor ABC; every test builds its own VendorFile, so each
    // starts from the rows it adds.
    VendorFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.vendconn(); }
};
} // namespace

class RepriceTest : public QObject {
    Q_OBJECT

private slots:
    void repricesOnlyOpenOrders() {
        VendorFile vendor;
        Database& db = vendor.db();
        addItem(db, "A1", "3.00");
        addItem(db, "B2", "1.25");
        // L and E orders are still being built; every other status is left as it was.
        const QStringList statuses = {"L", "E", "P", "X", "S", "R", "C"};
        for (const QString& s : statuses) {
            // Gives each status its own order, ABC1000000 for L through ABC1000006 for C.
            const QString id = "ABC100000" + QString::number(statuses.indexOf(s));
            addOrder(db, id, s, "25.00");
            addLine(db, id, 1, "A1", 5, "2.00");      // 10.00, item now 3.00
            addLine(db, id, 2, "B2", 4, "1.25");      // unchanged
            addLine(db, id, 3, "GONE", 2, "5.00");    // no item: keeps its price
            addLine(db, id, 4, "A1", 0, "2.00", "C"); // cancelled line follows the item too
        }

        // Two orders change, the L and the E one; a line that changes in several orders is not
        // counted per line.
        QCOMPARE(RepriceOpenOrders(db), 2);

        for (const QString& s : statuses) {
            const QString id = "ABC100000" + QString::number(statuses.indexOf(s));
            const bool open = s == "L" || s == "E";
            QCOMPARE(linePrice(db, id, 1), open ? m("3.00") : m("2.00"));
            QCOMPARE(lineValue(db, id, 1), open ? m("15.00") : m("10.00"));
            QCOMPARE(linePrice(db, id, 3), m("5.00"));
            QCOMPARE(lineValue(db, id, 3), m("10.00"));
            QCOMPARE(lineValue(db, id, 4), m("0.00"));
            // Open total 15.00 + 5.00 (4 x 1.25) + 10.00 (2 x 5.00 on GONE) + 0.00 = 30.00; other
            // orders keep the stored 25.00.
            QCOMPARE(orderTotal(db, id), open ? m("30.00") : m("25.00"));
        }
        // Nothing left to change the second time.
        QCOMPARE(RepriceOpenOrders(db), 0);
    }

    void joinsACallersTransaction() {
        VendorFile vendor;
        Database& db = vendor.db();
        addItem(db, "A1", "3.00");
        addOrder(db, "ABC1000000", "L", "2.00");
        addLine(db, "ABC1000000", 1, "A1", 1, "2.00");
        {
            Transaction tx(db);
            QCOMPARE(RepriceOpenOrders(db), 1);
            // Undone with the caller's work.
        }
        // The total is still 2.00 after the uncommitted block, so the repricing committed nothing
        // of its own and rolled back with the caller.
        QCOMPARE(orderTotal(db, "ABC1000000"), m("2.00"));
        {
            Transaction tx(db);
            QCOMPARE(RepriceOpenOrders(db), 1);
            tx.commit();
        }
        QCOMPARE(orderTotal(db, "ABC1000000"), m("3.00"));
        // After the commit the line already carries 3.00, so there is nothing left to count.
        QCOMPARE(RepriceOpenOrders(db), 0);
    }

    void comparesAtTwoDecimals_data() {
        QTest::addColumn<QString>("itemPrice");
        QTest::addColumn<QString>("linePrice");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("storedTotal");
        QTest::addColumn<QString>("newLinePrice");
        QTest::addColumn<QString>("newTotal");
        QTest::addColumn<int>("changed");
        // 2.504 and 2.50 are equal at two decimals, so the line keeps 2.50 and the order is not
        // counted.
        QTest::newRow("same at pennies") << "2.504"
                                         << "2.50" << 10 << "25.00"
                                         << "2.50"
                                         << "25.00" << 0;
        // 2.506 rounds to 2.51, which differs from 2.50, so the line takes the full 2.506 and the
        // total is 10 x 2.506 = 25.06.
        QTest::newRow("differs") << "2.506"
                                 << "2.50" << 10 << "25.00"
                                 << "2.506"
                                 << "25.06" << 1;
        // The item price differs from 0.02 at two decimals, and the new total 2 x 0.0125 = 0.025
        // is stored as 0.03, a half penny rounding up.
        QTest::newRow("half penny rounds up") << "0.0125"
                                              << "0.02" << 2 << "0.04"
                                              << "0.0125"
                                              << "0.03" << 1;
        // The prices match, but the stored total 9.99 differs from 3 x 1.00, so the total is
        // rewritten to 3.00 and the order counts as changed.
        QTest::newRow("stale total, same prices") << "1.00"
                                                  << "1.00" << 3 << "9.99"
                                                  << "1.00"
                                                  << "3.00" << 1;
        QTest::newRow("price to zero") << "0.00"
                                       << "4.00" << 3 << "12.00"
                                       << "0.00"
                                       << "0.00" << 1;
    }
    void comparesAtTwoDecimals() {
        QFETCH(QString, itemPrice);
        QFETCH(QString, linePrice);
        QFETCH(int, qty);
        QFETCH(QString, storedTotal);
        QFETCH(QString, newLinePrice);
        QFETCH(QString, newTotal);
        QFETCH(int, changed);
        VendorFile vendor;
        Database& db = vendor.db();
        addItem(db, "A1", itemPrice);
        addOrder(db, "ABC1000000", "L", storedTotal);
        addLine(db, "ABC1000000", 1, "A1", qty, linePrice);

        QCOMPARE(RepriceOpenOrders(db), changed);
        // Qualified because the fetched QString named linePrice hides the helper function.
        QCOMPARE(orderrows::linePrice(db, "ABC1000000", 1), *Money::parse(newLinePrice));
        QCOMPARE(orderTotal(db, "ABC1000000"), *Money::parse(newTotal));
    }
};

QUORVEX_TEST(RepriceTest)
#include "tst_reprice.moc"
