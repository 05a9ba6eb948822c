/*
 * Tests the vendor selection window, through which the session switches to, changes or closes its
 * current vendor. Selection opens that vendor's own database into the session, sets the code,
 * name, status panel and menu mask, and closes the window. Opening the vendor also zeroes expired
 * item prices and reprices orders, which is also tested directly through itemstore. Unreadable or
 * missing vendor files must leave the session with no vendor and the file untouched. Most slots go
 * through the vendorselection helpers prepare, open and selectEntry, which share the same
 * TempProgram session.
 */
#include "damage.h"
#include "frmswvend.h"
#include "itemstore.h"
#include "orderrows.h"
#include "testrunner.h"
#include "vendortest.h"

#include <QDir>
#include <QLabel>

using namespace vendortest;
using namespace vendorselection;

namespace {
// Indexes for the window's button(): Select and Exit.
enum { Select, Exit };
}

class SwitchVendorTest : public QObject {
    Q_OBJECT

private slots:
    void listWithNoVendorSelected() {
        TempProgram prog;
        prepare(prog);
        frmswvend* w = open(prog);
        QCOMPARE(w->windowTitle(), QString("Please Select a Vendor"));
        QCOMPARE(entries(w->list()),
                 QStringList({"AAA - Alpha Supplies", "BBB - Beta - Trade Ltd"}));
        // With no vendor in use the list opens with nothing chosen.
        QCOMPARE(w->list()->currentIndex(), -1);
        QCOMPARE(w->findChild<QLabel*>("lblinfo")->text(),
                 QString("Please select a vendor to use"));
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().maintmask));
        QCOMPARE(prog.session().openwindows, qint16(1));
    }

    void selectingAVendor() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(s.vendorCode, QString("BBB"));
        // Taken whole, " - " and all.
        QCOMPARE(s.vendorName, QString("Beta - Trade Ltd"));
        // Selecting opens the vendor's own file, named from its code plus "vendor.mdb".
        QVERIFY(s.vendconn.isOpen());
        QCOMPARE(QFileInfo(s.vendconn.path()).fileName(), QString("BBBvendor.mdb"));
        QCOMPARE(panelText(s), QString("Beta - Trade Ltd"));
        // The menu mask switches to vendmask and the window closes, bringing openwindows to 0.
        QCOMPARE(driven(menuMask(s)), driven(s.vendmask));
        QCOMPARE(s.openwindows, qint16(0));

        // Now the list offers to close it, and does not offer it again.
        frmswvend* w = open(prog);
        QCOMPARE(entries(w->list()),
                 QStringList({"Close Vendor - Beta - Trade Ltd", "AAA - Alpha Supplies"}));
        QCOMPARE(w->findChild<QLabel*>("lblinfo")->text(),
                 QString("Please select a vendor to switch to, or close the current vendor"));
        // Switching straight from BBB to AAA needs no close first; the session then points at
        // AAA's file and name.
        QVERIFY(choose(w->list(), "AAA - Alpha Supplies"));
        click(w->button(Select));
        QCOMPARE(s.vendorCode, QString("AAA"));
        QCOMPARE(QFileInfo(s.vendconn.path()).fileName(), QString("AAAvendor.mdb"));
        QCOMPARE(panelText(s), QString("Alpha Supplies"));
    }

    void enterOnAChosenVendorSelectsIt() {
        TempProgram prog;
        prepare(prog);
        frmswvend* w = open(prog);
        // The list has the focus from the start; with nothing chosen Enter does nothing.
        QTRY_VERIFY(w->list()->hasFocus());
        QTest::keyClick(w->list(), Qt::Key_Return);
        QVERIFY(w->isVisible());
        QVERIFY(choose(w->list(), "AAA - Alpha Supplies"));
        QTest::keyClick(w->list(), Qt::Key_Return);
        QCOMPARE(prog.session().vendorCode, QString("AAA"));
        QCOMPARE(prog.session().openwindows, qint16(0));
    }

    void closingTheVendor() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        selectEntry(prog, "AAA - Alpha Supplies");
        // The "Close Vendor" entry carries the current vendor's name after " - " and clears code,
        // name and connection.
        selectEntry(prog, "Close Vendor - Alpha Supplies");
        QVERIFY(s.vendorCode.isEmpty());
        QVERIFY(s.vendorName.isEmpty());
        QVERIFY(!s.vendconn.isOpen());
        QCOMPARE(driven(menuMask(s)), driven(s.novendmask));
        QCOMPARE(panelText(s), QString("No Vendor Selected"));
    }

    void choosingNothingOrExitChangesNothing_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("select with nothing chosen") << int(Select);
        QTest::newRow("exit") << int(Exit);
    }
    // Select with nothing chosen behaves like Exit: the window closes, no message is shown, and
    // the vendor chosen earlier stays open.
    void choosingNothingOrExitChangesNothing() {
        QFETCH(int, button);
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        selectEntry(prog, "AAA - Alpha Supplies");
        frmswvend* w = open(prog);
        click(w->button(button));
        QCOMPARE(s.vendorCode, QString("AAA"));
        QVERIFY(s.vendconn.isOpen());
        QCOMPARE(driven(menuMask(s)), driven(s.vendmask));
        QCOMPARE(s.openwindows, qint16(0));
        QVERIFY(prog.messages().texts().isEmpty());
    }

    void noActiveVendors() {
        TempProgram prog;
        // The system and organisation are set up but no vendor is added, so the window refuses to
        // open.
        prog.openSystem();
        prog.storeOrganisation();
        QVERIFY(!open(prog));
        QCOMPARE(prog.messages().texts(), QStringList{"There are no active vendors to select"});
        QCOMPARE(prog.messages().shown().first().title, QString("No Active Vendors"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().novendmask));
    }

    // Seeds AAA's file directly before selection: two prices that expired before the session's
    // day, one that expires on that day, and LATER with no expiry set.
    void expiredPricesAreZeroedAndOrdersRepriced() {
        TempProgram prog;
        prepare(prog);
        Database db;
        files::openVendorDb(db, prog.dir(), "AAAvendor.mdb");
        orderrows::addItem(db, "OLD1", "4.00");
        orderrows::addItem(db, "OLD2", "2.50");
        orderrows::addItem(db, "TODAY", "3.00");
        orderrows::addItem(db, "LATER", "1.00");
        db.exec("UPDATE items SET priceexp = '2026-06-14' WHERE code = 'OLD1'");
        db.exec("UPDATE items SET priceexp = '2025-01-01' WHERE code = 'OLD2'");
        db.exec("UPDATE items SET priceexp = '2026-06-15' WHERE code = 'TODAY'");
        // One order for 2 of OLD1 at 4.00, with its total stored as 8.00, so zeroing OLD1 must
        // bring it to 0.00.
        orderrows::addOrder(db, "AAA1000000", "E", "8.00");
        orderrows::addLine(db, "AAA1000000", 1, "OLD1", 2, "4.00");
        db.close();

        selectEntry(prog, "AAA - Alpha Supplies");
        // The count is 2 (OLD1 and OLD2), since an item expiring on the session's day is not yet
        // expired; one order was repriced.
        QCOMPARE(prog.messages().texts(),
                 QStringList({"There are 2 items with expired prices, the item prices will be "
                              "set to 0.00",
                              "1 order value has been updated"}));
        QCOMPARE(prog.messages().shown().first().title, QString("Incorrect Item Prices"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Information);
        Database& v = prog.session().vendconn;
        for (const char* code : {"OLD1", "OLD2"}) {
            // Zeroed items get the fixed past expiry date rather than keeping their own.
            QCOMPARE(orderrows::itemPrice(v, code), Money());
            QCOMPARE(v.scalar("SELECT priceexp FROM items WHERE code = ?", code).toString(),
                     QString("2020-03-11"));
        }
        QCOMPARE(orderrows::itemPrice(v, "TODAY"), Money::parse("3.00").value());
        QCOMPARE(v.scalar("SELECT priceexp FROM items WHERE code = 'TODAY'").toString(),
                 QString("2026-06-15"));
        // The order total is recomputed from the zeroed price: 2 × 0.00 = 0.00.
        QCOMPARE(orderrows::orderTotal(v, "AAA1000000"), Money());

        // Zeroed prices keep their past date, so the next selection counts them again.
        prog.messages().clear();
        // On reselection the two zeroed items are counted again, but no order message appears
        // because their totals are already 0.00.
        selectEntry(prog, "Close Vendor - Alpha Supplies");
        selectEntry(prog, "AAA - Alpha Supplies");
        QCOMPARE(prog.messages().texts(),
                 QStringList{"There are 2 items with expired prices, the item prices will be set "
                             "to 0.00"});
    }

    // Items zeroed earlier are counted again but not written again; any other expired item is.
    void zeroingRewritesOnlyWhatIsNotZeroedYet() {
        TempProgram prog;
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        Database& db = prog.session().vendconn;
        // Each row sets price and expiry so as to test one rule: already zeroed, zero price with
        // another date, a price on the fixed date, an older date, a day before today, and today.
        const struct {
            const char* code;
            const char* price;
            const char* expiry;
        } items[] = {{"ZEROED", "0.00", "2020-03-11"},    {"ZEROPRICE", "0.00", "2025-01-01"},
                     {"FIXEDDATE", "1.50", "2020-03-11"}, {"OLDER", "2.00", "2019-01-01"},
                     {"YESTERDAY", "4.00", "2026-06-14"}, {"TODAY", "3.00", "2026-06-15"}};
        for (const auto& item : items) {
            orderrows::addItem(db, item.code, item.price);
            db.exec("UPDATE items SET priceexp = ? WHERE code = ?", QString(item.expiry),
                    QString(item.code));
        }
        // A clock set back before the fixed date finds only what expired before it.
        const QDate setBack(2019, 6, 1);
        // Against the set-back day only OLDER has expired, so one item is counted and rewritten,
        // while FIXEDDATE keeps 1.50.
        QCOMPARE(itemstore::CountExpiredPrices(db, setBack), 1);
        QCOMPARE(itemstore::ZeroExpiredPrices(db, setBack), 1);
        QCOMPARE(orderrows::itemPrice(db, "FIXEDDATE"), Money::parse("1.50").value());
        // Counted against the session's day, all items but TODAY have expired: 5. Only ZEROPRICE,
        // FIXEDDATE and YESTERDAY are rewritten (3), since ZEROED and the OLDER row already hold
        // 0.00 on the fixed date.
        QCOMPARE(itemstore::CountExpiredPrices(db, prog.session().today()), 5);
        QCOMPARE(itemstore::ZeroExpiredPrices(db, prog.session().today()), 3);
        for (const auto& item : items) {
            const bool today = QByteArray(item.code) == "TODAY";
            QCOMPARE(orderrows::itemPrice(db, item.code),
                     today ? Money::parse("3.00").value() : Money());
            QCOMPARE(db.scalar("SELECT priceexp FROM items WHERE code = ?", QString(item.code))
                         .toString(),
                     QString(today ? "2026-06-15" : "2020-03-11"));
        }
        // A second pass still counts 5 but writes none, as every expired item is now zero on the
        // fixed date.
        QCOMPARE(itemstore::CountExpiredPrices(db, prog.session().today()), 5);
        QCOMPARE(itemstore::ZeroExpiredPrices(db, prog.session().today()), 0);
    }

    void unusableVendorIsNotSelected_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        // %2 is filled per row while %1 is left as a literal, so the path can be filled in later
        // by text.arg.
        const QString unread =
            "The vendor database %1 could not be read (%2), so no vendor has been selected.";
        QTest::newRow("missing file")
            << "missing"
            << "The vendor database %1 is missing, so no vendor has been selected.";
        QTest::newRow("not a database")
            << "garbage" << unread.arg("%1", "the password is wrong or it is not a database");
        QTest::newRow("no vendor details")
            << "empty"
            << "The vendor database %1 holds no vendor details, so no vendor has been "
               "selected.";
        QTest::newRow("zero bytes") << "zero bytes" << unread.arg("%1", "the file is empty");
        QTest::newRow("truncated") << "truncated" << unread.arg("%1", "the file is damaged");
        QTest::newRow("damaged page") << "damaged page" << unread.arg("%1", "the file is damaged");
        QTest::newRow("plain SQLite")
            << "plain SQLite" << unread.arg("%1", "the password is wrong or it is not a database");
        QTest::newRow("no tables") << "no tables" << unread.arg("%1", "the file is damaged");
    }
    void unusableVendorIsNotSelected() {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        const QString path = prog.path("BADvendor.mdb");
        // Damage kinds need a real file to hurt, so the vendor is built and used first; the other
        // cases ("missing", "garbage", "empty") get only a system row, with no file or one made
        // below.
        if (damage::kinds().contains(damage)) {
            // A vendor in use for a while, with items and an order, before its file was hurt.
            prog.addVendor("BAD", "Broken Ltd", false);
            {
                Database db;
                files::openVendorDb(db, prog.dir(), "BADvendor.mdb");
                // Forty items and an order give the file enough pages for page-level damage kinds
                // to hit real data.
                for (int i = 0; i < 40; ++i)
                    orderrows::addItem(db, QString("W%1").arg(i), "1.50", "Widget");
                orderrows::addOrder(db, "BAD1000000", "E", "0.00");
            }
            // Damage is applied after the Database goes out of scope, so it hits the closed file
            // on disk.
            damage::apply(path, damage, files::VendorPassword);
        } else {
            addVendorRow(s, "BAD", "Broken Ltd");
        }
        if (damage == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' replace the file, so it exists but is no database at all.
            f.write(QByteArray(4096, 'x'));
        } else if (damage == "empty") {
            // A freshly created vendor database exists and opens but holds no vendor details.
            files::CreateVendorDb(prog.dir(), "BAD");
        }
        // Snapshot before selecting, so the later comparison proves the failed selection wrote
        // nothing to the file.
        const QByteArray before = damage::bytes(path);
        // AAA is opened first, so the test also checks that a failed switch leaves no vendor open
        // at all rather than keeping AAA.
        selectEntry(prog, "AAA - Alpha Supplies");
        selectEntry(prog, "BAD - Broken Ltd");
        // The message names the file with native separators, and its icon is Critical.
        QCOMPARE(prog.messages().texts(), QStringList{text.arg(QDir::toNativeSeparators(path))});
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Critical);
        QVERIFY(s.vendorCode.isEmpty());
        QVERIFY(s.vendorName.isEmpty());
        QVERIFY(!s.vendconn.isOpen());
        QCOMPARE(driven(menuMask(s)), driven(s.novendmask));
        QCOMPARE(panelText(s), QString("No Vendor Selected"));
        // Only "missing" has no file on disk; every other case keeps its file.
        QCOMPARE(QFile::exists(path), damage != "missing");
        QCOMPARE(damage::bytes(path), before);
    }
};

QUORVEX_TEST(SwitchVendorTest)
#include "tst_swvend.moc"
