/*
 * Tests line editing through orderlines (addline, nextline, loadlines and parseQuantity) and item
 * lookup through orderitems. The fixture is vendor ABC with three items and a live order whose two
 * lines total 20.00. addline returns a LineChange holding the change kind, the line row and the
 * new order total. Tests compare that returned copy with what the database holds. The lookup tests
 * add a barcode rule with barcodestore::Add, load the rules, and check how a scanned code is
 * reduced before the item is searched for.
 */
#include "orderitems.h"
#include "orderlines.h"
#include "orderrows.h"
#include "orderstore.h"
#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

using namespace orderrows;
using Kind = orderlines::LineChange::Kind;

namespace {

// Builds a Money from a literal; the parse result is dereferenced directly, so callers pass only
// well-formed amounts.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

const QDate Today(2026, 6, 15);
// The fixture's order, edited by every test.
const QString Order = QStringLiteral("ABC1000000");

// Vendor ABC with items A1 at 5.00, B2 at 2.50, C3 at 1.25 and a live order holding A1 x 2 and
// B2 x 4 (total 20.00).
struct OrderFile {
    ProgramFolder prog;
    // The items are added before the order, and both lines carry their item's price: 2 x 5.00 + 4
    // x 2.50 = 20.00.
    OrderFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        addItem(db(), "A1", "5.00", "Widget");
        addItem(db(), "B2", "2.50", "Bolt");
        addItem(db(), "C3", "1.25", "Cog");
        addOrder(db(), Order, "L", "20.00");
        addLine(db(), Order, 1, "A1", 2, "5.00");
        addLine(db(), Order, 2, "B2", 4, "2.50");
    }
    Database& db() { return prog.vendconn(); }
    // Counts rows across the whole orderline table, not just one order's lines.
    int lineCount() { return db().scalar("SELECT count(*) FROM orderline").toInt(); }
};

} // namespace

class OrderLinesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // A new code gets the next line number, 3; for example C3 at 3 x 1.25 = 3.75 raises the total
    // from 20.00 to 23.75.
    void lineCases_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("storedQty");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("total");
        QTest::newRow("new line") << "C3" << 3 << "1.25" << false << int(Kind::Added) << 3 << 3
                                  << "3.75"
                                  << "L"
                                  << "23.75";
        // The price is taken at the penny before multiplying: 1.245 becomes 1.25, and 2 x 1.25 =
        // 2.50 rather than 2.49.
        QTest::newRow("new line at the penny the box shows")
            << "C3" << 2 << "1.245" << false << int(Kind::Added) << 3 << 2 << "2.50"
            << "L"
            << "22.50";
        // A new line with quantity 0 is still written, as a live line worth 0.00.
        QTest::newRow("new line with quantity 0")
            << "C3" << 0 << "1.25" << false << int(Kind::Added) << 3 << 0 << "0.00"
            << "L"
            << "20.00";
        // The line keeps its own price whatever the item costs now.
        QTest::newRow("same item again")
            << "A1" << 3 << "9.99" << false << int(Kind::Increased) << 1 << 5 << "25.00"
            << "L"
            << "35.00";
        // A picked line has its quantity replaced rather than added to: 1 x 5.00 = 5.00, plus B2's
        // 10.00, gives 15.00.
        QTest::newRow("picked, new quantity")
            << "A1" << 1 << "5.00" << true << int(Kind::Changed) << 1 << 1 << "5.00"
            << "L"
            << "15.00";
        // Setting a picked line to 0 reports Removed and cancels the line, leaving only A1's
        // 10.00.
        QTest::newRow("picked, quantity 0")
            << "B2" << 0 << "2.50" << true << int(Kind::Removed) << 2 << 0 << "0.00"
            << "C"
            << "10.00";
    }
    void lineCases() {
        QFETCH(QString, code);
        QFETCH(int, qty);
        QFETCH(QString, price);
        QFETCH(bool, picked);
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(int, storedQty);
        QFETCH(QString, value);
        QFETCH(QString, status);
        QFETCH(QString, total);
        OrderFile order;
        Database& db = order.db();

        // picked marks an existing line chosen for editing, so qty replaces the stored quantity;
        // otherwise a known code adds to its line.
        const orderlines::LineChange change =
            orderlines::addline(db, Order, code, qty, *Money::parse(price), picked, Today);

        QCOMPARE(int(change.kind), kind);
        QCOMPARE(change.line.line, line);
        QCOMPARE(change.line.code, code);
        QCOMPARE(change.line.qty, storedQty);
        QCOMPARE(change.line.lineval, *Money::parse(value));
        QCOMPARE(change.line.status, status.at(0));
        QCOMPARE(change.total, *Money::parse(total));
        // What came back is what is stored, header included.
        QCOMPARE(lineValue(db, Order, line), *Money::parse(value));
        QCOMPARE(db.scalar("SELECT qty FROM orderline WHERE line = ?", line).toInt(), storedQty);
        QCOMPARE(db.scalar("SELECT status FROM orderline WHERE line = ?", line).toString(), status);
        QCOMPARE(orderTotal(db, Order), *Money::parse(total));
    }

    // A new line takes its description, pack quantity and price from the call and the item. Its
    // row gets the order id, Today as linedate, recvqty 0, and a set recvdate rather than an empty
    // one.
    void newLineIsWrittenWhole() {
        OrderFile order;
        Database& db = order.db();
        const orderlines::LineChange change =
            orderlines::addline(db, Order, "C3", 4, m("1.25"), false, Today);
        QCOMPARE(change.line.descr, QString("Cog"));
        QCOMPARE(change.line.packqty, 1);
        QCOMPARE(change.line.price, m("1.25"));
        Statement row =
            db.query("SELECT orderid, linedate, recvqty, recvdate, price FROM orderline "
                     "WHERE line = 3");
        QVERIFY(row.next());
        QCOMPARE(row.text(0), Order);
        QCOMPARE(row.date(1), Today);
        QCOMPARE(row.toInt(2), 0);
        QCOMPARE(row.date(3), QDate(1980, 7, 4));
        QCOMPARE(row.money(4), m("1.25"));
    }

    void removedLineComesBackWhenScannedAgain() {
        OrderFile order;
        Database& db = order.db();
        orderlines::addline(db, Order, "A1", 0, m("5.00"), true, Today);
        QCOMPARE(orderTotal(db, Order), m("10.00"));
        const orderlines::LineChange again =
            orderlines::addline(db, Order, "A1", 3, m("5.00"), false, Today);
        QCOMPARE(again.kind, Kind::Increased);
        QCOMPARE(again.line.line, 1);
        QCOMPARE(again.line.qty, 3);
        QCOMPARE(again.line.status, QChar('L'));
        QCOMPARE(again.total, m("25.00"));
        QCOMPARE(order.lineCount(), 2);
    }

    void thousandthLineIsRefused() {
        OrderFile order;
        Database& db = order.db();
        {
            // The 997 filler lines go in under one transaction, so they are committed once.
            Transaction tx(db);
            for (int line = 3; line <= 999; ++line)
                addLine(db, Order, line, QString("Z%1").arg(line), 1, "0.00");
            tx.commit();
        }
        const orderlines::LineChange full =
            orderlines::addline(db, Order, "C3", 1, m("1.25"), false, Today);
        QCOMPARE(full.kind, Kind::OrderFull);
        QCOMPARE(order.lineCount(), 999);
        QCOMPARE(orderTotal(db, Order), m("20.00"));
        // Lines already on the order still change.
        const orderlines::LineChange more =
            orderlines::addline(db, Order, "A1", 1, m("5.00"), false, Today);
        // A1 goes from 2 to 3 at 5.00 = 15.00; the filler lines are worth 0.00, so the total
        // becomes 25.00.
        QCOMPARE(more.kind, Kind::Increased);
        QCOMPARE(more.total, m("25.00"));
    }

    // nextline is one past the highest line number, and 1 for an order with no lines.
    void numberingFollowsTheLastLine() {
        OrderFile order;
        Database& db = order.db();
        QCOMPARE(orderlines::nextline(db, Order), 3);
        QCOMPARE(orderlines::nextline(db, "ABC1000001"), 1);
        // A removed line keeps its number.
        orderlines::addline(db, Order, "B2", 0, m("2.50"), true, Today);
        QCOMPARE(orderlines::addline(db, Order, "C3", 1, m("1.25"), false, Today).line.line, 3);
        QCOMPARE(orderlines::nextline(db, Order), 4);
    }

    // Only plain digits from 0 to 99999 are accepted; everything else yields an empty optional.
    void parseQuantity_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("qty"); // -1: refused
        QTest::newRow("whole") << "12" << 12;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("largest the box takes") << "99999" << 99999;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("exponent") << "1e3" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("too large") << "100000" << -1;
    }
    void parseQuantity() {
        QFETCH(QString, text);
        QFETCH(int, qty);
        QCOMPARE(orderlines::parseQuantity(text).value_or(-1), qty);
    }

    void loadlinesShowsItemsAndOutstanding() {
        OrderFile order;
        Database& db = order.db();
        addLine(db, Order, 4, "GONE", 3, "1.00");
        addLine(db, Order, 3, "C3", 6, "1.25", "C");
        db.exec("UPDATE orderline SET recvqty = 1 WHERE line = 1");
        db.exec("UPDATE items SET packqty = 12 WHERE code = 'B2'");

        const std::vector<LineRow> lines = orderlines::loadlines(db, Order);
        QCOMPARE(lines.size(), size_t(4));
        QCOMPARE(lines[0].line, 1);
        QCOMPARE(lines[0].descr, QString("Widget"));
        QCOMPARE(lines[0].qty, 2);
        QCOMPARE(lines[1].packqty, 12);
        QCOMPARE(lines[1].price, m("2.50"));
        QCOMPARE(lines[2].line, 3);
        QCOMPARE(lines[2].status, QChar('C'));
        QCOMPARE(lines[3].code, QString("GONE"));
        QCOMPARE(lines[3].descr, QString("No Item Found!"));
        QCOMPARE(lines[3].packqty, 1);
        QCOMPARE(orderlines::loadlines(db, Order, true)[0].qty, 1);
        QCOMPARE(orderlines::nextline(db, Order), 5);
    }

    // The scan 99AB12X is reduced to AB12 by the loaded rule; scanning it twice adds to one line,
    // so 2 + 2 = 4, and the total is 20.00 + 4 x 4.00 = 36.00.
    void scannedCodeIsReducedByTheRules() {
        OrderFile order;
        Database& db = order.db();
        addItem(db, "AB12", "4.00", "Bracket");
        barcodestore::Add(db, "99", 2, 1);
        const BarcodeRules rules = loadbarcoderules(db);

        for (int scan = 1; scan <= 2; ++scan) {
            const orderitems::ItemLookup found = orderitems::lookupitem(db, rules, "99AB12X");
            QCOMPARE(found.code, QString("AB12"));
            QVERIFY(found.item);
            QCOMPARE(found.item->descr, QString("Bracket"));
            orderlines::addline(db, Order, found.code, 2, found.item->price, false, Today);
        }
        const std::vector<LineRow> lines = orderlines::loadlines(db, Order);
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines[2].code, QString("AB12"));
        QCOMPARE(lines[2].qty, 4);
        QCOMPARE(orderTotal(db, Order), m("36.00"));
    }

    // A code with no matching rule is returned as typed; a matching scan is returned reduced even
    // when no item is found; and quote characters are kept as part of the code.
    void lookupOfUnknownCodes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no rule applies") << "ZZ9"
                                         << "ZZ9";
        QTest::newRow("reduced, still unknown") << "99ZZ9X"
                                                << "ZZ9";
        QTest::newRow("a quote is data") << "A1' OR '1'='1"
                                         << "A1' OR '1'='1";
    }
    void lookupOfUnknownCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        OrderFile order;
        Database& db = order.db();
        barcodestore::Add(db, "99", 2, 1);
        const orderitems::ItemLookup found =
            orderitems::lookupitem(db, loadbarcoderules(db), typed);
        QCOMPARE(found.code, shown);
        QVERIFY(!found.item);
    }

    // With the items table empty, the same scan that is reduced in the other lookup tests comes
    // back exactly as typed.
    void emptyCatalogueLeavesTheCodeAsTyped() {
        OrderFile order;
        Database& db = order.db();
        db.exec("DELETE FROM items");
        barcodestore::Add(db, "99", 2, 1);
        const orderitems::ItemLookup found =
            orderitems::lookupitem(db, loadbarcoderules(db), "99AB12X");
        QCOMPARE(found.code, QString("99AB12X"));
        QVERIFY(!found.item);
    }

    // A default Money is stored as 0.00 with pack quantity 1 and a set price expiry. Lookup by
    // description matches only the whole text, and a second save of an existing code returns
    // nothing and leaves the stored item as it was.
    void unknownItemIsSavedWithDefaults() {
        OrderFile order;
        Database& db = order.db();
        const std::optional<Item> saved =
            orderitems::saveunknown(db, "NEW1", "Bob's \"best\" nails", Money(), 1);
        QVERIFY(saved);
        const Item stored = *itemstore::Read(db, "NEW1");
        QCOMPARE(stored.descr, QString("Bob's \"best\" nails"));
        QCOMPARE(stored.price, m("0.00"));
        QCOMPARE(stored.packqty, 1);
        QCOMPARE(stored.defqty, 1);
        QCOMPARE(stored.priceexp, QDate(2010, 12, 31));
        // Found by its description, quotes and all; a second save of the code changes nothing.
        QCOMPARE(orderitems::findByDescription(db, "Bob's \"best\" nails")->code, QString("NEW1"));
        QVERIFY(!orderitems::findByDescription(db, "Bob's"));
        QVERIFY(!orderitems::saveunknown(db, "NEW1", "Other", m("3.00"), 5));
        QCOMPARE(itemstore::Read(db, "NEW1")->descr, QString("Bob's \"best\" nails"));
    }
};

QUORVEX_TEST(OrderLinesTest)
#include "tst_store_lines.moc"
