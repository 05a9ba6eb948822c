/*
 * Tests the receive path of the order window. receiving() seeds one order whose lines all cost
 * 2.50 and selects it from the RCVORDER list; this puts the window into receiving and turns its X
 * lines to S. Each receipt goes through receive(), which double-clicks a grid line, expects focus
 * on the received box, types a quantity and presses Return or Tab. The tests then read orderline
 * columns straight from the database and compare grid rows, box colours, focus and the window
 * state string. A line becomes R when its received quantity reaches the ordered quantity, and the
 * order becomes R, with its receive date, once nothing is outstanding.
 */
#include "orderstore.h"
#include "orderwindow.h"
#include "testrunner.h"

using namespace orderwindow;

namespace {

// Every order these tests seed uses this id.
const QString Id = "ABC1000001";
// The code box is open here, so a scanned code can pick a line; Picked differs only in the code
// box being locked.
const QString Receiving = "nav=0 items=1 rcv=1 start=- edit=- cancel=- header=locked "
                          "code=open modes=1 gridtab=1";
// A line picked: the code box shows its code only.
const QString Picked = "nav=0 items=1 rcv=1 start=- edit=- cancel=- header=locked "
                       "code=locked modes=1 gridtab=1";
// The state once an order has closed: item and receive controls are off.
const QString Idle = "nav=0 items=0 rcv=0 start=- edit=- cancel=- header=locked code=locked "
                     "modes=1 gridtab=0";
// Messages in the "title|text" form that d.shown records.
const QString Complete = "Order Complete|All items have been received, the order will now close";
const QString ReceiveAll = "Receive All Items|Do you want to receive all items in the order?";
// Colours are compared on the palette's Base role: green marks a disabled or read-only box and a
// fully received row, yellow the box that takes input.
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);

// One seeded order line. status is stored as given: receiving turns X to S and leaves C as it is.
struct Line {
    const char* code;
    int qty;
    const char* status;
};

// An order in `status` with the lines given, picked from the receive list.
W* receiving(Desk& d, const QList<Line>& lines, const QString& status = "X") {
    // The header total is irrelevant to receiving, so it is seeded as zero.
    orderrows::addOrder(d.db(), Id, status, "0.00");
    int number = 0;
    // Lines are numbered from 1 in list order, so grid line n is lines[n - 1].
    for (const Line& l : lines)
        orderrows::addLine(d.db(), Id, ++number, l.code, l.qty, "2.50", l.status);
    W* w = d.open("RCVORDER");
    // Select is pressed without stepping, so the test takes whichever order the receive list shows
    // first.
    click(w->navButton(W::Select));
    return w;
}

void receive(W* w, int line, const QString& typed, Qt::Key key = Qt::Key_Return) {
    doubleClickLine(w, line);
    // Checked before typing, so a pick that did not open the received box fails here rather than
    // sending the keys elsewhere.
    QCOMPARE(w->focusWidget(), w->receivedBox());
    QTest::keyClicks(w->receivedBox(), typed);
    QTest::keyClick(w->receivedBox(), key);
}

QString lineField(Desk& d, const char* column, int line) {
    // The column name is spliced in because a name cannot be a bound parameter; callers pass only
    // literals. A NULL comes back as an empty string, which is how the tests see a missing receive
    // date.
    return d.db()
        .scalar(QStringLiteral("SELECT %1 FROM orderline WHERE orderid = ? AND line = ?")
                    .arg(QLatin1String(column)),
                Id, line)
        .toString();
}

QColor boxColour(QWidget* box) {
    // Base is the fill behind a box's text, which is what the window recolours.
    return box->palette().color(QPalette::Base);
}

} // namespace

// Lets QList<Line> serve as a QTest data column.
Q_DECLARE_METATYPE(Line)

class ReceiveTest : public QObject {
    Q_OBJECT

private slots:
    void startingSetsTheWindowForReceiving() {
        Desk d;
        W* w = receiving(d, {{"AB12", 5, "X"}, {"X1", 2, "X"}, {"Q7", 3, "C"}});
        QCOMPARE(stateOf(w), Receiving);
        QVERIFY(w->findItemButton()->isHidden());
        QCOMPARE(w->itemLabel(W::Qty)->text(), QString("Rcv"));
        QCOMPARE(w->info()->text(), QString("Receiving order"));
        QCOMPARE(w->header(W::Status)->text(), QString("S - PART RECEIVED"));
        QVERIFY(!w->receivedBox()->isEnabled());
        QCOMPARE(boxColour(w->receivedBox()), Green);
        QCOMPARE(w->focusWidget(), w->receiveAllButton());
        QCOMPARE(d.headerStatus(Id), QString("S"));
        // The two X lines become S while the cancelled Q7 stays C.
        QCOMPARE(d.lineStatuses(Id), QString("SSC"));
        QCOMPARE(d.shown(), QStringList());

        // The code box takes a code to pick a line by; the rest are shown only.
        QCOMPARE(boxColour(w->item(W::Code)), Yellow);
        // Index 0 is the code box, so only the four boxes after it are checked as read-only here.
        for (int i = 1; i < 5; ++i)
            QVERIFY(w->item(i)->isReadOnly());

        // A picked line fills the item boxes, all shown only, and opens the received box.
        doubleClickLine(w, 1);
        QCOMPARE(itemTexts(w), QString("AB12|Widget|5|2.50|6"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(w->item(i)->isReadOnly());
        QCOMPARE(boxColour(w->item(W::Qty)), Green);
        QVERIFY(w->receivedBox()->isEnabled());
        QCOMPARE(boxColour(w->receivedBox()), Yellow);
        QCOMPARE(w->focusWidget(), w->receivedBox());

        // A row without a line, or a line with nothing outstanding, sends the user on.
        receive(w, 2, "2");
        doubleClickLine(w, 2);
        QCOMPARE(w->focusWidget(), w->receiveAllButton());
        // There are only three lines, so row 7 holds no line, and focus goes on to Receive All.
        doubleClickLine(w, 7);
        QCOMPARE(w->focusWidget(), w->receiveAllButton());
    }

    void typedQuantities_data() {
        QTest::addColumn<QStringList>("typed"); // each after picking line 1 (5 ordered)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("recvqty");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown"); // the outstanding quantity in the grid
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("box");   // what txtrcvqty holds afterwards
        QTest::addColumn<QString>("items"); // the item boxes afterwards

        const QString picked = "AB12|Widget|5|2.50|6";
        QTest::newRow("3 of 5") << QStringList{"3"} << int(Qt::Key_Return) << 3 << "S"
                                << "2"
                                << "flxitems"
                                << ""
                                << "||||";
        QTest::newRow("3 of 5 with Tab") << QStringList{"3"} << int(Qt::Key_Tab) << 3 << "S"
                                         << "2"
                                         << "flxitems"
                                         << ""
                                         << "||||";
        QTest::newRow("3, then 2") << QStringList{"3", "2"} << int(Qt::Key_Return) << 5 << "R"
                                   << "0"
                                   << "flxitems"
                                   << ""
                                   << "||||";
        // More than is outstanding is refused: nothing is stored, the box is cleared, and the pick
        // and focus stay.
        QTest::newRow("6 against 5") << QStringList{"6"} << int(Qt::Key_Return) << 0 << "S"
                                     << "5"
                                     << "txtrcvqty"
                                     << "" << picked;
        // 0 stores nothing but ends the pick, sending focus to cmdrecv and clearing the item
        // boxes.
        QTest::newRow("0 skips the line") << QStringList{"0"} << int(Qt::Key_Return) << 0 << "S"
                                          << "5"
                                          << "cmdrecv"
                                          << ""
                                          << "||||";
        // Negative and fractional quantities are refused like "6 against 5": the box is cleared
        // and the pick stays.
        QTest::newRow("-1") << QStringList{"-1"} << int(Qt::Key_Return) << 0 << "S"
                            << "5"
                            << "txtrcvqty"
                            << "" << picked;
        QTest::newRow("1.5") << QStringList{"1.5"} << int(Qt::Key_Return) << 0 << "S"
                             << "5"
                             << "txtrcvqty"
                             << "" << picked;
        // Text that is not a number is also refused, but unlike the numeric refusals it is left in
        // the box.
        QTest::newRow("not a number") << QStringList{"abc"} << int(Qt::Key_Return) << 0 << "S"
                                      << "5"
                                      << "txtrcvqty"
                                      << "abc" << picked;
        // The quantity box of line entry refuses it as no number too: one rule for both.
        QTest::newRow("1e0") << QStringList{"1e0"} << int(Qt::Key_Return) << 0 << "S"
                             << "5"
                             << "txtrcvqty"
                             << "1e0" << picked;
    }
    void typedQuantities() {
        QFETCH(QStringList, typed);
        QFETCH(int, key);
        QFETCH(int, recvqty);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(QString, focus);
        QFETCH(QString, box);
        QFETCH(QString, items);
        Desk d;
        W* w = receiving(d, {{"AB12", 5, "X"}, {"X1", 2, "X"}});
        for (const QString& t : typed)
            receive(w, 1, t, Qt::Key(key));

        QCOMPARE(lineField(d, "recvqty", 1).toInt(), recvqty);
        QCOMPARE(lineField(d, "status", 1), status);
        // A line gets its receive date only when something is stored against it.
        QCOMPARE(lineField(d, "recvdate", 1), QString(recvqty > 0 ? "2026-06-15" : ""));
        QCOMPARE(row(w, 1)[2], shown);
        QCOMPARE(rowColour(w, 1), status == "R" ? Green : QColor(Qt::white));
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(w->receivedBox()->text(), box);
        // The received box is enabled only while focus is still on it, which is to say while the
        // entry was refused.
        QCOMPARE(w->receivedBox()->isEnabled(), focus == "txtrcvqty");
        QCOMPARE(itemTexts(w), items);
        // The other line still waits, so the order stays open.
        QCOMPARE(d.headerStatus(Id), QString("S"));
        // A refused entry keeps the code box locked, which is the Picked state.
        QCOMPARE(stateOf(w), focus == "txtrcvqty" ? Picked : Receiving);
        QCOMPARE(d.shown(), QStringList());
    }

    void nothingOutstandingClosesAtOnce_data() {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("statuses");
        QTest::newRow("every line cancelled")
            << QList<Line>{{"AB12", 5, "C"}, {"X1", 2, "C"}} << "CC";
        QTest::newRow("no lines") << QList<Line>{} << "";
    }
    void nothingOutstandingClosesAtOnce() {
        QFETCH(QList<Line>, lines);
        QFETCH(QString, statuses);
        Desk d;
        // Selecting the order closes it at once, because nothing is outstanding.
        W* w = receiving(d, lines);
        QCOMPARE(d.shown(), QStringList{Complete});
        // The closing message carries no icon.
        QCOMPARE(d.prog.messages().shown().last().icon, MsgIcon::None);
        // The header becomes R with today's receive date, although nothing was received, and the
        // line statuses are left alone.
        QCOMPARE(d.headerStatus(Id), QString("R"));
        QCOMPARE(orderstore::readheader(d.db(), Id)->recvdate, QDate(2026, 6, 15));
        QCOMPARE(d.lineStatuses(Id), statuses);
        QCOMPARE(stateOf(w), Idle);
        QCOMPARE(w->itemLabel(W::Qty)->text(), QString("Qty"));
        QCOMPARE(w->header(W::OrderNumber)->text(), QString());
        QCOMPARE(w->focusWidget(), w->button(W::NewOrder));
    }

    void receiveAllClosesWithoutTheMessage() {
        Desk d;
        W* w = receiving(d, {{"AB12", 5, "X"}, {"X1", 2, "X"}, {"Q7", 3, "C"}});
        receive(w, 1, "2");
        // The first Receive All is declined and changes nothing; the second is accepted, and both
        // questions are recorded.
        d.prog.messages().answer(false);
        click(w->receiveAllButton());
        QCOMPARE(d.headerStatus(Id), QString("S"));
        QCOMPARE(stateOf(w), Receiving);

        d.prog.messages().answer(true);
        click(w->receiveAllButton());
        QCOMPARE(d.shown(), QStringList({ReceiveAll, ReceiveAll}));
        QCOMPARE(d.headerStatus(Id), QString("R"));
        QCOMPARE(orderstore::readheader(d.db(), Id)->recvdate, QDate(2026, 6, 15));
        QCOMPARE(d.lineStatuses(Id), QString("RRC"));
        QCOMPARE(lineField(d, "recvqty", 1), QString("5"));
        QCOMPARE(lineField(d, "recvqty", 2), QString("2"));
        QCOMPARE(lineField(d, "recvqty", 3), QString("0"));
        QCOMPARE(stateOf(w), Idle);
        // Receive All closes with a note on the frame, and the Complete message is not shown.
        QCOMPARE(d.prog.frame().note(), QString("Order ABC1000001 received in full"));
    }

    void aCodePicksItsLine() {
        Desk d;
        W* w = receiving(d, {{"AB12", 5, "X"}, {"X1", 2, "X"}, {"Q7", 3, "C"}});
        QTest::mouseClick(w->item(W::Code), Qt::LeftButton);
        // The lower-case code still picks the X1 line.
        scan(w, "x1");
        QCOMPARE(itemTexts(w), QString("X1|Gadget|2|2.50|1"));
        // The outstanding 2 is filled in and selected, so typing replaces it and a bare Enter
        // accepts it.
        QCOMPARE(w->receivedBox()->text(), QString("2"));
        QCOMPARE(w->receivedBox()->selectedText(), QString("2"));
        QCOMPARE(boxColour(w->receivedBox()), Yellow);
        QCOMPARE(w->focusWidget(), w->receivedBox());
        QVERIFY(w->item(W::Code)->isReadOnly());
        QCOMPARE(w->grid()->currentLine(), 2);
        // Enter on the prefilled box receives the whole outstanding quantity.
        enter(w->receivedBox());
        QCOMPARE(lineField(d, "recvqty", 2), QString("2"));
        QCOMPARE(row(w, 2)[2], QString("0"));
        QCOMPARE(w->focusWidget(), w->item(W::Code));
        QCOMPARE(itemTexts(w), QString("||||"));

        // A cancelled line, or one with nothing to come, is not picked.
        for (const char* code : {"Q7", "X1"}) {
            scan(w, code);
            QCOMPARE(d.shown().last(), QString("Receive Order|Item %1 is not outstanding on "
                                               "this order.")
                                           .arg(code));
            QCOMPARE(w->item(W::Code)->text(), QString());
            QCOMPARE(w->focusWidget(), w->item(W::Code));
        }
        QVERIFY(!w->receivedBox()->isEnabled());
        QCOMPARE(d.lineStatuses(Id), QString("SRC"));
    }

    void leavingKeepsTheOrderAndTheNextVisitGoesOn() {
        Desk d;
        W* w = receiving(d, {{"AB12", 5, "X"}, {"X1", 2, "X"}});
        receive(w, 1, "3");
        click(w->button(W::Exit));
        QCOMPARE(d.headerStatus(Id), QString("S"));
        QCOMPARE(d.lineStatuses(Id), QString("SS"));
        // The header's receive date stays empty until the order is complete.
        QCOMPARE(orderstore::readheader(d.db(), Id)->recvdate, QDate());

        // Chosen from the load list, the part received order goes straight on to receiving.
        d.prog.setToday(QDate(2026, 6, 20));
        w = d.open("LOADORDER");
        click(w->navButton(W::Select));
        QCOMPARE(stateOf(w), Receiving);
        QCOMPARE(w->info()->text(), QString("Receiving order"));
        QCOMPARE(row(w, 1)[2], QString("2"));
        QCOMPARE(row(w, 2)[2], QString("2"));
        // 3 is more than the 2 outstanding, so it is refused and recvqty stays at the earlier 3.
        receive(w, 1, "3");
        QCOMPARE(lineField(d, "recvqty", 1), QString("3"));
        receive(w, 1, "2");
        QCOMPARE(lineField(d, "recvdate", 1), QString("2026-06-20"));
        receive(w, 2, "2");
        QCOMPARE(d.shown(), QStringList{Complete});
        QCOMPARE(d.headerStatus(Id), QString("R"));
        QCOMPARE(orderstore::readheader(d.db(), Id)->recvdate, QDate(2026, 6, 20));
        QCOMPARE(d.lineStatuses(Id), QString("RR"));
        QCOMPARE(stateOf(w), Idle);
    }

    void ordersOfMoreThan32767ItemsClose() {
        Desk d;
        W* w = receiving(d, {{"AB12", 40000, "X"}, {"X1", 30000, "X"}});
        receive(w, 1, "40000");
        receive(w, 2, "29999");
        QCOMPARE(d.headerStatus(Id), QString("S"));
        receive(w, 2, "1");
        QCOMPARE(d.shown(), QStringList{Complete});
        QCOMPARE(d.headerStatus(Id), QString("R"));
    }
};

QUORVEX_TEST(ReceiveTest)
#include "tst_receive.moc"
