/*
 * Enters one order line from the menu, then runs both report entries while the order window stays
 * open. It checks that both reports open in windows of their own beside the order window. It also
 * checks that the history report's saved PDF lists the live order. Both report templates are
 * shipped into the program's folder before the menus are installed.
 */
#include "fixture.h"
#include "frmMain.h"
#include "frmorder.h"
#include "frmrpordhist.h"
#include "frmrptoutitm.h"
#include "orderrows.h"
#include "reportfiles.h"
#include "startup.h"
#include "testrunner.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The two reports of the Reports menu, run from the menu while an order is being entered.
class ReportMenusTest : public QObject {
    Q_OBJECT

private slots:
    void reportsRunBesideTheOrderWindowAndSeeItsOrder() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        prog.addVendor("ABC", "Abc Supplies");
        orderrows::addItem(s.vendconn, "AB12", "2.50", "Widget");
        reportfiles::ship(prog.dir(), "outitms.rpt");
        reportfiles::ship(prog.dir(), "vendhist.rpt");
        InstallMenus(s);
        ApplyMenuMask(s, s.vendmask);

        mainWindow(s).entry("mnuNewOrd")->trigger();
        auto* order = mainWindow(s).findChild<frmorder*>();
        QVERIFY(order && order->isVisible());
        // One line of 3 at 2.50 leaves the order Live with a total of 7.50, which the PDF check
        // looks for.
        QTest::mouseClick(order->startButton(), Qt::LeftButton);
        QTest::keyClicks(order->item(frmorder::Code), "AB12");
        QTest::keyClick(order->item(frmorder::Code), Qt::Key_Return);
        order->item(frmorder::Qty)->selectAll();
        QTest::keyClicks(order->item(frmorder::Qty), "3");
        QTest::keyClick(order->item(frmorder::Qty), Qt::Key_Return);
        QCOMPARE(orderrows::headerStatus(s.vendconn, "ABC1000000"), QString("L"));

        // Each entry must be enabled while the order window is open. If it is not, the failure
        // names the entry.
        for (const char* entry : {"mnurptoutitms", "mnurptOrdhist"}) {
            QAction* action = mainWindow(s).entry(entry);
            QVERIFY2(action->isEnabled(), entry);
            action->trigger();
        }
        // No message box may have been shown while the two reports opened.
        QVERIFY(prog.messages().shown().isEmpty());
        auto* outstanding = ReportWindow::existing<frmrptoutitm>();
        auto* history = ReportWindow::existing<frmrpordhist>();
        QVERIFY(outstanding && outstanding->isVisible());
        QVERIFY(history && history->isVisible());
        QCOMPARE(history->parentWidget(), &mainWindow(s));
        QVERIFY(order->isVisible());

        const QString pdf = prog.path("history.pdf");
        // The next save dialog returns this path, so the click on savePdf writes the PDF there.
        prog.messages().nextSaveFile(pdf);
        QTest::mouseClick(history->findChild<QToolButton*>("savePdf"), Qt::LeftButton);
        // The order number, date, Live and the 7.50 total must appear in that order, with any
        // spacing between them.
        QVERIFY(reportfiles::pdfText(pdf).contains(
            QRegularExpression("ABC1000000\\s+15/06/2026\\s+Live\\s+.*7.50")));
    }
};

QUORVEX_TEST(ReportMenusTest)
#include "tst_reportmenus.moc"
