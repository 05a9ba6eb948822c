/*
 * Drives one order through the order window as a user would, from the new-order menu entry to full
 * receipt, checking the database status, the window's fields, the message texts and the exported
 * file after each step. The helpers in the anonymous namespace find the visible order window and
 * turn each action into key and mouse events, so every step runs through the window's own
 * handlers. The steps run in the order the statuses are checked: P after printing, X after export,
 * S after part receipt and R once everything has arrived.
 */
#include "fixture.h"
#include "frmorder.h"
#include "frmprintreport.h"
#include "maindrive.h"
#include "ordergrid.h"
#include "orderrows.h"
#include "orderstore.h"
#include "reportfiles.h"
#include "startup.h"
#include "testrunner.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The order number that the status, header and export checks look up. The export message and the
// file name both carry it.
const QString Id = "ABC1000000";

// Only a visible order window counts, so one that has closed but still exists as a child reads as
// gone and null comes back.
frmorder* orderWindow(Session& s) {
    for (frmorder* w : mainWindow(s).findChildren<frmorder*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Pressing Return after the text lets whatever the window does on Return run, as it does for a
// user.
void typeAndEnter(QLineEdit* box, const QString& text) {
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Fails the test instead of clicking when the button is hidden or disabled, since a click on it
// would do nothing and the next check would fail for the wrong reason.
void click(QPushButton* button) {
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

void receive(frmorder* w, int line, const QString& qty) {
    OrderGrid* grid = w->grid();
    const QModelIndex index = grid->model()->index(line - 1, 1);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    typeAndEnter(w->receivedBox(), qty);
}

} // namespace

// One order's whole way from the menus: raised, printed, exported to the desktop, received in
// part, left, and received in full on a later visit.
class ExportReceiveJourney : public QObject {
    Q_OBJECT

private slots:
    void orderGoesFromNewToReceived() {
        TempProgram prog;
        reportfiles::ship(prog.dir(), "ordform.rpt");
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        Session& s = prog.session();
        orderrows::addItem(s.vendconn, "AB12", "2.50", "Widget");
        orderrows::addItem(s.vendconn, "X1", "10.00", "Gadget");
        InstallMenus(s);
        ApplyMenuMask(s, s.vendmask);
        MessageRecorder& messages = prog.messages();

        mainWindow(s).entry("mnuNewOrd")->trigger();
        frmorder* w = orderWindow(s);
        QVERIFY(w);
        typeAndEnter(w->header(frmorder::ContactName), "Buyer");
        typeAndEnter(w->header(frmorder::Reference), "R1");
        click(w->startButton());
        // Each pair is a code and a quantity. selectAll makes the typed quantity replace what the
        // quantity box already holds.
        for (const auto& [code, qty] : {std::pair{"AB12", "5"}, std::pair{"X1", "2"}}) {
            typeAndEnter(w->item(frmorder::Code), code);
            w->item(frmorder::Qty)->selectAll();
            typeAndEnter(w->item(frmorder::Qty), qty);
        }
        // 5 × 2.50 = 12.50, plus 2 × 10.00 = 20.00, gives 32.50.
        QCOMPARE(w->header(frmorder::Total)->text(), QString("32.50"));

        // The reply given to the confirmation that the next click raises.
        messages.answer(true);
        click(w->button(frmorder::PrintOrder));
        QCOMPARE(messages.last(), QString("Are you sure you want to print this order?"));
        QCOMPARE(orderrows::headerStatus(s.vendconn, Id), QString("P"));
        QCOMPARE(w->header(frmorder::Status)->text(), QString("P - PRINTED"));

        messages.answer(true);
        click(w->button(frmorder::ExportOrder));
        QCOMPARE(messages.last(),
                 QString("The order ABC1000000 has been exported to the desktop sucessfully"));
        QFile file(QDir(s.desktoppath).filePath("ABC1000000.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Seven CRLF line ends in all. The file ends with the two order lines, each giving line
        // number, code, description, quantity, unit price and line total.
        QCOMPARE(written.count("\r\n"), 7);
        QVERIFY(written.contains("\r\nORDER:,ABC1000000,15/06/2026,Buyer,R1,32.50\r\n"));
        QVERIFY(written.endsWith("\r\nLINE:1,AB12,Widget,5,2.5,12.50\r\n"
                                 "LINE:2,X1,Gadget,2,10,20.00\r\n"));
        QCOMPARE(orderrows::headerStatus(s.vendconn, Id), QString("X"));
        QCOMPARE(orderstore::readheader(s.vendconn, Id)->exportdate, s.today());

        messages.answer(true);
        click(w->button(frmorder::ReceiveOrder));
        receive(w, 1, "3");
        QCOMPARE(orderrows::lineStatuses(s.vendconn, Id), QString("SS"));
        click(w->button(frmorder::Exit));
        QVERIFY(!orderWindow(s));
        // Leaving keeps the order at S, so the receive menu can pick it up again.
        QCOMPARE(orderrows::headerStatus(s.vendconn, Id), QString("S"));

        mainWindow(s).entry("mnuRcvOrd")->trigger();
        w = orderWindow(s);
        QVERIFY(w);
        click(w->navButton(frmorder::Select));
        QCOMPARE(w->grid()->lines()->cellText(1, 3), QString("2"));
        receive(w, 1, "2");
        receive(w, 2, "2");
        QCOMPARE(messages.last(),
                 QString("All items have been received, the order will now close"));
        QCOMPARE(orderrows::headerStatus(s.vendconn, Id), QString("R"));
        QCOMPARE(orderrows::lineStatuses(s.vendconn, Id), QString("RR"));
        QCOMPARE(orderstore::readheader(s.vendconn, Id)->recvdate, s.today());
        click(w->button(frmorder::Exit));
        QCOMPARE(s.openwindows, qint16(0));
        // The printed form stays open in its own window, as it would for the user.
        delete ReportWindow::existing<frmprintreport>();
    }
};

QUORVEX_TEST(ExportReceiveJourney)
#include "tst_exportreceive.moc"
