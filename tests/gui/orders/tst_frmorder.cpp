/*
 * Drives the order window through its modes as a user would: new order entry, the load, print,
 * export and receive lists, recovery of a live order, cancelling, exit and close. Each test builds
 * a fresh Desk, puts orders and lines straight into the vendor database with orderrows, opens the
 * window with a mode word and then clicks or types. The window's state is compared as stateOf
 * strings, and the named constants below cover its main states. Stored header and line statuses,
 * totals, recorded messages and focus show what each action did. Questions are answered by queuing
 * a reply on the message recorder before the click that asks them.
 */
#include "frmprintreport.h"
#include "orderwindow.h"
#include "reportfiles.h"
#include "testrunner.h"

using namespace orderwindow;

namespace {

// Expected stateOf strings for the window's main states; Idle has no order in hand and only the
// mode buttons usable.
const QString Idle = "nav=0 items=0 rcv=0 start=- edit=- cancel=- header=locked code=locked "
                     "modes=1 gridtab=0";
// Browsing a list shows the navigation row and disables the mode buttons, which gives modes=0.
const QString Browsing = "nav=1 items=0 rcv=0 start=- edit=- cancel=- header=locked "
                         "code=locked modes=0 gridtab=0";
// Header entry opens the header boxes, makes Start usable and shows Edit and Cancel Order
// disabled.
const QString HeaderEntry = "nav=0 items=1 rcv=0 start=1 edit=0 cancel=0 header=open "
                            "code=locked modes=1 gridtab=0";
// Line entry locks the header, opens the code box and lets Tab reach the grid.
const QString LineEntry = "nav=0 items=1 rcv=0 start=0 edit=1 cancel=1 header=locked code=open "
                          "modes=1 gridtab=1";
// An order that is only shown leaves Cancel Order as its one usable button.
const QString ShowingOrder = "nav=0 items=0 rcv=0 start=- edit=- cancel=1 header=locked "
                             "code=locked modes=1 gridtab=0";
// Receiving shows the receive-all button and an open code box, but none of the start, edit or
// cancel buttons.
const QString Receiving = "nav=0 items=1 rcv=1 start=- edit=- cancel=- header=locked "
                          "code=open modes=1 gridtab=1";

// One order of each status, made in this order: ABC1000001 E ... ABC1000007 L.
void everyStatus(Desk& d) {
    // Letter i is the status of order i+1 and of its single line.
    const char* statuses = "EPXSRCL";
    for (int i = 0; i < 7; ++i) {
        // i+1 runs from 1 to 7, a single digit, so every id keeps ten characters; for example, i=2
        // gives ABC1000003 with status X.
        const QString id = QStringLiteral("ABC100000%1").arg(i + 1);
        // Each order totals 12.50, which matches its one line of 5 AB12 at 2.50.
        orderrows::addOrder(d.db(), id, QString(QChar(statuses[i])), "12.50");
        orderrows::addLine(d.db(), id, 1, "AB12", 5, "2.50", QString(QChar(statuses[i])));
    }
}

QStringList headerTexts(W* w) {
    QStringList out;
    // Indexes 0 to 7 give the number, date, contact name, reference, two notes, status label and
    // total, in the order the tests compare them.
    for (int i = 0; i < 8; ++i)
        out << w->header(i)->text();
    return out;
}

} // namespace

class OrderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void modesSetTheWindowUp_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("statuses"); // of the orders already there
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");

        // Print, export and receive show this when no order has a status their list takes; load
        // with nothing to show asks for a new order instead.
        const QString otherOption =
            "No Orders|There are no orders to load, please select a different option";
        QTest::newRow("new") << "NEWORDER"
                             << "" << HeaderEntry << "Enter new order details"
                             << "L - Live"
                             << "";
        // With P and E present, load opens on the E order, because lists run in status-letter
        // order.
        QTest::newRow("load") << "LOADORDER"
                              << "PE" << Browsing << "Please select an order to load"
                              << "E"
                              << "";
        // R and C orders are not loadable, so the window stays idle and only the message appears.
        QTest::newRow("load, none")
            << "LOADORDER"
            << "RC" << Idle << ""
            << ""
            << "No Orders|There are no orders to load, please create a new order";
        QTest::newRow("print") << "PRINTORDER"
                               << "XP" << Browsing << "Please Select an order to print"
                               << "P"
                               << "";
        QTest::newRow("print, none") << "PRINTORDER"
                                     << "XL" << Idle << ""
                                     << "" << otherOption;
        QTest::newRow("export") << "EXPORDER"
                                << "SX" << Browsing << "Please select an order to export"
                                << "X"
                                << "";
        QTest::newRow("export, none") << "EXPORDER"
                                      << "ES" << Idle << ""
                                      << "" << otherOption;
        QTest::newRow("receive") << "RCVORDER"
                                 << "PS" << Browsing << "Please select an order to receive"
                                 << "S"
                                 << "";
        QTest::newRow("receive, none") << "RCVORDER"
                                       << "EP" << Idle << ""
                                       << "" << otherOption;
        // Live mode recovers the L order straight into line entry.
        QTest::newRow("live") << "LIVEORDER"
                              << "EL" << LineEntry << "Order recovered"
                              << "L - Live"
                              << "";
        // A mode word the window does not know leaves it idle, with no info text and no message.
        QTest::newRow("unknown word") << "SOMETHING"
                                      << "E" << Idle << ""
                                      << ""
                                      << "";
    }
    void modesSetTheWindowUp() {
        QFETCH(QString, mode);
        QFETCH(QString, statuses);
        QFETCH(QString, state);
        QFETCH(QString, info);
        QFETCH(QString, status);
        QFETCH(QString, message);
        Desk d;
        // Order i takes letter i of the row's statuses; for example, "PE" makes ABC2000000 P and
        // ABC2000001 E.
        for (int i = 0; i < statuses.size(); ++i)
            orderrows::addOrder(d.db(), QStringLiteral("ABC200000%1").arg(i), QString(statuses[i]),
                                "1.00");
        W* w = d.open(mode);
        QCOMPARE(w->windowTitle(), QString("Order Form"));
        QCOMPARE(stateOf(w), state);
        QCOMPARE(w->info()->text(), info);
        QCOMPARE(w->header(W::Status)->text(), status);
        QCOMPARE(d.shown(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(w->itemLabel(W::Qty)->text(), QString("Qty"));
        // In every mode, while the window is open, the mask-driven menus show this same pattern
        // and one open window is counted; exit and close give the vendor mask back.
        QCOMPARE(menuMask(d.s()), QString("010000000000011000"));
        QCOMPARE(d.s().openwindows, qint16(1));
    }

    void newOrderTakesANumberAtOnce() {
        Desk d;
        W* w = d.open("NEWORDER");
        // Opening the mode already numbers the order and stores its header as L, before anything
        // is typed.
        QCOMPARE(headerTexts(w),
                 QStringList({"ABC1000000", "15/06/2026", "", "", "", "", "L - Live", "0.00"}));
        QCOMPARE(d.headerStatus("ABC1000000"), QString("L"));
        QCOMPARE(w->header(W::ContactName)->maxLength(), 28);
        QCOMPARE(w->header(W::Note2)->maxLength(), 100);
        QCOMPARE(w->item(W::Code)->maxLength(), 25);
        // The unknown-items box can be ticked only until Start is clicked.
        QVERIFY(w->unknownBox()->isEnabled());
        QCOMPARE(w->focusWidget(), w->header(W::ContactName));

        // Enter walks the header and ends on "Start Order".
        const QStringList typed{"Jo O'Neil", "Ref \"7\"", "Leave at the back", "Ring first"};
        // W::ContactName + i reaches the four typed boxes in turn; each Enter must move focus on,
        // and the last one moves it to Start Order.
        for (int i = 0; i < typed.size(); ++i) {
            QLineEdit* box = w->header(W::ContactName + i);
            QCOMPARE(w->focusWidget(), box);
            QTest::keyClicks(box, typed[i]);
            enter(box);
        }
        QCOMPARE(w->focusWidget(), w->startButton());
        click(w->startButton());
        QCOMPARE(stateOf(w), LineEntry);
        QVERIFY(!w->unknownBox()->isEnabled());
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        // Joining the four stored columns with '|' checks them in one comparison, quotes and
        // apostrophe included.
        QCOMPARE(d.text("SELECT name || '|' || reference || '|' || note1 || '|' || note2 FROM "
                        "orderhead WHERE orderid = ?",
                        "ABC1000000"),
                 typed.join('|'));

        // "Edit Order Info." opens the header again; "Start Order" saves it again.
        click(w->editButton());
        // Unlike first header entry, Cancel Order is usable here, because the order has already
        // been started.
        QCOMPARE(stateOf(w), "nav=0 items=1 rcv=0 start=1 edit=0 cancel=1 header=open "
                             "code=locked modes=1 gridtab=0");
        retype(w->header(W::Reference), "R2");
        click(w->startButton());
        QCOMPARE(d.text("SELECT reference FROM orderhead WHERE orderid = ?", "ABC1000000"),
                 QString("R2"));
    }

    void newOrderLeftWithoutLinesIsEnteredAndNumbersMoveOn() {
        Desk d;
        W* w = d.open("NEWORDER");
        click(w->startButton());
        // New Order leaves the started but empty order as E with a zero total, and numbers the
        // next order.
        click(w->button(W::NewOrder));
        QCOMPARE(d.headerStatus("ABC1000000"), QString("E"));
        QCOMPARE(orderrows::orderTotal(d.db(), "ABC1000000"), Money());
        QCOMPARE(w->header(W::OrderNumber)->text(), QString("ABC1000001"));

        // A cancelled number is not handed out again.
        click(w->startButton());
        // Yes is queued so the cancel question is answered; the cancelled ABC1000001 is then
        // skipped and ABC1000002 follows.
        d.prog.messages().answer(true);
        click(w->cancelOrderButton());
        QCOMPARE(d.headerStatus("ABC1000001"), QString("C"));
        QCOMPARE(stateOf(w), Idle);
        click(w->button(W::NewOrder));
        QCOMPARE(w->header(W::OrderNumber)->text(), QString("ABC1000002"));
    }

    void selectionListsBrowse_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("orders");
        // Orders come from everyStatus. Each list keeps only some statuses and runs by status
        // letter, so ABC1000007 L sits between E and P, and none of these lists holds R or C.
        QTest::newRow("load") << "LOADORDER"
                              << QStringList{"ABC1000001 E", "ABC1000007 L", "ABC1000002 P",
                                             "ABC1000004 S", "ABC1000003 X"};
        QTest::newRow("print") << "PRINTORDER" << QStringList{"ABC1000001 E", "ABC1000002 P"};
        QTest::newRow("export") << "EXPORDER" << QStringList{"ABC1000002 P", "ABC1000003 X"};
        QTest::newRow("receive") << "RCVORDER" << QStringList{"ABC1000004 S", "ABC1000003 X"};
    }
    void selectionListsBrowse() {
        QFETCH(QString, mode);
        QFETCH(QStringList, orders);
        Desk d;
        everyStatus(d);
        W* w = d.open(mode);
        // Builds a string of 1s and 0s from the enabled state of the five navigation buttons,
        // starting at index 0.
        auto navMask = [w] {
            QString mask;
            for (int i = 0; i < 5; ++i)
                mask += w->navButton(i)->isEnabled() ? '1' : '0';
            return mask;
        };
        const int n = int(orders.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                click(w->navButton(W::Next));
            QCOMPARE(w->header(W::OrderNumber)->text() + " " + w->header(W::Status)->text(),
                     orders[i]);
            QCOMPARE(w->navInfo()->text(), QStringLiteral("Record %1 of %2").arg(i + 1).arg(n));
            // The first record disables the first two buttons, the last record the final two, and
            // any record between disables none; with two orders the second record is the last.
            QCOMPARE(navMask(), i == 0 ? QString("00111") : i == n - 1 ? "11100" : "11111");
            QCOMPARE(w->header(W::Total)->text(), QString("12.50"));
            QCOMPARE(row(w, 1), QStringList({"AB12", "Widget", "5", "2.50", "6"}));
        }
        click(w->navButton(W::First));
        QCOMPARE(w->header(W::OrderNumber)->text() + " " + w->header(W::Status)->text(),
                 orders.first());
        click(w->navButton(W::Last));
        QCOMPARE(w->navInfo()->text(), QStringLiteral("Record %1 of %1").arg(n));
        // From the last record, Previous gives orders[n - 2]; for the two print orders that is the
        // first one.
        click(w->navButton(W::Previous));
        QCOMPARE(w->header(W::OrderNumber)->text() + " " + w->header(W::Status)->text(),
                 orders[n - 2]);

        // "Cancel" goes back to idle and changes no order.
        click(w->cancelListButton());
        QCOMPARE(stateOf(w), Idle);
        // QStringList(8) is eight empty strings, so Cancel must clear every header box.
        QCOMPARE(headerTexts(w), QStringList(8));
        // The statuses read in id order must still spell EPXSRCL, the string everyStatus wrote,
        // which shows that browsing stored nothing.
        QCOMPARE(d.text("SELECT group_concat(status, '') FROM "
                        "(SELECT status FROM orderhead ORDER BY orderid)"),
                 QString("EPXSRCL"));
    }

    void oneOrderListAndSecondOfThree() {
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "X", "1.00");
        W* w = d.open("EXPORDER");
        QCOMPARE(w->navInfo()->text(), QString("Record 1 of 1"));
        QVERIFY(w->navButton(W::Select)->isEnabled());
        // A one-order list keeps Select usable but turns every move button off.
        for (int b : {W::First, W::Previous, W::Next, W::Last})
            QVERIFY(!w->navButton(b)->isEnabled());
        click(w->cancelListButton());

        // Orders added while the window is open appear when the export button opens the list
        // again, giving three records.
        orderrows::addOrder(d.db(), "ABC1000002", "P", "1.00");
        orderrows::addOrder(d.db(), "ABC1000003", "P", "1.00");
        click(w->button(W::ExportOrder));
        click(w->navButton(W::Next));
        QCOMPARE(w->navInfo()->text(), QString("Record 2 of 3"));
    }

    // A short order shown after a longer one has its lines in view from the first, in the
    // selection list and while receiving; the longer one had scrolled the grid down.
    void aShortOrderShowsItsFirstLine_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("status");
        QTest::newRow("load list") << "LOADORDER"
                                   << "P";
        QTest::newRow("receiving") << "RCVORDER"
                                   << "X";
    }
    void aShortOrderShowsItsFirstLine() {
        QFETCH(QString, mode);
        QFETCH(QString, status);
        Desk d;
        // Both orders take the row's status, so both fall in one list: ten lines first, then
        // three.
        for (const auto& [id, lines] : {std::pair{"ABC1000001", 10}, std::pair{"ABC1000002", 3}}) {
            orderrows::addOrder(d.db(), id, status, "7.50");
            for (int line = 1; line <= lines; ++line)
                orderrows::addLine(d.db(), id, line, "AB12", 1, "2.50", status);
        }
        W* w = d.open(mode);
        // Waiting for exposure lets the grid be laid out before its top line and row rectangles
        // are read.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        OrderGrid* grid = w->grid();
        QCOMPARE(grid->topLine(), 2); // lines 2 to 10 of the first order, as it always was
        click(w->navButton(W::Next));
        QCOMPARE(w->orderShown(), QString("ABC1000002"));
        // In receive mode the order must be selected, which starts receiving, before its grid is
        // checked.
        if (mode == "RCVORDER")
            click(w->navButton(W::Select));
        QCOMPARE(grid->topLine(), 1);
        for (int line = 1; line <= 3; ++line)
            QVERIFY(grid->viewport()->rect().contains(
                grid->visualRect(grid->model()->index(line - 1, 0))));
    }

    void selectInTheLoadList_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("stored"); // header and line statuses afterwards
        QTest::newRow("entered") << "E" << LineEntry << "L - LIVE"
                                 << "Continue entering order details"
                                 << "L LC";
        QTest::newRow("printed") << "P" << ShowingOrder << "P - PRINTED"
                                 << "Print or export this order"
                                 << "P PC";
        QTest::newRow("exported") << "X" << ShowingOrder << "X - EXPORTED"
                                  << "Export or receive this order"
                                  << "X XC";
    }
    void selectInTheLoadList() {
        QFETCH(QString, status);
        QFETCH(QString, state);
        QFETCH(QString, label);
        QFETCH(QString, info);
        QFETCH(QString, stored);
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", status, "12.50");
        orderrows::addLine(d.db(), "ABC1000001", 1, "AB12", 5, "2.50", status);
        orderrows::addLine(d.db(), "ABC1000001", 2, "X1", 0, "10.00", "C");
        W* w = d.open("LOADORDER");
        click(w->navButton(W::Select));
        QCOMPARE(stateOf(w), state);
        QCOMPARE(w->header(W::Status)->text(), label);
        QCOMPARE(w->info()->text(), info);
        QCOMPARE(d.headerStatus("ABC1000001") + " " + d.lineStatuses("ABC1000001"), stored);
        QCOMPARE(rowColour(w, 2), QColor(255, 0, 0));
    }

    void listSelectAndDirectActionsGoToTheirActions() {
        Desk d;
        // ordform.rpt must be in the program folder, or printing refuses, as
        // printingWithoutTheVendorsFormChangesNothing shows.
        reportfiles::ship(d.prog.dir(), "ordform.rpt");
        orderrows::addOrder(d.db(), "ABC1000001", "P", "1.00");
        orderrows::addOrder(d.db(), "ABC1000002", "S", "1.00");
        orderrows::addLine(d.db(), "ABC1000002", 1, "AB12", 5, "2.50", "S");
        W* w = d.open("PRINTORDER");
        // Select in the print list prints without a question; a first print records the print date
        // and leaves the reprint count at 0.
        click(w->navButton(W::Select));
        QCOMPARE(d.shown(), QStringList());
        QCOMPARE(w->info()->text(), QString("Order Printed"));
        QVERIFY(ReportWindow::existing<frmprintreport>());
        QCOMPARE(d.text("SELECT printdate || ' ' || reprintcount FROM orderhead WHERE orderid = ?",
                        "ABC1000001"),
                 QString("2026-06-15 0"));

        // The order on screen: asked first, and only Yes acts.
        d.prog.messages().answer(false);
        // No is queued, so the print question is declined and the reprint count stays 0.
        click(w->button(W::PrintOrder));
        QCOMPARE(d.text("SELECT reprintcount FROM orderhead WHERE orderid = ?", "ABC1000001"),
                 QString("0"));
        d.prog.messages().answer(true);
        // Exporting the shown order asks a question too, and it follows the declined Print
        // question in the recorded messages.
        click(w->button(W::ExportOrder));
        QCOMPARE(d.shown(), QStringList({"Print order?|Are you sure you want to print this order?",
                                         "Export order?|Are you sure you want to export this "
                                         "order?",
                                         "Export Complete|The order ABC1000001 has been exported "
                                         "to the desktop sucessfully"}));
        QCOMPARE(d.headerStatus("ABC1000001"), QString("X"));

        // An S order chosen in the load list starts receiving.
        click(w->button(W::LoadOrder));
        QCOMPARE(w->header(W::OrderNumber)->text() + " " + w->header(W::Status)->text(),
                 QString("ABC1000002 S"));
        click(w->navButton(W::Select));
        QCOMPARE(w->info()->text(), QString("Receiving order"));
        QCOMPARE(w->header(W::Status)->text(), QString("S - PART RECEIVED"));
        QCOMPARE(stateOf(w), Receiving);
    }

    void printingAnOrderBeingEnteredAsksAndExportLeavesIt() {
        Desk d;
        reportfiles::ship(d.prog.dir(), "ordform.rpt");
        W* w = startedOrder(d);
        scanLine(w, "AB12", "2");
        d.prog.messages().answer(true);
        click(w->button(W::PrintOrder));
        QCOMPARE(d.shown(), QStringList{"Print order?|Are you sure you want to print this order?"});
        // Printing moves both the header and the line to P, not only the header.
        QCOMPARE(d.headerStatus("ABC1000000") + d.lineStatuses("ABC1000000"), QString("PP"));
        QCOMPARE(stateOf(w), ShowingOrder);

        // Export leaves a live order (E, lines E) and lists the printed and exported ones.
        click(w->button(W::NewOrder));
        click(w->startButton());
        scanLine(w, "AB12", "2");
        // Export on an order still being entered leaves it as E and moves to the export list,
        // where only the printed ABC1000000 qualifies.
        click(w->button(W::ExportOrder));
        QCOMPARE(d.headerStatus("ABC1000001") + d.lineStatuses("ABC1000001"), QString("EE"));
        // Two AB12 at 2.50 make 5.00, held as 500 cents.
        QCOMPARE(orderrows::orderTotal(d.db(), "ABC1000001"), Money::fromCents(500));
        QCOMPARE(stateOf(w), Browsing);
        QCOMPARE(w->header(W::OrderNumber)->text() + " " + w->header(W::Status)->text(),
                 QString("ABC1000000 P"));
        QCOMPARE(w->navInfo()->text(), QString("Record 1 of 1"));
    }

    void printingWithoutTheVendorsFormChangesNothing() {
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "E", "1.00");
        W* w = d.open("PRINTORDER");
        click(w->navButton(W::Select));
        // texts() holds the message texts without their titles, and the missing template is named
        // by its full native path.
        QCOMPARE(d.prog.messages().texts(),
                 QStringList{QString("The report template %1 does not exist. The order has not "
                                     "been printed.")
                                 .arg(QDir::toNativeSeparators(d.prog.path("ordform.rpt")))});
        QCOMPARE(d.headerStatus("ABC1000001"), QString("E"));
    }

    void cancellingAnOrder_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("focus"); // objectName of the focus afterwards
        // After No, only a recovered order keeps focus on the cancel button; the other stages move
        // focus to a box of their own, and Yes moves it to cmdbutton(0).
        QTest::newRow("header being entered, no") << "NEWORDER" << false << "txtheader(2)";
        QTest::newRow("lines being entered, no") << "LOADORDER" << false << "txtitem(0)";
        QTest::newRow("lines being entered, yes") << "LOADORDER" << true << "cmdbutton(0)";
        QTest::newRow("recovered, no") << "LIVEORDER" << false << "cmdcancelord";
    }
    void cancellingAnOrder() {
        QFETCH(QString, mode);
        QFETCH(bool, yes);
        QFETCH(QString, focus);
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "L", "12.50");
        orderrows::addLine(d.db(), "ABC1000001", 1, "AB12", 5, "2.50");
        orderrows::addLine(d.db(), "ABC1000001", 2, "X1", 0, "10.00", "C");
        W* w = d.open(mode);
        if (mode == "LOADORDER")
            click(w->navButton(W::Select));
        if (mode == "NEWORDER") {
            // Cancelling is offered once the order has been started.
            QVERIFY(!w->cancelOrderButton()->isEnabled());
            click(w->startButton());
            click(w->editButton());
        }
        // For NEWORDER this is the freshly numbered order, not ABC1000001.
        const QString id = w->orderShown();
        const QString before = d.headerStatus(id) + d.lineStatuses(id);
        // Focus is put on the code box first, so the check afterwards shows where cancelling moves
        // it.
        w->item(W::Code)->setFocus();
        d.prog.messages().answer(yes);
        click(w->cancelOrderButton());
        QCOMPARE(d.shown(), QStringList{"Cancel Order|Are you sure you want to cancel this order"});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        if (yes) {
            QCOMPARE(d.headerStatus(id) + d.lineStatuses(id), QString("CCC"));
            QCOMPARE(orderrows::orderTotal(d.db(), id), Money());
            QCOMPARE(orderrows::lineValue(d.db(), id, 1), Money::fromCents(1250));
            QCOMPARE(stateOf(w), Idle);
        } else {
            QCOMPARE(d.headerStatus(id) + d.lineStatuses(id), before);
        }
    }

    void recoveryShowsTheSavedOrder() {
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000004", "L", "1234.50");
        d.db().exec("UPDATE orderhead SET name = 'Jo', note2 = 'Back door' WHERE orderid = ?",
                    QString("ABC1000004"));
        orderrows::addLine(d.db(), "ABC1000004", 1, "AB12", 5, "2.50");
        orderrows::addLine(d.db(), "ABC1000004", 3, "GONE", 1, "1.00");
        W* w = d.open("LIVEORDER");
        // The total is shown grouped as 1,234.50, under the UK English locale that Desk sets.
        QCOMPARE(headerTexts(w), QStringList({"ABC1000004", "01/06/2026", "Jo", "", "", "Back door",
                                              "L - Live", "1,234.50"}));
        QCOMPARE(row(w, 3), QStringList({"GONE", "No Item Found!", "1", "1.00", "1"}));
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        // The next line comes after the last one.
        scanLine(w, "X1", "1");
        // The new line is row 4, after the highest line number 3, even though the order holds only
        // two lines.
        QCOMPARE(row(w, 4), QStringList({"X1", "Gadget", "1", "10.00", "1"}));
        QCOMPARE(d.headerStatus("ABC1000004"), QString("L"));
    }

    void recoveryWithNothingLiveLeavesTheWindowIdle() {
        Desk d;
        W* w = d.open("LIVEORDER");
        QCOMPARE(stateOf(w), Idle);
        QCOMPARE(w->info()->text(), QString("There is no live order to recover"));
    }

    void exitLeavesTheOrderAndGivesTheMenusBack() {
        Desk d;
        W* w = startedOrder(d);
        scanLine(w, "AB12", "2");
        click(w->button(W::Exit));
        // Exit leaves the order entered, with E on the header and the line, and its 5.00 total
        // saved.
        QCOMPARE(d.headerStatus("ABC1000000") + d.lineStatuses("ABC1000000"), QString("EE"));
        QCOMPARE(orderrows::orderTotal(d.db(), "ABC1000000"), Money::fromCents(500));
        QCOMPARE(d.s().openwindows, qint16(0));
        // Once the window has gone, the first 18 characters of the vendor mask come back as the
        // menu state.
        QCOMPARE(menuMask(d.s()), d.s().vendmask.left(18));
    }

    void closeBoxLeavesTheOrderLiveForRecovery() {
        Desk d;
        W* w = startedOrder(d);
        scanLine(w, "AB12", "2");
        // Closing the window, unlike Exit, keeps the order L, which is the status LIVEORDER
        // recovers.
        w->close();
        QCOMPARE(d.headerStatus("ABC1000000"), QString("L"));
        QCOMPARE(d.s().openwindows, qint16(0));
        QCOMPARE(menuMask(d.s()), d.s().vendmask.left(18));
    }
};

QUORVEX_TEST(OrderWindowTest)
#include "tst_frmorder.moc"
