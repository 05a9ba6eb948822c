/*
 * Drives the order entry window through a Desk and checks both what its boxes, grid and header
 * total show and what ends up in the orderline table. Every test function builds its own Desk and
 * usually starts an order with startedOrder. It then feeds input through scan, quantity, scanLine,
 * key clicks or double clicks, and compares texts, colours, focus and read-only flags. The
 * expected colours mark box state: yellow for the box awaiting input, green for a filled and
 * locked box, white for a live grid row and red for a zero-quantity one. The helpers below read
 * the same database the window writes, so each total on screen is checked against the stored one.
 */
#include "orderwindow.h"
#include "testrunner.h"

using namespace orderwindow;

namespace {

// Expected base colours of entry boxes and grid rows, compared exactly with the palette.
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);

// Reads the Base role, the background a QLineEdit fills, which is where the state colours are
// expected.
QColor colour(QLineEdit* box) {
    return box->palette().color(QPalette::Base);
}

// Counts stored lines rather than grid rows, so a test can tell a line shown from a line written.
int lineCount(Desk& d, const QString& id = "ABC1000000") {
    return d.db().scalar("SELECT count(*) FROM orderline WHERE orderid = ?", id).toInt();
}

// Total computed from the stored lines, so a header text that drifts from the database is caught.
Money total(Desk& d, const QString& id = "ABC1000000") {
    return orderrows::orderTotal(d.db(), id);
}

} // namespace

class OrderEntryTest : public QObject {
    Q_OBJECT

private slots:
    void scannedCodeIsReducedByTheRules() {
        Desk d;
        // A barcode rule for codes starting 99 drops 2 leading and 1 trailing characters: 99ab12x
        // loses 99 and x, leaving ab12, which the code box shows upper-cased as AB12.
        d.db().exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) "
                    "VALUES ('99', 2, 1, 'A')");
        W* w = startedOrder(d);
        scan(w, "99ab12x");
        // Boxes in the order code, description, quantity, price, pack; the quantity box already
        // holds 4 before anything is typed.
        QCOMPARE(itemTexts(w), QString("AB12|Widget|4|2.50|6"));
        QVERIFY(w->item(W::Code)->isReadOnly());
        QCOMPARE(colour(w->item(W::Code)), Green);
        QVERIFY(!w->item(W::Qty)->isReadOnly());
        QCOMPARE(colour(w->item(W::Qty)), Yellow);
        QCOMPARE(w->focusWidget(), w->item(W::Qty));

        // 3 at 2.50 gives the 7.50 checked both in the header and as 750 stored cents.
        quantity(w, "3");
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "3", "2.50", "6"}));
        QCOMPARE(rowColour(w, 1), White);
        QCOMPARE(w->header(W::Total)->text(), QString("7.50"));
        QCOMPARE(total(d), Money::fromCents(750));
        QCOMPARE(d.text("SELECT code FROM orderline WHERE orderid = ?", "ABC1000000"),
                 QString("AB12"));
        // Back to the code, the boxes empty.
        QCOMPARE(itemTexts(w), QString("||||"));
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        QVERIFY(!w->item(W::Code)->isReadOnly());
        QVERIFY(w->item(W::Qty)->isReadOnly());
    }

    void sameItemTwiceMakesOneLine() {
        Desk d;
        W* w = startedOrder(d);
        scanLine(w, "AB12", "3");
        // Tab takes the quantity as Enter does.
        scan(w, "AB12");
        retype(w->item(W::Qty), "2");
        QTest::keyClick(w->item(W::Qty), Qt::Key_Tab);
        // The second AB12 is added to the existing line rather than inserted: 3 + 2 = 5, and 5 at
        // 2.50 is 12.50.
        QCOMPARE(lineCount(d), 1);
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "5", "2.50", "6"}));
        QCOMPARE(w->header(W::Total)->text(), QString("12.50"));
        QCOMPARE(total(d), Money::fromCents(1250));
    }

    void tickedScansAddTheirLinesAtOnce() {
        Desk d;
        W* w = d.open("NEWORDER");
        QCheckBox* tick = w->scanAddsBox();
        QCOMPARE(tick->objectName(), QString("chkscanadds"));
        QVERIFY(!tick->isChecked());
        // Clicking at x 8, vertically centred, lands on the check indicator rather than relying on
        // the widget's centre.
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        click(w->startButton());
        // With the tick on, a scan adds the shown quantity of 4 at once: two scans make 8 at 2.50,
        // the 20.00 below, and the code box stays the one awaiting input.
        scan(w, "ab12");
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "4", "2.50", "6"}));
        QCOMPARE(itemTexts(w), QString("||||"));
        QCOMPARE(colour(w->item(W::Code)), Yellow);
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        scan(w, "AB12");
        QCOMPARE(w->header(W::Total)->text(), QString("20.00"));

        // Unticked again, the quantity is asked for; the window remembers either way.
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        // The setting is written as the tick changes, before the window exits.
        QVERIFY(!QSettings("Quorvex", "Quorvex").value("Settings/ScanAddsAtOnce").toBool());
        scan(w, "X1");
        QCOMPARE(w->focusWidget(), w->item(W::Qty));
        // X1 waits for a quantity, so AB12's line is still the only one stored.
        QCOMPARE(lineCount(d), 1);
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        QVERIFY(QSettings("Quorvex", "Quorvex").value("Settings/ScanAddsAtOnce").toBool());
        click(w->button(W::Exit));
        // A newly opened window reads the stored setting back.
        QVERIFY(d.open("NEWORDER")->scanAddsBox()->isChecked());
    }

    void pickedLineChangesOrGoesAndComesBack() {
        Desk d;
        W* w = startedOrder(d);
        scanLine(w, "AB12", "3");
        scanLine(w, "X1", "1");
        // 3 AB12 at 2.50 is 7.50, plus 1 X1 at 10.00.
        QCOMPARE(w->header(W::Total)->text(), QString("17.50"));

        doubleClickLine(w, 1);
        QCOMPARE(itemTexts(w), QString("AB12|Widget|3|2.50|6"));
        QCOMPARE(w->focusWidget(), w->item(W::Qty));
        quantity(w, "0");
        QCOMPARE(rowColour(w, 1), Red);
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "0", "2.50", "6"}));
        QCOMPARE(orderrows::lineValue(d.db(), "ABC1000000", 1), Money());
        QCOMPARE(w->header(W::Total)->text(), QString("10.00"));
        QCOMPARE(d.lineStatuses("ABC1000000"), QString("CL"));

        // Scanned again it is live once more, from the quantity scanned.
        scanLine(w, "AB12", "2");
        QCOMPARE(rowColour(w, 1), White);
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "2", "2.50", "6"}));
        // 2 at 2.50 is 5.00, plus X1's 10.00.
        QCOMPARE(w->header(W::Total)->text(), QString("15.00"));
        QCOMPARE(d.lineStatuses("ABC1000000"), QString("LL"));

        // A picked line given another quantity takes it instead of adding it.
        doubleClickLine(w, 2);
        quantity(w, "4");
        QCOMPARE(row(w, 2), QStringList({"X1", "Gadget", "4", "10.00", "1"}));
        // 4 replaces X1's 1: 4 at 10.00 plus AB12's 5.00 is 45.00, still over two lines.
        QCOMPARE(total(d), Money::fromCents(4500));
        QCOMPARE(lineCount(d), 2);

        // An empty row only puts the focus where the entry stands.
        doubleClickLine(w, 5);
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        QCOMPARE(itemTexts(w), QString("||||"));
    }

    void largePriceIsShownWholeAndOrderedExactly() {
        Desk d;
        addItem(d.db(), "BIG1", "Press", "123456.78", 1, 2);
        W* w = startedOrder(d);
        scan(w, "BIG1");
        // The price is shown with group separators; 2 at 123,456.78 is 246,913.56, held exactly as
        // 24691356 cents.
        QCOMPARE(w->item(W::Price)->text(), QString("123,456.78"));
        quantity(w, "2");
        QCOMPARE(row(w, 1)[3], QString("123,456.78"));
        QCOMPARE(w->header(W::Total)->text(), QString("246,913.56"));
        QCOMPARE(total(d), Money::fromCents(24691356));
        // The boxes take typed values at their own widths again.
        QCOMPARE(w->item(W::Price)->maxLength(), 8);
    }

    void refusedWriteIsReportedAndCanBeTriedAgain() {
        Desk d;
        W* w = startedOrder(d);
        // The trigger makes every insert into orderline abort with this message, which the window
        // must report inside its database error text.
        d.db().exec("CREATE TRIGGER full BEFORE INSERT ON orderline "
                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        scanLine(w, "AB12", "3");
        QCOMPARE(d.shown(), QStringList{"Database Error|A database could not be read or written, "
                                        "so this has not been done (database or disk is full)"});
        // Nothing is stored and the entry is kept with focus on quantity, so pressing Enter there
        // alone retries once the trigger is dropped.
        QCOMPARE(lineCount(d), 0);
        QCOMPARE(total(d), Money());
        QCOMPARE(itemTexts(w), QString("AB12|Widget|3|2.50|6"));
        QCOMPARE(w->focusWidget(), w->item(W::Qty));

        d.db().exec("DROP TRIGGER full");
        enter(w->item(W::Qty));
        QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "3", "2.50", "6"}));
        QCOMPARE(total(d), Money::fromCents(750));
    }

    // Only digit strings are taken; zero is accepted and makes a line, while fractions, exponents,
    // signs, letters and empty input are refused.
    void quantitiesAreWholeNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("fraction") << "2.5" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("whole") << "12" << true;
    }
    void quantitiesAreWholeNumbers() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        Desk d;
        W* w = startedOrder(d);
        scan(w, "X1");
        quantity(w, typed);
        QCOMPARE(d.shown(), QStringList());
        QCOMPARE(lineCount(d), taken ? 1 : 0);
        if (taken) {
            QCOMPARE(row(w, 1)[2], typed);
            // X1 costs 10.00, so typed 12 gives 12000 cents.
            QCOMPARE(total(d), Money::fromCents(typed.toInt() * 1000));
        } else {
            // A refused quantity stays in its box with the focus, and no message is shown.
            QCOMPARE(w->item(W::Qty)->text(), typed);
            QCOMPARE(w->focusWidget(), w->item(W::Qty));
        }
    }

    void codesThatNameNoItem_data() {
        QTest::addColumn<bool>("saveUnknown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("focus");
        // Columns: whether unknown codes may be saved, the code scanned, the messages expected,
        // the five boxes joined by |, and the focused widget's object name.
        QTest::newRow("not saving") << false << "zzz9" << QStringList() << "||||"
                                    << "txtitem(0)";
        QTest::newRow("empty code") << true << "" << QStringList() << "||||"
                                    << "txtitem(0)";
        // A hyphen is reported, and the code stays upper-cased in its box with the focus there.
        QTest::newRow("illegal characters")
            << true << "ab-1" << QStringList{"Data Error|The item code contains illegal characters"}
            << "AB-1||||"
            << "txtitem(0)";
        // With saving on, an unknown code is kept and the focus moves to the next box so the item
        // can be described.
        QTest::newRow("unknown item") << true << "zzz9" << QStringList() << "ZZZ9||||"
                                      << "txtitem(1)";
    }
    void codesThatNameNoItem() {
        QFETCH(bool, saveUnknown);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, boxes);
        QFETCH(QString, focus);
        Desk d;
        W* w = startedOrder(d, saveUnknown);
        scan(w, typed);
        QCOMPARE(d.shown(), messages);
        QCOMPARE(itemTexts(w), boxes);
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(lineCount(d), 0);
    }

    void unknownItemIsCheckedSavedAndOrdered() {
        Desk d;
        W* w = startedOrder(d, true);
        scan(w, "new1");
        QCOMPARE(w->info()->text(),
                 QString("Please enter a description, price and pack quantity for this unknown "
                         "item"));
        // Only description, price and pack open for an unknown item; code and quantity stay locked
        // and green.
        for (int i = 0; i < 5; ++i) {
            const bool open = i == W::Descr || i == W::Price || i == W::Pack;
            QCOMPARE(w->item(i)->isReadOnly(), !open);
            QCOMPARE(colour(w->item(i)), open ? Yellow : Green);
        }
        QLineEdit* pack = w->item(W::Pack);
        // Enter in the pack box checks the three fields, one failure at a time.
        enter(pack);
        QCOMPARE(w->focusWidget(), w->item(W::Descr));
        QTest::keyClicks(w->item(W::Descr), "Bracket 'L'");
        enter(w->item(W::Descr));
        QCOMPARE(w->focusWidget(), w->item(W::Price));
        QTest::keyClicks(w->item(W::Price), "1.2.3");
        enter(w->item(W::Price));
        // Enter in pack checks description, then price, then pack, stopping at the first failure
        // and moving the focus there: here 1.2.3 fails the price.
        enter(pack);
        QCOMPARE(w->focusWidget(), w->item(W::Price));
        w->item(W::Price)->clear();
        retype(pack, "x");
        enter(pack);
        QCOMPARE(w->focusWidget(), pack);
        // An empty price passes as 0.00, so the failure falls to the pack text x.
        QCOMPARE(w->item(W::Price)->text(), QString("0.00"));
        retype(pack, "");
        // An empty pack is taken and the item is saved; three messages were shown in all, one per
        // failure, none for this last Enter.
        enter(pack);
        QCOMPARE(d.shown(),
                 QStringList({"Invalid description|You have not entered a description for this "
                              "item, please enter an item description",
                              "Invalid price|You have not entered a valid price for this item, "
                              "please enter an valid price",
                              "Invalid pack quantity|You have not entered a valid pack quantity "
                              "for this item, please enter an valid pack quantity"}));
        QCOMPARE(d.prog.messages().shown().first().icon, MsgIcon::Exclamation);

        // Saved with the defaults, and the quantity is asked for next.
        const std::optional<Item> saved = itemstore::Read(d.db(), "NEW1");
        QVERIFY(saved);
        QCOMPARE(saved->descr, QString("Bracket 'L'"));
        QCOMPARE(saved->price, Money());
        QCOMPARE(saved->packqty, 1);
        QCOMPARE(saved->defqty, 1);
        QCOMPARE(saved->priceexp, QDate(2010, 12, 31));
        QCOMPARE(w->info()->text(), QString());
        QCOMPARE(w->focusWidget(), w->item(W::Qty));
        // Once saved, the entry goes on as for a known item: quantity awaited, pack locked green.
        QCOMPARE(colour(w->item(W::Qty)), Yellow);
        QCOMPARE(colour(pack), Green);
        quantity(w, "3");
        QCOMPARE(row(w, 1), QStringList({"NEW1", "Bracket 'L'", "3", "0.00", "1"}));
    }

    void findItemByDescription() {
        Desk d;
        W* w = startedOrder(d);
        // The handler is set up before the click that opens the find list and drives that list
        // once it shows.
        whenFindListShows([](frmfind* find) {
            QCOMPARE(find->findChild<QLabel*>("lbltable")->text(),
                     QString("Type item description to find"));
            // Three items are offered; typing bob and Return picks Q7.
            QCOMPARE(find->model()->rowCount(), 3);
            QTest::keyClicks(find->findBox(), "bob");
            QTest::keyClick(find->findBox(), Qt::Key_Return);
        });
        click(w->findItemButton());
        QCOMPARE(itemTexts(w), QString("Q7|Bob's \"best\" nails|2|0.99|100"));
        QCOMPARE(w->focusWidget(), w->item(W::Qty));
        // After the choice the session's find result is empty, and the menu mask and panel text
        // are checked as they stand during entry.
        QCOMPARE(d.s().findResult, QString());
        QCOMPARE(menuMask(d.s()), QString("010000000000011000"));
        QCOMPARE(drive::panelText(d.s()), QString("Acme Supplies"));

        // A description gone by the time it is chosen: said so, the entry left as it was.
        Database& db = d.db();
        // The item is deleted from inside the dialog, after the list was filled but before Return,
        // so the chosen description no longer matches.
        whenFindListShows([&db](frmfind* find) {
            db.exec("DELETE FROM items WHERE code = 'X1'");
            QTest::keyClicks(find->findBox(), "gad");
            QTest::keyClick(find->findBox(), Qt::Key_Return);
        });
        click(w->findItemButton());
        QCOMPARE(d.shown(), QStringList{"Item Description Error|Item description not found."});
        // Unlike the validation messages earlier, this one carries the critical icon.
        QCOMPARE(d.prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(itemTexts(w), QString("Q7|Bob's \"best\" nails|2|0.99|100"));

        // Cancelled: back to the code box, nothing said.
        quantity(w, "2");
        whenFindListShows([](frmfind* find) { find->reject(); });
        click(w->findItemButton());
        // Still only the earlier message: a cancel shows nothing.
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        QCOMPARE(row(w, 1), QStringList({"Q7", "Bob's \"best\" nails", "2", "0.99", "100"}));
    }

    void thousandthLineIsRefused() {
        Desk d;
        {
            // 999 lines go in one transaction; 999 at 2.50 is the 2497.50 header total.
            Transaction tx(d.db());
            orderrows::addOrder(d.db(), "ABC1000000", "L", "2497.50");
            for (int line = 1; line <= 999; ++line)
                orderrows::addLine(d.db(), "ABC1000000", line, "AB12", 1, "2.50");
            tx.commit();
        }
        W* w = d.open("LIVEORDER");
        QCOMPARE(row(w, 999)[0], QString("AB12"));
        // Scrolled to the end, the last line in view.
        const QRect last = w->grid()->visualRect(w->grid()->model()->index(998, 0));
        QVERIFY(w->grid()->viewport()->rect().contains(last));
        scanLine(w, "X1", "1");
        QCOMPARE(d.shown(),
                 QStringList{"Order Full|This order already has 999 lines, the most one order can "
                             "hold. The item has not been added; please start a new order for "
                             "it."});
        QCOMPARE(lineCount(d), 999);
        QCOMPARE(total(d), Money::fromCents(249750));
        QCOMPARE(itemTexts(w), QString("||||"));
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        // Lines already there still change.
        scanLine(w, "AB12", "1");
        QCOMPARE(row(w, 1)[2], QString("2"));
    }

    // Each row opens a window in a mode and order status where the item boxes are hidden; select
    // says whether the Select navigation button is pressed first.
    void doubleClickWithTheItemBoxesHiddenDoesNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("select");
        QTest::newRow("printed order shown") << "LOADORDER"
                                             << "P" << true;
        QTest::newRow("browsing the load list") << "LOADORDER"
                                                << "E" << false;
        QTest::newRow("browsing the receive list") << "RCVORDER"
                                                   << "S" << false;
    }
    void doubleClickWithTheItemBoxesHiddenDoesNothing() {
        QFETCH(QString, mode);
        QFETCH(QString, status);
        QFETCH(bool, select);
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", status, "12.50");
        orderrows::addLine(d.db(), "ABC1000001", 1, "AB12", 5, "2.50", status);
        W* w = d.open(mode);
        if (select)
            click(w->navButton(W::Select));
        doubleClickLine(w, 1);
        QCOMPARE(itemTexts(w), QString("||||"));
        // Neither a line to change nor one to receive.
        QVERIFY(!w->receivedBox()->isEnabled());
        // Header and line statuses both stay as seeded.
        QCOMPARE(d.headerStatus("ABC1000001") + d.lineStatuses("ABC1000001"), status + status);
        QCOMPARE(d.shown(), QStringList());
    }
};

// Registers the test class with the runner; the moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QUORVEX_TEST(OrderEntryTest)
#include "tst_frmorderentry.moc"
