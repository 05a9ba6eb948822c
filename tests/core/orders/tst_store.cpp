/*
 * Tests orderstore and orderlines on a single vendor ABC database. The parts covered are order
 * numbering, saving and reading headers, the status changes made by setstatus, leaveorder,
 * markPrinted, cancelOrder and the receiving calls, the keysets opened for each OrderList, and the
 * journal settings of the connections. Each slot builds its own VendorFile, seeds rows with the
 * orderrows helpers, and then reads the results back through the store or with direct SQL. init
 * fixes the default locale before every slot.
 */
#include "importwriter.h"
#include "orderlines.h"
#include "orderrows.h"
#include "orderstore.h"
#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

using namespace orderrows;

namespace {

// Builds a Money from a literal; the parse result is dereferenced directly, so callers pass only
// well-formed amounts.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A fixed day, so the date columns written by the store can be compared exactly.
const QDate Today(2026, 6, 15);

// Fills only the id, Today as the order date and the text fields; the status and money fields are
// left as OrderHeader's defaults.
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
    ProgramFolder prog;
    VendorFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.vendconn(); }
    // Runs a one-parameter scalar query with the argument bound and returns the value as text.
    QString text(const QString& sql, const QString& arg) {
        return db().scalar(sql, arg).toString();
    }
    QString headerStatus(const QString& id) {
        return text("SELECT status FROM orderhead WHERE orderid = ?", id);
    }
    // The lines' statuses in line order, e.g. "LLC".
    QString lineStatuses(const QString& id) { return orderrows::lineStatuses(db(), id); }
};

} // namespace

class OrderStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before each test slot, so text the store formats or parses does not vary with
    // the locale of the machine running the tests.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // nextorder joins the vendor code to a counter that starts at 1000000; the vendor row's
    // nextord holds the next number, so three calls leave it at 1000003.
    void numbersAreNeverReused() {
        VendorFile vendor;
        Database& db = vendor.db();
        const QString first = orderstore::nextorder(db, "ABC");
        QCOMPARE(first, QString("ABC1000000"));
        orderstore::saveheader(db, orderstore::HeaderSave::New, header(first));
        // Cancelling keeps the header with status C, so its number stays taken.
        orderstore::cancelOrder(db, first);
        // A number taken for an order that is never saved is gone too.
        QCOMPARE(orderstore::nextorder(db, "ABC"), QString("ABC1000001"));
        QCOMPARE(orderstore::nextorder(db, "ABC"), QString("ABC1000002"));
        QCOMPARE(db.scalar("SELECT nextord FROM vendor").toInt(), 1000003);
        QCOMPARE(vendor.headerStatus(first), QString("C"));
    }

    // Existing orders ABC1000000 and ABC1000001 are skipped whatever their status, and nextord
    // moves past the number handed out.
    void numbersInUseAreSteppedOver() {
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", "R", "0.00");
        addOrder(db, "ABC1000001", "E", "0.00");
        QCOMPARE(orderstore::nextorder(db, "ABC"), QString("ABC1000002"));
        QCOMPARE(db.scalar("SELECT nextord FROM vendor").toInt(), 1000003);
    }

    // A newly saved header starts in status L with a 0.00 total and no reprints; leaveorder turns
    // it into E and returns the new status.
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
        // An empty name is stored as NULL rather than as empty text.
        QVERIFY(db.scalar("SELECT name FROM orderhead").isNull());

        // A default Money passed as the screen total is stored as 0.00.
        QCOMPARE(orderstore::leaveorder(db, id, Money(), Today), QChar('E'));
        QCOMPARE(orderstore::getorderstatus(db, id), QChar('E'));
        QCOMPARE(orderTotal(db, id), m("0.00"));
        // Leaving it again changes nothing.
        QCOMPARE(orderstore::leaveorder(db, id, m("9.00"), Today), QChar('E'));
        QCOMPARE(orderTotal(db, id), m("0.00"));
    }

    // Quotes and SQL text in the header fields must come back verbatim, which means the values go
    // in as data.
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
        // 12.345 is stored at two decimals and read back as 12.35.
        QCOMPARE(stored.totalval, m("12.35"));
        QCOMPARE(stored.status, QChar('L'));
        QCOMPARE(db.scalar("SELECT count(*) FROM orderline").toInt(), 0);
    }

    // The seeded statuses by order suffix are X0 L1 E2 P3 S4 R5 C6 E7 X8. ToLoad leaves out R and
    // C and sorts E2 E7 L1 P3 S4 X0 X8. ToPrint keeps only E and P, ToExport only P and X, and
    // ToReceive only S and X.
    void selectionLists_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("orders");
        // By status letter, and within a letter in the order the orders were made.
        QTest::newRow("ALL") << int(OrderList::ToLoad)
                             << QStringList{"ABC1000002", "ABC1000007", "ABC1000001", "ABC1000003",
                                            "ABC1000004", "ABC1000000", "ABC1000008"};
        QTest::newRow("EP") << int(OrderList::ToPrint)
                            << QStringList{"ABC1000002", "ABC1000007", "ABC1000003"};
        QTest::newRow("PX") << int(OrderList::ToExport)
                            << QStringList{"ABC1000003", "ABC1000000", "ABC1000008"};
        QTest::newRow("XS") << int(OrderList::ToReceive)
                            << QStringList{"ABC1000004", "ABC1000000", "ABC1000008"};
    }
    void selectionLists() {
        QFETCH(int, list);
        QFETCH(QStringList, orders);
        VendorFile vendor;
        Database& db = vendor.db();
        // The index becomes the order's last digit and its total is that digit plus .50, so the
        // loop can tell which row it read.
        const QStringList statuses = {"X", "L", "E", "P", "S", "R", "C", "E", "X"};
        for (int i = 0; i < statuses.size(); ++i)
            addOrder(db, QString("ABC100000%1").arg(i), statuses[i], QString("%1.50").arg(i));

        Keyset keys;
        orderstore::openSelection(keys, db, OrderList(list));
        QStringList seen;
        // The loop stops after count() keys; for each key, current() runs HeaderRowSql for that
        // order and yields its one row.
        for (keys.first(); seen.size() < keys.count(); keys.next()) {
            Statement row = keys.current(orderstore::HeaderRowSql);
            QVERIFY(row.next());
            const OrderHeader h = orderstore::headerFromRow(row);
            // ABC1000003, for example, must carry 3.50, which proves the row belongs to the key.
            QCOMPARE(h.totalval, *Money::parse(h.orderid.right(1) + ".50"));
            seen << h.orderid;
        }
        QCOMPARE(seen, orders);
    }

    void recoveryTakesTheFirstLiveOrder() {
        VendorFile vendor;
        Database& db = vendor.db();
        // Returns nothing while no order exists.
        QVERIFY(!orderstore::firstLiveOrder(db));
        addOrder(db, "ABC1000000", "E", "0.00");
        addOrder(db, "ABC1000001", "L", "0.00");
        addOrder(db, "ABC1000002", "L", "0.00");
        // The E order is passed over, and the earlier of the two L orders is returned.
        QCOMPARE(orderstore::firstLiveOrder(db).value_or(""), QString("ABC1000001"));
    }

    // Cancelling sets the header and every line to C and zeroes the header total, but line values
    // stay: 2 x 5.00 = 10.00. A cancelled order no longer appears in the ToLoad selection.
    void cancellingKeepsLineValues() {
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", "P", "10.00");
        addLine(db, "ABC1000000", 1, "A1", 2, "5.00", "P");
        addLine(db, "ABC1000000", 2, "B2", 0, "2.50", "C");
        orderstore::cancelOrder(db, "ABC1000000");
        QCOMPARE(vendor.headerStatus("ABC1000000"), QString("C"));
        QCOMPARE(vendor.lineStatuses("ABC1000000"), QString("CC"));
        QCOMPARE(orderTotal(db, "ABC1000000"), m("0.00"));
        QCOMPARE(lineValue(db, "ABC1000000", 1), m("10.00"));
        Keyset keys;
        orderstore::openSelection(keys, db, OrderList::ToLoad);
        QVERIFY(keys.isEmpty());
    }

    // The first print moves E to P and sets printdate only; a later print moves printdate and
    // reprintdate to the new day and adds one to reprintcount.
    void reprintsAreCounted() {
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", "E", "10.00");
        addLine(db, "ABC1000000", 1, "A1", 2, "5.00", "E");
        addLine(db, "ABC1000000", 2, "B2", 0, "2.50", "C");
        orderstore::markPrinted(db, "ABC1000000", Today);
        OrderHeader h = *orderstore::readheader(db, "ABC1000000");
        QCOMPARE(h.status, QChar('P'));
        QCOMPARE(h.printdate, Today);
        QCOMPARE(h.reprintcount, 0);
        QVERIFY(!h.reprintdate.isValid());
        // The cancelled line keeps C while the live line follows the header to P.
        QCOMPARE(vendor.lineStatuses("ABC1000000"), QString("PC"));

        const QDate later = Today.addDays(3);
        orderstore::markPrinted(db, "ABC1000000", later);
        h = *orderstore::readheader(db, "ABC1000000");
        QCOMPARE(h.printdate, later);
        QCOMPARE(h.reprintdate, later);
        QCOMPARE(h.reprintcount, 1);
    }

    // startReceiving turns the X order and its live lines into S. ordered counts only those lines:
    // 5 + 3 = 8, leaving out the cancelled line's 4.
    void receivingBooksUpToWhatIsOutstanding() {
        VendorFile vendor;
        Database& db = vendor.db();
        addOrder(db, "ABC1000000", "X", "16.00");
        addLine(db, "ABC1000000", 1, "A1", 5, "2.00", "X");
        addLine(db, "ABC1000000", 2, "B2", 3, "2.00", "X");
        addLine(db, "ABC1000000", 3, "A1", 4, "2.00", "C");

        orderlines::startReceiving(db, "ABC1000000", Today);
        QCOMPARE(vendor.headerStatus("ABC1000000"), QString("S"));
        QCOMPARE(vendor.lineStatuses("ABC1000000"), QString("SSC"));
        QCOMPARE(orderlines::receiptTotals(db, "ABC1000000").ordered, 8);

        // A quantity above the 5 outstanding on A1 is refused, as are zero and negative
        // quantities.
        QVERIFY(!orderlines::receiveLine(db, "ABC1000000", "A1", 6, Today));
        QVERIFY(!orderlines::receiveLine(db, "ABC1000000", "A1", 0, Today));
        QVERIFY(!orderlines::receiveLine(db, "ABC1000000", "A1", -1, Today));
        std::optional<LineRow> line = orderlines::receiveLine(db, "ABC1000000", "A1", 3, Today);
        QVERIFY(line);
        QCOMPARE(line->line, 1);
        // The returned qty is what remains outstanding: 5 ordered minus 3 received.
        QCOMPARE(line->qty, 2);
        QCOMPARE(line->status, QChar('S'));
        // The receive date is stored as ISO date text.
        QCOMPARE(db.scalar("SELECT recvdate FROM orderline WHERE line = 1").toString(),
                 QString("2026-06-15"));

        // A later visit keeps what was booked and leaves the lines as they are.
        orderlines::startReceiving(db, "ABC1000000", Today);
        QCOMPARE(vendor.lineStatuses("ABC1000000"), QString("SSC"));
        line = orderlines::receiveLine(db, "ABC1000000", "A1", 2, Today);
        // Booking the last 2 leaves 0 outstanding and moves the line to R.
        QCOMPARE(line->qty, 0);
        QCOMPARE(line->status, QChar('R'));
        const orderlines::ReceiptTotals totals = orderlines::receiptTotals(db, "ABC1000000");
        // Five have been received out of 8 ordered; B2 has had none yet.
        QCOMPARE(totals.received, 5);
        QVERIFY(!totals.complete());

        // closeReceived moves the header and the remaining S lines to R and stamps recvdate;
        // complete() then holds even though B2 had nothing booked.
        orderlines::closeReceived(db, "ABC1000000", Today);
        QCOMPARE(vendor.headerStatus("ABC1000000"), QString("R"));
        QCOMPARE(vendor.lineStatuses("ABC1000000"), QString("RRC"));
        QVERIFY(orderlines::receiptTotals(db, "ABC1000000").complete());
        QCOMPARE(orderstore::readheader(db, "ABC1000000")->recvdate, Today);
    }

    void vendorConnectionCommitsDurably() {
        VendorFile vendor;
        if (vendor.db().onServer())
            QSKIP("the journal settings are the file engine's; the server's commits are tested "
                  "with the server");
        Database& db = vendor.db();
        const auto pragma = [&](const char* name) {
            return db.scalar(QStringLiteral("PRAGMA %1").arg(name)).toString();
        };
        QCOMPARE(pragma("journal_mode"), QString("wal"));
        QCOMPARE(pragma("synchronous"), QString("2"));
        {
            // Only the item import trades that for speed, and only while it runs.
            LargePageCache importing(db);
            QCOMPARE(pragma("synchronous"), QString("1"));
        }
        QCOMPARE(pragma("synchronous"), QString("2"));
        QCOMPARE(vendor.prog.sysconn().scalar("PRAGMA synchronous").toInt(), 2);
    }

    // The order's lines are 2 x 5.00, 4 x 2.50 and 5 x 2.00, giving 30.00 against a stored total
    // of 20.00. Only L to E stores the passed total and cancelling zeroes it; the other moves keep
    // 20.00. Printing stamps printdate and S to R stamps recvdate.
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
        addLine(db, "ABC1000000", 3, "D4", 5, "2.00", from);

        // Every row passes 7.50; most transitions ignore it.
        orderstore::setstatus(db, "ABC1000000", to.at(0), Today, m("7.50"));

        const OrderHeader h = *orderstore::readheader(db, "ABC1000000");
        QCOMPARE(h.status, to.at(0));
        QCOMPARE(h.totalval, *Money::parse(total));
        QCOMPARE(h.printdate, printdate ? Today : QDate());
        QCOMPARE(h.recvdate, recvdate ? Today : QDate());
        QVERIFY(!h.reprintdate.isValid());
        QCOMPARE(vendor.lineStatuses("ABC1000000"), to + "C" + to);
        // Line values stay, even on cancellation; only R fills the received quantities.
        QCOMPARE(sumOfLines(db, "ABC1000000"), m("30.00"));
        // On R each live line's recvqty becomes its ordered quantity (2 and 5), while the
        // cancelled line stays 0.
        QCOMPARE(orderrows::lineValues(db, "ABC1000000", "recvqty", ","),
                 QString(to == "R" ? "2,0,5" : "0,0,0"));
    }

    // leaveorder acts only on L, so every other status listed here must come back unchanged.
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
        // The current status is returned, and the header keeps 10.00 rather than the 99.00 passed.
        QCOMPARE(orderstore::leaveorder(db, "ABC1000000", m("99.00"), Today), status.at(0));
        QCOMPARE(vendor.headerStatus("ABC1000000"), status);
        QCOMPARE(vendor.lineStatuses("ABC1000000"), status);
        QCOMPARE(orderTotal(db, "ABC1000000"), m("10.00"));
    }
};

QUORVEX_TEST(OrderStoreTest)
#include "tst_store.moc"
