/*
 * Drives OrderDesk, the window-free logic of the vendor order window, through whole sessions and
 * checks what it shows, what it asks and what it writes to the vendor database. Counter builds a
 * fresh program folder with a fixed date, one vendor ABC and one item AB12, and hands the desk a
 * DeskPlace that routes its progress messages back into Counter::working. Each test calls desk
 * methods in the order a user would act, reads outcomes through the helpers entry, told, asked and
 * type, and checks stored rows through orderrows queries and Counter::field. Statuses are checked
 * both as the header letter and as one letter per line.
 */
#include "Databasemod.h"
#include "orderdesk.h"
#include "orderrows.h"
#include "programfolder.h"
#include "reportfiles.h"
#include "testrunner.h"

#include <QtTest>

namespace {

// Fixed date fed to the desk through DeskPlace::today, so print and receive dates written to rows
// can be compared as literal strings such as 2026-06-15.
const QDate Today(2026, 6, 15);
// Order number the desk is expected to assign to the first new order of vendor ABC; field and
// statuses query this order unless told otherwise.
const QString Id = "ABC1000000";

// A vendor ABC with a small catalogue and its own order form, and the organisation's details,
// in databases of their own; the desk is driven without any window.
struct Counter {
    // Declared first so it is constructed before sys and vend take references to its connections;
    // those references stay valid only as long as the Counter lives.
    ProgramFolder prog;
    Database& sys = prog.sysconn();
    Database& vend = prog.vendconn();
    QStringList working; // what the desk said it was doing, in order

    // The order matters: the default locale is set before anything is formatted, the system
    // database is opened before Sysset is written, and the vendor exists before its item row is
    // added.
    Counter() : prog(Today) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        prog.openSystem();
        // A null QString, bound for the optional address and contact columns.
        const QString none;
        sys.exec("INSERT INTO Sysset (location, department, add1, add2, add3, county, postcode, "
                 "contact, telephone, fax, email) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                 QString("Acme Ltd"), none, QString("1 High St"), none, none, QString("Kent"),
                 QString("CT1 1AA"), QString("Jo Bloggs"), none, none, QString("jo@acme.test"));
        prog.addVendor("ABC", "Acme Supplies");
        // Puts the order form report into the program folder; its returned path is not needed
        // here, unlike the browse form in place.
        reportfiles::ship(prog.dir(), "ordform.rpt");
        orderrows::addItem(vend, "AB12", "2.50", "Widget");
        // No WHERE clause, so every item row present now gets pack 6 and default quantity 4; at
        // this point that is only AB12, and items that tests add later keep their own values.
        vend.exec("UPDATE items SET packqty = 6, defqty = 4");
    }
    // Builds a fresh DeskPlace on each call. The working lambda captures this, so the Counter must
    // outlive any desk built from it.
    DeskPlace place() {
        DeskPlace p;
        p.sysconn = &sys;
        p.vendconn = &vend;
        p.data = DataPlace{prog.dir(), prog.server()};
        p.vendorCode = "ABC";
        p.vendorName = "Acme Supplies";
        p.desktopPath = prog.desktop();
        // Ships a second report, used for prints from the browser, and keeps its path.
        p.browseFormPath = reportfiles::ship(prog.dir(), "prtord.rpt");
        // The desk reads the date only through this callback, so every date it writes is Today.
        p.today = [] { return Today; };
        p.working = [this](const QString& text) { working << text; };
        return p;
    }
    // One value of the vendor file, of the order unless another key is given.
    QString field(const QString& sql, const QString& key = Id) {
        // Returns the first column of the first row as text; key is bound to a single placeholder,
        // so each query passed needs exactly one.
        return vend.scalar(sql, key).toString();
    }
    QString statuses() {
        // Header letter, a space, then the line letters, so "L " is a live order with no lines and
        // "P PP" a printed order with two printed lines.
        return orderrows::headerStatus(vend, Id) + " " + orderrows::lineStatuses(vend, Id);
    }
};

// Joins the entry box texts in EntryField order with '|'; an empty entry reads "||||", and AB12
// with its default quantity reads "AB12|Widget|4|2.50|6".
QString entry(const OrderDesk& desk) {
    QStringList texts;
    for (int i = 0; i < EntryFields; ++i)
        texts << desk.entryText(EntryField(i));
    return texts.join('|');
}

// One "title|text" string per notice, in the outcome's order; an outcome without notices gives an
// empty list.
QStringList told(const DeskOutcome& o) {
    QStringList out;
    for (const Notice& n : o.notices)
        out << n.title + "|" + n.text;
    return out;
}

// Empty string when the outcome asks nothing, so comparing with QString() checks that no question
// was raised.
QString asked(const DeskOutcome& o) {
    return o.question ? o.question->title + "|" + o.question->text : QString();
}

// Mimics typing into a box and pressing Enter there: the text is set first because enterItem acts
// on what the box holds.
DeskOutcome type(OrderDesk& desk, EntryField field, const QString& text) {
    desk.setEntryText(field, text);
    return desk.enterItem(field);
}

} // namespace

class OrderDeskTest : public QObject {
    Q_OBJECT

private slots:
    // Follows one order through its whole life: created, filled, printed, exported, received in
    // two parts and closed. Each step relies on the rows left by the ones before, so the calls
    // cannot be reordered.
    void wholeOrderFromNewToReceived() {
        Counter c;
        OrderDesk desk(c.place());

        // New: a number at once, the header open.
        desk.setMode(OrderMode::NewOrder);
        DeskOutcome o = desk.activate();
        QCOMPARE(desk.screen(), OrderScreen::HeaderEntry);
        QCOMPARE(desk.headerText(HeaderField::OrderNumber), Id);
        QCOMPARE(desk.headerText(HeaderField::Status), QString("L - Live"));
        QCOMPARE(desk.headerText(HeaderField::Total), QString("0.00"));
        QCOMPARE(desk.instruction(), QString("Enter new order details"));
        QCOMPARE(o.focus, DeskFocus::ContactName);
        QVERIFY(o.changed.testFlag(DeskChange::Screen) && o.changed.testFlag(DeskChange::Order));
        // Activation logs one progress message; print and export add theirs further down.
        QCOMPARE(c.working, QStringList{"Loading Barcode rules"});
        // A new order has its header row at once, with status L and no lines.
        QCOMPARE(c.statuses(), QString("L "));

        desk.setHeaderText(HeaderField::ContactName, "Buyer");
        desk.setHeaderText(HeaderField::Reference, "R1");
        // The status is the desk's to show; the check after startOrder shows the typed text is
        // discarded.
        desk.setHeaderText(HeaderField::Status, "typed over"); // never the user's to type
        desk.setSaveUnknownItems(true);
        // startOrder stores the contact and reference on the header row before line entry opens.
        o = desk.startOrder();
        QCOMPARE(desk.screen(), OrderScreen::LineEntry);
        QCOMPARE(desk.step(), EntryStep::Code);
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(c.field("SELECT name || '|' || reference FROM orderhead WHERE orderid = ?"),
                 QString("Buyer|R1"));
        QCOMPARE(desk.headerText(HeaderField::Status), QString("L - Live"));

        // Lines: an item typed in lower case, then the same again.
        o = type(desk, EntryField::Code, "ab12");
        QCOMPARE(entry(desk), QString("AB12|Widget|4|2.50|6"));
        QCOMPARE(desk.step(), EntryStep::Quantity);
        QCOMPARE(o.focus, DeskFocus::QtySelected);
        QCOMPARE(o.changed, DeskChanges(DeskChange::Screen) | DeskChange::Entry);
        o = type(desk, EntryField::Qty, "3");
        QCOMPARE(o.shownLine, 1);
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(entry(desk), QString("||||"));
        QCOMPARE(desk.lines()->cellText(1, 1) + " " + desk.lines()->cellText(1, 3), "AB12 3");
        QVERIFY(o.changed.testFlag(DeskChange::Lines));
        // AB12 again adds to the existing line: 3 + 2 = 5 widgets at 2.50 makes 12.50, and the
        // line value is stored as 125000, in ten-thousandths.
        type(desk, EntryField::Code, "AB12");
        type(desk, EntryField::Qty, "2");
        QCOMPARE(desk.headerText(HeaderField::Total), QString("12.50"));
        QCOMPARE(c.field("SELECT qty || ' ' || lineval FROM orderline WHERE orderid = ?"),
                 QString("5 125000"));
        QCOMPARE(orderrows::orderTotal(c.vend, Id), Money::fromCents(1250));

        // An unknown item: refused with illegal characters, then entered on the spot.
        o = type(desk, EntryField::Code, "BAD!");
        QCOMPARE(told(o), QStringList{"Data Error|The item code contains illegal characters"});
        // Because saving unknown items was switched on earlier, a code with no item row opens the
        // Unknown step instead of being cleared.
        o = type(desk, EntryField::Code, "new1");
        QCOMPARE(desk.step(), EntryStep::Unknown);
        QCOMPARE(o.focus, DeskFocus::Descr);
        QCOMPARE(desk.instruction(),
                 QString("Please enter a description, price and pack quantity for this unknown "
                         "item"));
        // Enter on the pack box with no description is refused, and focus goes back to the
        // description.
        o = desk.enterItem(EntryField::Pack);
        QCOMPARE(told(o), QStringList{"Invalid description|You have not entered a description "
                                      "for this item, please enter an item description"});
        QCOMPARE(o.focus, DeskFocus::Descr);
        QCOMPARE(type(desk, EntryField::Descr, "Gizmo").focus, DeskFocus::Price);
        QCOMPARE(type(desk, EntryField::Price, "1.5").focus, DeskFocus::Pack);
        o = desk.enterItem(EntryField::Pack);
        QCOMPARE(o.notices.size(), size_t(0));
        // Price 1.5 is shown as 1.50 and the blank pack becomes 1; the new item row stores price
        // 15000, pack and default quantity 1 and a fixed price expiry, while the quantity box
        // stays empty.
        QCOMPARE(entry(desk), QString("NEW1|Gizmo||1.50|1"));
        QCOMPARE(desk.step(), EntryStep::Quantity);
        QCOMPARE(desk.instruction(), QString());
        QCOMPARE(c.field("SELECT descr || ' ' || price || ' ' || packqty || ' ' || defqty || ' ' "
                         "|| priceexp FROM items WHERE code = ?",
                         "NEW1"),
                 QString("Gizmo 15000 1 1 2010-12-31"));
        // 4 at 1.50 adds 6.00 to the 12.50 already on the order, giving 18.50 and a second live
        // line.
        type(desk, EntryField::Qty, "4");
        QCOMPARE(desk.headerText(HeaderField::Total), QString("18.50"));
        QCOMPARE(c.statuses(), QString("L LL"));

        // Print, after the question; the form is filled and the order marked.
        o = desk.chooseMode(OrderMode::PrintOrder);
        QCOMPARE(asked(o), QString("Print order?|Are you sure you want to print this order?"));
        QCOMPARE(c.statuses(), QString("L LL"));
        // Yes prints: the report has at least one page, the header and both lines become P, and
        // the print date is Today.
        o = desk.answer(true);
        QVERIFY(o.report && o.report->pageCount() >= 1);
        QCOMPARE(told(o), QStringList());
        QCOMPARE(desk.screen(), OrderScreen::ShowingOrder);
        QCOMPARE(desk.headerText(HeaderField::Status), QString("P - PRINTED"));
        QCOMPARE(desk.instruction(), QString("Order Printed"));
        QCOMPARE(c.statuses(), QString("P PP"));
        QCOMPARE(c.field("SELECT printdate FROM orderhead WHERE orderid = ?"),
                 QString("2026-06-15"));

        // Export, after the question; the file is on the desktop.
        o = desk.chooseMode(OrderMode::ExpOrder);
        QCOMPARE(asked(o), QString("Export order?|Are you sure you want to export this order?"));
        o = desk.answer(true);
        QCOMPARE(told(o), QStringList{"Export Complete|The order ABC1000000 has been exported to "
                                      "the desktop sucessfully"});
        QCOMPARE(desk.instruction(), QString("Order exported"));
        QCOMPARE(desk.headerText(HeaderField::Status), QString("X - EXPORTED"));
        QCOMPARE(desk.screen(), OrderScreen::ShowingOrder);
        QCOMPARE(c.statuses(), QString("X XX"));
        QVERIFY(QFile::exists(QDir(c.prog.desktop()).filePath("ABC1000000.csv")));
        // One message per long action, in the order the actions ran.
        QCOMPARE(c.working,
                 QStringList({"Loading Barcode rules", "Printing Order", "Exporting Order"}));

        // Receive part: 3 of the 5 widgets.
        o = desk.chooseMode(OrderMode::RcvOrder);
        QCOMPARE(asked(o), QString("Receive Order|Are you sure you want to receive this order?"));
        o = desk.answer(true);
        QCOMPARE(desk.screen(), OrderScreen::Receiving);
        QCOMPARE(desk.step(), EntryStep::ReceiveWait);
        QCOMPARE(o.focus, DeskFocus::ReceiveAll);
        QCOMPARE(desk.headerText(HeaderField::Status), QString("S - PART RECEIVED"));
        QCOMPARE(c.statuses(), QString("S SS"));
        // Picking a line fills the entry boxes and proposes the ordered 5.
        o = desk.pickLine(1);
        QCOMPARE(entry(desk), QString("AB12|Widget|5|2.50|6"));
        QCOMPARE(desk.step(), EntryStep::ReceiveQuantity);
        QCOMPARE(o.focus, DeskFocus::Received);
        // 6 is more than the 5 outstanding: the box is cleared and nothing is booked, as recvqty 0
        // shows.
        desk.setReceivedText("6");
        o = desk.receiveTyped();
        QCOMPARE(desk.receivedText(), QString());
        QCOMPARE(c.field("SELECT recvqty FROM orderline WHERE orderid = ? AND line = 1"),
                 QString("0"));
        // 3 of 5 is booked: recvqty 3, the line dated Today and still S, and column 3 of the grid
        // now shows the 2 still to come.
        desk.setReceivedText("3");
        o = desk.receiveTyped();
        QCOMPARE(o.focus, DeskFocus::Grid);
        QCOMPARE(o.shownLine, 1);
        QCOMPARE(desk.lines()->cellText(1, 3), QString("2"));
        QCOMPARE(desk.step(), EntryStep::ReceiveWait);
        QCOMPARE(c.field("SELECT recvqty || ' ' || status || ' ' || recvdate FROM orderline "
                         "WHERE orderid = ? AND line = 1"),
                 QString("3 S 2026-06-15"));

        // Receive the rest: the order closes with the receipt that leaves nothing to come, and
        // the window once the user has read that it does.
        desk.pickLine(1);
        desk.setReceivedText("2");
        desk.receiveTyped();
        QCOMPARE(c.statuses(), QString("S RS"));
        desk.pickLine(2);
        // 4 of 4 Gizmos leaves nothing outstanding: the order and lines become R at once, but the
        // screen stays on Receiving until the notice is answered, which goesOn signals.
        desk.setReceivedText("4");
        o = desk.receiveTyped();
        QCOMPARE(told(o), QStringList{"Order Complete|All items have been received, the order "
                                      "will now close"});
        QVERIFY(o.goesOn);
        QCOMPARE(desk.screen(), OrderScreen::Receiving);
        QCOMPARE(c.statuses(), QString("R RR"));
        // Answering stamps the header's receive date and clears the desk to Idle, with no order
        // and no lines and focus on New Order.
        o = desk.answer(true);
        QCOMPARE(c.statuses(), QString("R RR"));
        QCOMPARE(c.field("SELECT recvdate FROM orderhead WHERE orderid = ?"),
                 QString("2026-06-15"));
        QCOMPARE(desk.screen(), OrderScreen::Idle);
        QCOMPARE(desk.order().orderid, QString());
        QCOMPARE(desk.lines()->lineNumbers(), std::vector<int>());
        QCOMPARE(o.focus, DeskFocus::NewOrder);
    }

    // With scan-adds-at-once set, a found code is added at its default quantity without stopping
    // at the quantity box.
    void scannedCodesAddTheirItemsAtOnce() {
        Counter c;
        orderrows::addItem(c.vend, "X1", "10.00", "Gadget");
        orderrows::addItem(c.vend, "ODD", "1.00", "Odd default");
        c.vend.exec("UPDATE items SET defqty = ? WHERE code = ?", 1, QString("X1"));
        // A negative default quantity, which the quantity box refuses.
        c.vend.exec("UPDATE items SET defqty = ? WHERE code = ?", -2, QString("ODD"));
        OrderDesk desk(c.place());
        desk.setScanAddsAtOnce(true);
        desk.setMode(OrderMode::NewOrder);
        desk.activate();
        desk.startOrder();

        // Each code adds its default quantity, and the code box waits for the next.
        DeskOutcome o = type(desk, EntryField::Code, "ab12");
        QCOMPARE(desk.step(), EntryStep::Code);
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(o.shownLine, 1);
        QCOMPARE(entry(desk), QString("||||"));
        type(desk, EntryField::Code, "X1");
        type(desk, EntryField::Code, "AB12");
        QCOMPARE(orderrows::lineValues(c.vend, Id, "line || ' ' || code || ' ' || qty", ","),
                 QString("1 AB12 8,2 X1 1"));
        QCOMPARE(desk.headerText(HeaderField::Total), QString("30.00"));
        QCOMPARE(orderrows::orderTotal(c.vend, Id), Money::fromCents(3000));

        // A code that finds nothing goes on as it would have: silently, or as an unknown item
        // whose quantity is asked for.
        o = type(desk, EntryField::Code, "NOPE");
        QCOMPARE(entry(desk), QString("||||"));
        QCOMPARE(o.focus, DeskFocus::Code);
        desk.setSaveUnknownItems(true);
        type(desk, EntryField::Code, "NEW1");
        QCOMPARE(desk.step(), EntryStep::Unknown);
        type(desk, EntryField::Descr, "Gizmo");
        // An unknown item stops at the quantity box, with focus on Qty rather than on a selected
        // quantity.
        o = desk.enterItem(EntryField::Pack);
        QCOMPARE(desk.step(), EntryStep::Quantity);
        QCOMPARE(o.focus, DeskFocus::Qty);
        // No price was typed for NEW1; the 21.00 total below shows that this line adds nothing.
        type(desk, EntryField::Qty, "2");

        // A default quantity the box would refuse is left for the user to put right.
        o = type(desk, EntryField::Code, "odd");
        QCOMPARE(desk.step(), EntryStep::Quantity);
        QCOMPARE(o.focus, DeskFocus::QtySelected);
        type(desk, EntryField::Qty, "1");

        // A picked line still takes a new quantity, and 0 takes it off.
        o = desk.pickLine(2);
        QCOMPARE(desk.step(), EntryStep::Quantity);
        QCOMPARE(entry(desk), QString("X1|Gadget|1|10.00|1"));
        type(desk, EntryField::Qty, "0");
        QCOMPARE(c.statuses(), QString("L LCLL"));
        QCOMPARE(desk.headerText(HeaderField::Total), QString("21.00"));

        // The choice is the workstation's: a new order keeps it, as a finding by description
        // keeps asking for the quantity.
        desk.chooseMode(OrderMode::NewOrder);
        QVERIFY(desk.scanAddsAtOnce());
        desk.startOrder();
        o = desk.findItem("Widget");
        QCOMPARE(desk.step(), EntryStep::Quantity);
    }

    // Receiving by scanned code: the desk picks the first line of that code with something
    // outstanding and skips cancelled lines.
    void receivingPicksALineByItsCode() {
        Counter c;
        orderrows::addItem(c.vend, "X1", "10.00", "Gadget");
        const QString id = "ABC1000001";
        orderrows::addOrder(c.vend, id, "X", "0.00");
        orderrows::addLine(c.vend, id, 1, "AB12", 5, "2.50", "X");
        orderrows::addLine(c.vend, id, 2, "X1", 3, "10.00", "X");
        orderrows::addLine(c.vend, id, 3, "GONE", 2, "1.00", "C");
        orderrows::addLine(c.vend, id, 4, "AB12", 2, "2.50", "X");
        // A barcode rule stored for the vendor; the desk loads its rules on activation, and the
        // 99X1Q scan below shows one applied.
        barcodestore::Add(c.vend, "99", 2, 1);
        auto statuses = [&] {
            return orderrows::headerStatus(c.vend, id) + " " + orderrows::lineStatuses(c.vend, id);
        };
        OrderDesk desk(c.place());
        desk.setMode(OrderMode::RcvOrder);
        desk.activate();
        // The order open for receiving is loaded from the list; entryOpen reports the code box
        // usable in ReceiveWait but not while a quantity is being typed.
        DeskOutcome o = desk.selectListed();
        QCOMPARE(desk.step(), EntryStep::ReceiveWait);
        QVERIFY(OrderDesk::entryOpen(EntryStep::ReceiveWait, EntryField::Code));
        QVERIFY(!OrderDesk::entryOpen(EntryStep::ReceiveQuantity, EntryField::Code));
        QCOMPARE(o.focus, DeskFocus::ReceiveAll);

        // A code on no line still to come is refused and books nothing.
        auto refused = [&](const QString& typed, const QString& named) {
            const DeskOutcome r = type(desk, EntryField::Code, typed);
            QCOMPARE(told(r), QStringList{"Receive Order|Item " + named +
                                          " is not outstanding on this order."});
            QCOMPARE(r.focus, DeskFocus::Code);
            QCOMPARE(entry(desk), QString("||||"));
            QCOMPARE(desk.step(), EntryStep::ReceiveWait);
        };
        refused("zz9", "ZZ9");
        refused("GONE", "GONE");
        QCOMPARE(c.field("SELECT sum(recvqty) FROM orderline WHERE orderid = ?", id), QString("0"));

        // Found, the line is picked as a double click would and its outstanding quantity
        // proposed; Enter books it and the code box waits for the next.
        o = type(desk, EntryField::Code, "ab12");
        QCOMPARE(entry(desk), QString("AB12|Widget|5|2.50|6"));
        QCOMPARE(desk.receivedText(), QString("5"));
        QCOMPARE(desk.step(), EntryStep::ReceiveQuantity);
        QCOMPARE(o.focus, DeskFocus::ReceivedSelected);
        QCOMPARE(o.shownLine, 1);
        o = desk.receiveTyped();
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(statuses(), QString("S RSCS"));

        // The next line of the same code with something to come takes the next scan, whatever
        // its number; a barcode is cut down by the vendor's rules first.
        type(desk, EntryField::Code, "AB12");
        QCOMPARE(desk.receivedText(), QString("2"));
        desk.setReceivedText("1");
        desk.receiveTyped();
        QCOMPARE(c.field("SELECT recvqty FROM orderline WHERE orderid = ? AND line = 4", id),
                 QString("1"));
        o = type(desk, EntryField::Code, "99X1Q");
        QCOMPARE(entry(desk), QString("X1|Gadget|3|10.00|1"));
        QCOMPARE(o.shownLine, 2);
        // "0" skips the line picked by its code, back to the code box.
        desk.setReceivedText("0");
        o = desk.receiveTyped();
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(desk.step(), EntryStep::ReceiveWait);

        // Receive All says in the status bar what it did.
        o = desk.receiveAll();
        QCOMPARE(asked(o), QString("Receive All Items|Do you want to receive all items in the "
                                   "order?"));
        o = desk.answer(true);
        QCOMPARE(o.note, QString("Order ABC1000001 received in full"));
        QCOMPARE(statuses(), QString("R RRCR"));
        QCOMPARE(desk.screen(), OrderScreen::Idle);

        // On a workstation that scans, receiving starts at the code box.
        orderrows::addOrder(c.vend, "ABC1000002", "S", "0.00");
        orderrows::addLine(c.vend, "ABC1000002", 1, "AB12", 5, "2.50", "S");
        desk.setScanAddsAtOnce(true);
        desk.chooseMode(OrderMode::RcvOrder);
        o = desk.selectListed();
        QCOMPARE(desk.order().orderid, QString("ABC1000002"));
        QCOMPARE(o.focus, DeskFocus::Code);
    }

    // Load-list navigation, a cancelled list, and the three ends of an order loaded for editing:
    // kept live after No, stored back as E on leaving, cancelled on Yes.
    void listsCancellingAndLeaving() {
        Counter c;
        orderrows::addOrder(c.vend, "ABC1000001", "E", "12.50");
        orderrows::addLine(c.vend, "ABC1000001", 1, "AB12", 5, "2.50", "E");
        orderrows::addOrder(c.vend, "ABC1000002", "P", "1.00");
        OrderDesk desk(c.place());

        // The load list, stepped through and left with Cancel: nothing changes.
        desk.setMode(OrderMode::LoadOrder);
        // The load list holds both the E and P orders; it starts at the first, shows its one line,
        // and the status box shows the bare letter while browsing.
        DeskOutcome o = desk.activate();
        QCOMPARE(desk.screen(), OrderScreen::Browsing);
        QCOMPARE(desk.listPosition(), 1);
        QCOMPARE(desk.listCount(), 2);
        QCOMPARE(desk.headerText(HeaderField::Status), QString("E"));
        QCOMPARE(o.shownLine, 1);
        o = desk.navigate(OrderDesk::ListMove::Next);
        QCOMPARE(desk.order().orderid, QString("ABC1000002"));
        QCOMPARE(desk.lines()->lineNumbers(), std::vector<int>());
        // Cancelling the list leaves the E order untouched.
        o = desk.cancelList();
        QCOMPARE(desk.screen(), OrderScreen::Idle);
        QVERIFY(!desk.listOpen());
        QCOMPARE(orderrows::headerStatus(c.vend, "ABC1000001"), QString("E"));

        // Selected, an E order is live again; cancelling asks, and No changes nothing.
        desk.chooseMode(OrderMode::LoadOrder);
        // Selecting makes the order live on screen and in the header row.
        o = desk.selectListed();
        QCOMPARE(desk.screen(), OrderScreen::LineEntry);
        QCOMPARE(desk.headerText(HeaderField::Status), QString("L - LIVE"));
        QCOMPARE(orderrows::headerStatus(c.vend, "ABC1000001"), QString("L"));
        o = desk.cancelOrder();
        QCOMPARE(asked(o), QString("Cancel Order|Are you sure you want to cancel this order"));
        o = desk.answer(false);
        QCOMPARE(o.focus, DeskFocus::Code);
        QCOMPARE(orderrows::headerStatus(c.vend, "ABC1000001"), QString("L"));

        // Leaving stores it as entered, with the total shown.
        desk.leave();
        QCOMPARE(orderrows::headerStatus(c.vend, "ABC1000001") +
                     orderrows::lineStatuses(c.vend, "ABC1000001"),
                 QString("EE"));

        // Yes cancels it for good.
        desk.chooseMode(OrderMode::LoadOrder);
        desk.selectListed();
        desk.cancelOrder();
        o = desk.answer(true);
        QCOMPARE(orderrows::headerStatus(c.vend, "ABC1000001") +
                     orderrows::lineStatuses(c.vend, "ABC1000001"),
                 QString("CC"));
        QCOMPARE(desk.screen(), OrderScreen::Idle);

        // A list with nothing in it says so and leaves the window idle.
        o = desk.chooseMode(OrderMode::RcvOrder);
        QCOMPARE(told(o), QStringList{"No Orders|There are no orders to load, please select a "
                                      "different option"});
        QCOMPARE(desk.screen(), OrderScreen::Idle);
    }

    // The browsing use reads orders without changing them, shows lines in the browse layout, and
    // reprints without touching the print date or reprint count.
    void browsingReadsEveryOrderAndMarksNothing() {
        Counter c;
        orderrows::addOrder(c.vend, "ABC1000002", "R", "3.00");
        orderrows::addOrder(c.vend, "ABC1000001", "P", "12.50");
        orderrows::addLine(c.vend, "ABC1000001", 2, "GONE", 1, "1.00", "C");
        orderrows::addLine(c.vend, "ABC1000001", 1, "AB12", 5, "2.50", "S");
        // Print date and reprint count are preset on both headers so that printAgain can be
        // checked to leave them as they are.
        c.vend.exec("UPDATE orderhead SET printdate = ?, reprintcount = 2", QDate(2026, 5, 1));
        // Marks every line as having nothing received, which the browse grid shows as NULL in
        // column 8.
        c.vend.exec("UPDATE orderline SET recvdate = ?", dates::NothingReceived);
        OrderDesk desk(c.place(), OrderDesk::Use::Browsing);
        QVERIFY(desk.browse());
        QCOMPARE(desk.listCount(), 2);
        // ABC1000001 comes first in the list, though it was inserted after ABC1000002.
        QCOMPARE(desk.order().orderid, QString("ABC1000001"));
        OrderLinesModel* lines = desk.lines();
        QCOMPARE(lines->layout(), OrderLinesModel::Layout::Browse);
        QCOMPARE(lines->cellText(1, 2), QString("Widget"));
        QCOMPARE(lines->cellText(2, 2), QString("No Item Description Found"));
        QCOMPARE(lines->cellText(1, 8), QString("NULL"));
        QCOMPARE(lines->cellColour(1, 1), QColor(255, 255, 0));
        QCOMPARE(lines->cellColour(2, 1), QColor(255, 0, 0));
        // The line written last is the one the browser keeps in view.
        QCOMPARE(lines->lastLine(), 1);

        // showListed moves to an order by its number; an unknown number returns false and leaves
        // the current order shown.
        QVERIFY(desk.showListed("ABC1000002"));
        QCOMPARE(desk.listPosition(), 2);
        QVERIFY(!desk.showListed("ABC9999999"));
        QCOMPARE(desk.order().orderid, QString("ABC1000002"));

        const DeskOutcome o = desk.printAgain();
        QVERIFY(o.report && o.report->pageCount() >= 1);
        QCOMPARE(c.field("SELECT printdate || ' ' || reprintcount FROM orderhead "
                         "WHERE orderid = ?",
                         "ABC1000002"),
                 QString("2026-05-01 2"));
        // The browser's desk takes no order entry.
        QVERIFY(desk.selectListed().changed == DeskChanges());
    }
};

QUORVEX_TEST(OrderDeskTest)
#include "tst_orderdesk.moc"
