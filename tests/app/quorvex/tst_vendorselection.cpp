/*
 * Drives Quorvex's main window through vendor selection and checks what follows from each
 * selection. Each test builds a TempProgram with the main window and the vendors of
 * vendorselection::prepare, selects vendors by the text of their list entry, and then checks the
 * session, the messages shown, the menu mask and the open windows. A live order found at selection
 * goes to the handler the main window holds. If there is no handler yet, the order waits until one
 * is set, and it is dropped if another vendor is selected first. The file tests count the pages
 * SQLite had to read from disk on reselection, which tells whether the whole vendor file was read
 * through.
 */
#include "fixture.h"
#include "maindrive.h"
#include "orderrows.h"
#include "startup.h"
#include "testrunner.h"
#include "vendorselection.h"

#include <QDir>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

// Vendor selection as it meets Quorvex's main window: the live order handed to the order window
// it sets up, the compaction entries of its Maintenance menu, and its menus opening the vendor
// windows.

using maindrive::menuMask;
using vendorselection::addLiveOrder;
using vendorselection::selectEntry;

namespace {

// The vendors of vendorselection::prepare under Quorvex's own main window.
void prepare(TempProgram& prog) {
    // Brings up the session's main window before the vendors are prepared.
    mainWindow(prog.session());
    vendorselection::prepare(prog);
}

// Pages the vendor connection has read from its file since it opened.
int pagesRead(Session& s) {
    int read = 0, highest = 0;
    // A cache miss is a page the connection had to read from the file. The highest value is
    // unused. The final 0 leaves the counter running, so repeated calls see the same total.
    sqlite3_db_status(s.vendconn.handle(), SQLITE_DBSTATUS_CACHE_MISS, &read, &highest, 0);
    return read;
}

} // namespace

class VendorSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void liveOrderIsHandedToTheOrderWindow() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        addLiveOrder(prog, "BBB");
        int recovered = 0;
        QString vendorAtRecovery;
        // The handler is set before the selection, so recovery runs inside selectEntry and the
        // checks in it see the state at that moment. A failing QCOMPARE there leaves only the
        // lambda, but it still marks the test failed.
        mainWindow(s).setLiveOrderHandler([&] {
            ++recovered;
            vendorAtRecovery = s.vendorCode;
            // The order window comes up over the vendor menus, with the selection window gone.
            QCOMPARE(menuMask(s), s.vendmask.left(18));
            for (const frmswvend* w : mainWindow(s).findChildren<frmswvend*>())
                QVERIFY(!w->isVisible());
        });
        // The vendor name itself holds " - ", so the entry text carries two dashes; the panel text
        // elsewhere shows the name kept whole.
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        QCOMPARE(prog.messages().texts(),
                 QStringList{"An order has been found in the Live state, the system will now "
                             "recover this order!"});
        QCOMPARE(prog.messages().shown().first().title, QString("System Recovery"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(recovered, 1);
        QCOMPARE(vendorAtRecovery, QString("BBB"));
        // Once the order has been handed over, nothing is left pending for a later handler.
        QVERIFY(!mainWindow(s).liveOrderPending());

        // A vendor without a live order hands nothing over.
        prog.messages().clear();
        // AAA has no live order, so no message appears and the handler's count stays at one.
        selectEntry(prog, "AAA - Alpha Supplies");
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(recovered, 1);
    }

    // With no handler yet, the selection leaves the order pending, and setting the handler
    // delivers it at once, exactly one time.
    void liveOrderWaitsForTheOrderWindow() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        addLiveOrder(prog, "AAA");
        selectEntry(prog, "AAA - Alpha Supplies");
        QVERIFY(mainWindow(s).liveOrderPending());
        int recovered = 0;
        mainWindow(s).setLiveOrderHandler([&] { ++recovered; });
        QCOMPARE(recovered, 1);
        QVERIFY(!mainWindow(s).liveOrderPending());
    }

    // Selecting BBB, which has no live order, clears the request AAA left pending.
    void liveOrderRequestIsDroppedWithItsVendor() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        addLiveOrder(prog, "AAA");
        selectEntry(prog, "AAA - Alpha Supplies");
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        QVERIFY(!mainWindow(s).liveOrderPending());
    }

    // Each row names what happened to BBB's file between two selections, and whether the second
    // selection is expected to read nearly all of it from disk.
    void fileIsReadThroughUnlessAsLeft_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("readThrough");
        QTest::newRow("closed by the program") << "closed" << false;
        QTest::newRow("compacted by the program") << "compacted" << false;
        QTest::newRow("its compaction failed") << "compaction failed" << true;
        QTest::newRow("written by another program") << "written" << true;
        QTest::newRow("its log left behind") << "log" << true;
        QTest::newRow("replaced by a copy") << "copied" << true;
    }
    void fileIsReadThroughUnlessAsLeft() {
        QFETCH(QString, since);
        QFETCH(bool, readThrough);
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        const QString path = prog.path("BBBvendor.mdb");
        {
            // Large enough that a selection reads a small part of it.
            Database db;
            files::openVendorDb(db, prog.dir(), "BBBvendor.mdb");
            Transaction tx(db);
            // 8000 items make the file well over 150 pages, so reading only a small part of it is
            // clearly below half the file.
            for (int i = 0; i < 8000; ++i)
                orderrows::addItem(db, QString("W%1").arg(i), "1.50", QString("Widget %1").arg(i));
            tx.commit();
        }
        // The first selection opens BBB's file, which is the state the later rows change or keep.
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        if (since.startsWith("compact")) {
            // A folder where the compacted copy would go makes the compaction fail.
            if (since == "compaction failed")
                QVERIFY(QDir().mkpath(files::scratchPath(prog.dir())));
            mainWindow(s).entry("mnucompvend")->trigger();
            QCOMPARE(prog.messages().texts().last(),
                     since == "compacted" ? QString("Database maintenance completed sucessfully")
                                          : QString("Database maintenance failed"));
        }
        // Switching to AAA lets go of BBB's file. The "closed" row does nothing beyond this
        // switch.
        selectEntry(prog, "AAA - Alpha Supplies");
        Database other;
        if (since == "written" || since == "log") {
            // A second connection from outside the session writes a row into BBB's file.
            files::openVendorDb(other, prog.dir(), "BBBvendor.mdb");
            orderrows::addItem(other, "NEW", "2.00", "Added elsewhere");
            // Closed, the change is folded into the file; left open, it waits in the log.
            if (since == "written")
                other.close();
        } else if (since == "copied") {
            // Copying, removing and renaming leaves the same bytes at the same path, but in a
            // different file.
            const QString copy = prog.path("copy.mdb");
            QVERIFY(QFile::copy(path, copy));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(copy, path));
        }
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        QCOMPARE(s.vendorCode, QString("BBB"));
        const int pages = s.vendconn.scalar("PRAGMA page_count").toInt();
        QVERIFY2(pages > 150, qPrintable(QString::number(pages)));
        // For example, with 200 pages a read-through must read at least 180 pages (200 * 9 / 10),
        // and otherwise fewer than 100.
        if (readThrough)
            QVERIFY2(pagesRead(s) >= pages * 9 / 10, qPrintable(QString::number(pagesRead(s))));
        else
            QVERIFY2(pagesRead(s) < pages / 2, qPrintable(QString::number(pagesRead(s))));
    }

    // Two compactions in a row keep BBB selected, its connection open on the same file name and
    // its rows intact.
    void compactVendorKeepsTheSelection() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        Database db;
        files::openVendorDb(db, prog.dir(), "BBBvendor.mdb");
        orderrows::addItem(db, "W1", "9.99", "Widget");
        db.close();
        selectEntry(prog, "BBB - Beta - Trade Ltd");
        QVERIFY(mainWindow(s).entry("mnucompvend")->isEnabled());
        mainWindow(s).entry("mnucompvend")->trigger();
        mainWindow(s).entry("mnucompvend")->trigger();
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Database maintenance completed sucessfully",
                              "Database maintenance completed sucessfully"}));
        QCOMPARE(s.vendorCode, QString("BBB"));
        QCOMPARE(mainWindow(s).panelText(), QString("Beta - Trade Ltd"));
        QVERIFY(s.vendconn.isOpen());
        QCOMPARE(QFileInfo(s.vendconn.path()).fileName(), QString("BBBvendor.mdb"));
        QCOMPARE(s.vendconn.scalar("SELECT descr FROM items WHERE code = 'W1'").toString(),
                 QString("Widget"));
        // No Quorvexcomp.mdb is left in the program's folder after compaction.
        QVERIFY(!QFile::exists(prog.path("Quorvexcomp.mdb")));
        // The other vendor's file is untouched by it.
        QVERIFY(QFile::exists(prog.path("AAAvendor.mdb")));
    }

    // Once the selected vendor's file is gone, compaction fails, the file can't be reopened, and
    // the session falls back to no vendor.
    void compactingAVanishedVendorLeavesNoneSelected() {
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        selectEntry(prog, "AAA - Alpha Supplies");
        QVERIFY(QFile::remove(prog.path("AAAvendor.mdb")));
        mainWindow(s).entry("mnucompvend")->trigger();
        QCOMPARE(prog.messages().texts().first(), QString("Database maintenance failed"));
        // Exactly two messages: the maintenance failure, then the one about reopening.
        QCOMPARE(prog.messages().texts().size(), 2);
        QVERIFY(prog.messages().texts().last().startsWith(
            QStringLiteral("The vendor database %1 could not be opened again")
                .arg(QDir::toNativeSeparators(prog.path("AAAvendor.mdb")))));
        QVERIFY(s.vendorCode.isEmpty());
        QVERIFY(!s.vendconn.isOpen());
        QCOMPARE(mainWindow(s).panelText(), QString("No Vendor Selected"));
        // The menus go back to the first 18 entries of the no-vendor mask.
        QCOMPARE(menuMask(s), s.novendmask.left(18));
    }

    void menuEntriesOpenTheVendorWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("switch") << "mnuswven"
                                << "frmswvend";
        QTest::newRow("add/edit") << "mnuedvend"
                                  << "frmaddeditvnd";
        QTest::newRow("deactivate") << "mnudevend"
                                    << "frmdeactvend";
    }
    // Each row's menu entry must open its window with no vendor selected. While that window is
    // open, the menus follow the maintenance mask and the open-window count is one. Closing the
    // window restores both.
    void menuEntriesOpenTheVendorWindows() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        TempProgram prog;
        prepare(prog);
        Session& s = prog.session();
        // Menus are installed and set to the no-vendor mask, so the entry is enabled without any
        // selection.
        InstallMenus(s);
        ApplyMenuMask(s, s.novendmask);
        QVERIFY(mainWindow(s).entry(entry)->isEnabled());
        mainWindow(s).entry(entry)->trigger();
        QWidget* opened = nullptr;
        // Searches the visible top-level widgets by object name. If more than one matches, the
        // last one is kept.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window && w->isVisible())
                opened = w;
        QVERIFY(opened);
        QCOMPARE(s.openwindows, qint16(1));
        QCOMPARE(menuMask(s), s.maintmask.left(18));
        // close() returns true only when the window accepts closing, which has to happen before
        // the count and mask can go back.
        QVERIFY(opened->close());
        QCOMPARE(s.openwindows, qint16(0));
        QCOMPARE(menuMask(s), s.novendmask.left(18));
    }
};

QUORVEX_TEST(VendorSelectionTest)
#include "tst_vendorselection.moc"
