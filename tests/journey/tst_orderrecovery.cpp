/*
 * Leaves an order in the Live state and checks it comes back when vendor ABC is selected, once
 * across two separate runs of a driven program and once inside this process. prepare writes the
 * organisation, the unselected vendor and one item, so each run finds them on disk. In the first
 * test, this process's system connection is closed before the driven program is installed and run.
 */
#include "drivenprogram.h"
#include "fixture.h"
#include "frmorder.h"
#include "frmswvend.h"
#include "maindrive.h"
#include "ordergrid.h"
#include "orderrows.h"
#include "startup.h"
#include "testrunner.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Organisation, vendor ABC (not selected) and its item AB12, as the program finds them on disk.
void prepare(TempProgram& prog) {
    prog.openSystem();
    prog.storeOrganisation();
    prog.addVendor("ABC", "Acme Supplies", false);
    // Uses a connection of its own to the vendor file, since the vendor is added without being
    // selected.
    Database db;
    files::openVendorDb(db, prog.dir(), files::vendorFileName("ABC"));
    orderrows::addItem(db, "AB12", "2.50", "Widget");
}

const QString RecoveryMessage =
    "System Recovery|An order has been found in the Live state, the system will now recover this "
    "order!";

} // namespace

// An order left live, by a window closed without leaving it or by a program that stopped, comes
// back the next time its vendor is selected.
class OrderRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void killedAfterALineAndRecoveredOnVendorSelection() {
        TempProgram prog;
        prepare(prog);
        prog.session().sysconn.close();
        QVERIFY(drivenprogram::install(prog));

        // The first run enters one line and stops. The second run starts afresh and must show the
        // recovery message, then the same order, still Live, with the same line.
        const QStringList entered = drivenprogram::run(prog, "enter", "entered ");
        QCOMPARE(entered, QStringList{"entered ABC1000000 AB12|Widget|3|2.50|1"});

        const QStringList recovered = drivenprogram::run(prog, "recover", "order ");
        QCOMPARE(recovered, QStringList({"message " + RecoveryMessage,
                                         "order ABC1000000 L - Live AB12|Widget|3|2.50|1"}));
    }

    void vendorSelectionOpensTheWindowOnTheLiveOrder() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        {
            Database db;
            files::openVendorDb(db, prog.dir(), files::vendorFileName("ABC"));
            orderrows::addOrder(db, "ABC1000003", "L", "7.50");
            orderrows::addLine(db, "ABC1000003", 1, "AB12", 3, "2.50");
        }
        InstallMenus(s);
        ApplyMenuMask(s, s.novendmask);
        mainWindow(s).entry("mnuswven")->trigger();
        auto* select = mainWindow(s).findChild<frmswvend*>();
        QVERIFY(select);
        select->list()->setCurrentIndex(select->list()->findText("ABC - Acme Supplies"));
        QTest::mouseClick(select->findChild<QPushButton*>("cmdbutton(0)"), Qt::LeftButton);

        QStringList shown;
        for (const MessageRecorder::Shown& m : prog.messages().shown())
            shown << m.title + "|" + m.text;
        // Exactly one message, the recovery notice, is shown, and the order window then opens on
        // the live order with its line.
        QCOMPARE(shown, QStringList{RecoveryMessage});
        const QList<frmorder*> open = mainWindow(s).findChildren<frmorder*>();
        QCOMPARE(open.size(), 1);
        frmorder* w = open.first();
        QVERIFY(w->isVisible());
        QCOMPARE(w->orderstate(), QString("LIVEORDER"));
        QCOMPARE(w->header(frmorder::OrderNumber)->text(), QString("ABC1000003"));
        QCOMPARE(w->header(frmorder::Status)->text(), QString("L - Live"));
        QCOMPARE(w->grid()->lines()->cellText(1, 1), QString("AB12"));
        QCOMPARE(s.openwindows, qint16(1));
    }
};

QUORVEX_TEST(OrderRecoveryTest)
#include "tst_orderrecovery.moc"
