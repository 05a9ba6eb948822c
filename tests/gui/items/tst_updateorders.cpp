/*
 * Checks that UpdateOpenOrders rewrites the value of orders that no longer agree with their item
 * prices and reports the count in one information message, and that a closed database gives one
 * critical message instead of an exception. VendorFile supplies a temporary program with vendor
 * ABC selected, each test fills that file, and then the test makes a single update call.
 */
#include "fixture.h"
#include "orderrows.h"
#include "testrunner.h"
#include "updateorders.h"

#include <QtTest>

using namespace orderrows;

namespace {
// The parse result is dereferenced directly, so every literal passed here must be an amount that
// parses.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A selected vendor whose file the test fills itself.
struct VendorFile {
    TempProgram prog;
    VendorFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.session().vendconn; }
};
} // namespace

class UpdateOrdersTest : public QObject {
    Q_OBJECT

private slots:
    void tellsHowManyChanged_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("one") << 1 << QStringList{"1 order value has been updated"};
        QTest::newRow("three") << 3 << QStringList{"3 order values have been updated"};
    }
    void tellsHowManyChanged() {
        QFETCH(int, orders);
        QFETCH(QStringList, messages);
        VendorFile vendor;
        Database& db = vendor.db();
        addItem(db, "A1", "2.00");
        for (int i = 0; i < 4; ++i) {
            const QString id = "ABC100000" + QString::number(i);
            addOrder(db, id, "E", "1.00");
            // Item A1 costs 2.00. For orders = 1, order ...0 gets a 1.00 line and keeps its 1.00
            // total, while orders ...1 to ...3 get 2.00 lines and, below, a 2.00 total, so only
            // one order should change.
            addLine(db, id, 1, "A1", 1, i < orders ? "1.00" : "2.00");
            if (i >= orders)
                db.exec("UPDATE orderhead SET totalval = ? WHERE orderid = ?", m("2.00"), id);
        }

        UpdateOpenOrders(vendor.prog.session());

        QCOMPARE(vendor.prog.messages().texts(), messages);
        // Applies to every message shown and does nothing in the "none" row, where none is
        // expected.
        for (const auto& shown : vendor.prog.messages().shown()) {
            QCOMPARE(shown.title, QString("Orders update"));
            QCOMPARE(shown.icon, MsgIcon::Information);
        }
    }

    void databaseFailureIsReportedNotThrown() {
        VendorFile vendor;
        // The connection is closed before the call so that the update's database error is expected
        // back as text in a Critical message.
        vendor.db().close();
        UpdateOpenOrders(vendor.prog.session());
        QCOMPARE(vendor.prog.messages().texts(),
                 QStringList{"The order values could not be updated: The database is not open"});
        QCOMPARE(vendor.prog.messages().shown().first().icon, MsgIcon::Critical);
    }
};

QUORVEX_TEST(UpdateOrdersTest)
#include "tst_updateorders.moc"
