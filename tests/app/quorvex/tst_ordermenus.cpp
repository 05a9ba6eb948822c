/*
 * Tests that each entry of the Orders menu opens exactly one order window in the mode matching
 * that entry. Every row builds a session with a system database, an organisation, vendor ABC and
 * one order. It then applies the vendor mask so the entries are enabled, installs the menus and
 * triggers the entry under test.
 */
#include "fixture.h"
#include "frmorder.h"
#include "maindrive.h"
#include "orderrows.h"
#include "startup.h"
#include "testrunner.h"

#include <QAction>
#include <QtTest>

// The Orders menu of Quorvex's main window opens the order window in each entry's mode.
class OrderMenusTest : public QObject {
    Q_OBJECT

private slots:
    void menuEntriesOpenTheirModes_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("mode");
        QTest::newRow("new") << "mnuNewOrd"
                             << "NEWORDER";
        QTest::newRow("load") << "mnuLdOrd"
                              << "LOADORDER";
        QTest::newRow("print") << "mnuprtord"
                               << "PRINTORDER";
        QTest::newRow("export") << "mnuexpord"
                                << "EXPORDER";
        QTest::newRow("receive") << "mnuRcvOrd"
                                 << "RCVORDER";
    }
    void menuEntriesOpenTheirModes() {
        QFETCH(QString, entry);
        QFETCH(QString, mode);
        TempProgram prog;
        Session& s = prog.session();
        // The main window is made before the databases are opened.
        mainWindow(s);
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        // The vendor mask enables the entries that need a selected vendor, so they can be
        // triggered.
        ApplyMenuMask(s, s.vendmask);
        // One existing order gives the load, print, export and receive modes something to act on.
        orderrows::addOrder(s.vendconn, "ABC1000001", "P", "1.00");
        InstallMenus(s);
        mainWindow(s).entry(entry)->trigger();
        const QList<frmorder*> open = mainWindow(s).findChildren<frmorder*>();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->orderstate(), mode);
        // The triggering entry stays disabled while its order window is open.
        QVERIFY(!mainWindow(s).entry(entry)->isEnabled());
    }
};

QUORVEX_TEST(OrderMenusTest)
#include "tst_ordermenus.moc"
