/*
 * Tests the order store's header and status handling against vendor ABC's file in a temporary
 * program. VendorFile opens the system, adds the vendor and reads single values from the session's
 * vendor connection, and header builds an OrderHeader dated Today. The cases check that order
 * numbers rise and are never reused, and cover a new order's defaults and what leaving it does.
 * They also check that quoted text is stored as data and totals are rounded. Finally they show how
 * setstatus and leaveorder change the header status, total and dates and each line's status.
 */
#include "fixture.h"
#include "orderlines.h"
#include "orderrows.h"
#include "orderstore.h"
#include "testrunner.h"

#include <QtTest>

using namespace orderrows;

namespace {

Money m(const char* text) {
    // Takes the parsed value directly, so it is used only with literals that parse.
    return *Money::parse(QString::fromLatin1(text));
}

// A fixed date, so stored dates compare equal whatever day the tests run.
const QDate Today(2026, 6, 15);

// Fields not given stay empty. Status, totals and counts keep OrderHeader's defaults.
OrderHeader header(const QString& id, const QString& name = {}, const QString& reference = {},
                   const QString& note1 = {}, const QString& note2 = {}) {
    OrderHeader h;
    h.orderid = id;
    h.orderdate = Today;
    h.name = name;
    h.reference = reference;
    h.note1 = note1;
    h.note2 = note2;
    return h;
}

// A selected vendor ABC whose file the test fills itself.
struct VendorFile {
    TempProgram prog;
    VendorFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.session().vendconn; }
    QString text(const QString& sql, const QString& arg) {
        return db().scalar(sql, arg).toString();
    }
    QString headerStatus(const QString& id) {
        return text("SELECT status FROM orderhead WHERE orderid = ?", id);
    }
    // The lines' statuses in line order, e.g. "LLC".
    QString lineStatuses(const QString& id) {
        // group_concat over an inner ordered query joins the statuses in line order, e.g. lines L,
        // C, L give "LCL".
        return text("SELECT group_concat(status, '') FROM "
                    "(SELECT status FROM orderline WHERE orderid = ? ORDER BY line)",
                    id);
    }
};

} // namespace

class OrderStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Set before every case, so any locale-dependent text sees the same locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // nextorder gives the vendor code followed by the vendor table's counter and raises the
    // counter on each call. ABC1000000, ABC1000001 and ABC1000002 leave nextord at 1000003, even
    // though the second number was never saved and the first was cancelled.
    void numbersAreNeverReused() {
        VendorFile vendor;
        Database& db = vendor.db();
        const QString first = orderstore::nextorder(db, "ABC");
        QCOMPARE(first, QString("ABC1000000"));
        orderstore::saveheader(db, orderstore::HeaderSave::New, header(first));
        orderstore::cancelOrder(db, first);
        // A number taken for an order that is never saved is gone too.
        QCOMPARE(orderstore::nextorder(db, "ABC"), QString("ABC1000001"));
        QCOMPARE(orderstore::nextorder(db, "ABC"), QString("ABC1000002"));
        QCOMPARE(db.scalar("SELECT nextord FROM vendor").toInt(), 1000003);
        QCOMPARE(vendor.headerStatus(first), QString("C"));
    }

    // A new header starts with status L, a zero total and no reprints, and an empty name is stored
    // as SQL null. Leaving an L order that has no lines turns it to E with a total of 0.00.
    void newOrderLeftWithoutLinesIsEntered() {
        VendorFile vendor;
        Database& db = vendor.db();
        const QString id = orderstore::nextorder(db, "ABC");
        orderstore::saveheader(db, orderstore::HeaderSave::New, header(id));
        const std::optional<OrderHeader> fresh = orderstore::readheader(db, id);
        QVERIFY(fresh);
        QCOMPARE(fresh->status, QChar('L'));
        QCOMPARE(fresh->orderdate, Today);
        QCOMPARE(fresh->totalval, m("0.00"));
        QCOMPARE(fresh->reprintcount, 0);
        QVERIFY(db.scalar("SELECT name FROM orderhead").isNull());

        QCOMPARE(orderstore::leaveorder(db, id, Money(), Today), QChar('E'));
        QCOMPARE(orderstore::getorderstatus(db, id), QChar('E'));
        QCOMPARE(orderTotal(db, id), m("0.00"));
        // Leaving it again changes nothing.
        QCOMPARE(orderstore::leaveorder(db, id, m("9.00"), Today), QChar('E'));
        QCOMPARE(orderTotal(db, id), m("0.00"));
    }

    // Quotes and SQL text in name, reference and note1 come back unchanged, and note2 stays empty.
    // The total 12.345 is stored rounded to 12.35, the status stays L and no lines are made.
    void headerUpdateKeepsQuotesAsData() {
        VendorFile vendor;
        Database& db = vendor.db();
        orderstore::saveheader(db, orderstore::HeaderSave::New, header("ABC1000000"));
        OrderHeader h =
            header("ABC1000000", "O'Brien", "Ref \"A\"'; DROP TABLE items", "it's urgent");
        h.totalval = m("12.345");
        orderstore::saveheader(db, orderstore::HeaderSave::Update, h);
        const OrderHeader stored = *orderstore::readheader(db, "ABC1000000");
        QCOMPARE(stored.name, h.name);
        QCOMPARE(stored.reference, h.reference);
        QCOMPARE(stored.note1, h.note1);
        QCOMPARE(stored.note2, QString());
        QCOMPARE(stored.totalval, m("12.35"));
        QCOMPARE(stored.status, QChar('L'));
        QCOMPARE(db.scalar("SELECT count(*) FROM orderline").toInt(), 0);
    }

    // Only leaving L for E takes the screen total of 7.50, cancelling sets 0.00 and every other
    // move keeps 20.00. Printing sets printdate, and S to R sets recvdate.
    void statusTransitions_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("printdate");
        QTest::addColumn<bool>("recvdate");
        // The order holds lines L, C, L; the screen total passed is 7.50.
        QTest::newRow("leave L to E stores the screen total") << "L"
                                                              << "E"
                                                              << "7.50" << false << false;
        QTest::newRow("reopen E to L") << "E"
                                       << "L"
                                       << "20.00" << false << false;
        QTest::newRow("print L") << "L"
                                 << "P"
                                 << "20.00" << true << false;
        QTest::newRow("print E") << "E"
                                 << "P"
                                 << "20.00" << true << false;
        QTest::newRow("export P") << "P"
                                  << "X"
                                  << "20.00" << false << false;
        QTest::newRow("receive X") << "X"
                                   << "S"
                                   << "20.00" << false << false;
        QTest::newRow("received S") << "S"
                                    << "R"
                                    << "20.00" << false << true;
        QTest::newRow("cancel L") << "L"
                                  << "C"
                                  << "0.00" << false << false;
        QTest::newRow("cancel P") << "P"
                                  << "C"
                                  << "0.00" << false << false;
        QTest::newRow("cancel X") << "X"
                                  << "C"
                                  << "0.00" << false << false;
    }
    void statusTransitions() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, total);
        QFETCH(bool, printdate);
        QFETCH(bool, recvdate);
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", from, "20.00");
        addLine(db, "ABC1000000", 1, "A1", 2, "5.00", from);
        addLine(db, "ABC1000000", 2, "B2", 4, "2.50", "C");
        // The lines come to 2×5.00 + 4×2.50 + 5×2.00 = 30.00, the cancelled line included, against
        // a header total of 20.00.
        addLine(db, "ABC1000000", 3, "D4", 5, "2.00", from);

        orderstore::setstatus(db, "ABC1000000", to.at(0), Today, m("7.50"));

        const OrderHeader h = *orderstore::readheader(db, "ABC1000000");
        QCOMPARE(h.status, to.at(0));
        QCOMPARE(h.totalval, *Money::parse(total));
        QCOMPARE(h.printdate, printdate ? Today : QDate());
        QCOMPARE(h.recvdate, recvdate ? Today : QDate());
        // None of these moves sets a reprint date.
        QVERIFY(!h.reprintdate.isValid());
        QCOMPARE(vendor.lineStatuses("ABC1000000"), to + "C" + to);
        // Line values stay, even on cancellation; only R fills the received quantities.
        QCOMPARE(sumOfLines(db, "ABC1000000"), m("30.00"));
        QCOMPARE(db.scalar("SELECT group_concat(recvqty, ',') FROM "
                           "(SELECT recvqty FROM orderline ORDER BY line)")
                     .toString(),
                 QString(to == "R" ? "2,0,5" : "0,0,0"));
    }

    // For each status other than L, leaveorder returns that status and changes neither the header,
    // the lines nor the stored total, whatever screen total is passed.
    void leavingOnlyTouchesLiveOrders_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("E") << "E";
        QTest::newRow("P") << "P";
        QTest::newRow("X") << "X";
        QTest::newRow("S") << "S";
        QTest::newRow("C") << "C";
    }
    void leavingOnlyTouchesLiveOrders() {
        QFETCH(QString, status);
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", status, "10.00");
        addLine(db, "ABC1000000", 1, "A1", 2, "5.00", status);
        QCOMPARE(orderstore::leaveorder(db, "ABC1000000", m("99.00"), Today), status.at(0));
        QCOMPARE(vendor.headerStatus("ABC1000000"), status);
        QCOMPARE(vendor.lineStatuses("ABC1000000"), status);
        QCOMPARE(orderTotal(db, "ABC1000000"), m("10.00"));
    }
};

QUORVEX_TEST(OrderStoreTest)
#include "tst_store.moc"
