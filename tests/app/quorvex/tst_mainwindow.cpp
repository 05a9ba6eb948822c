/*
 * Tests the program's main window through a TempProgram fixture, which supplies a Session and
 * records each message box shown, so a test can read back exactly what the user was told. Tests
 * reach the window through mainWindow(session) and act on it by triggering menu entries, found by
 * object name or index, and by calling the free functions ApplyMenuMask, SetStatusText,
 * CentredCorner and CentreForm. The placement tests share the QSettings group "Settings" with the
 * program itself, so each of them first clears that group to start from the defaults.
 */
#include "drive.h"
#include "fixture.h"
#include "maindrive.h"
#include "startup.h"
#include "sysset.h"
#include "testrunner.h"
#include "workingwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {
using maindrive::menuMask;

// Removing the whole group makes the next main window fall back to its default placement and lets
// a test check that nothing was written.
void clearPlacement() {
    QSettings settings("Quorvex", "Quorvex");
    settings.remove("Settings");
}

QList<int> savedPlacement() {
    QSettings settings("Quorvex", "Quorvex");
    settings.beginGroup("Settings");
    QList<int> out;
    // Values are read as text and then truncated through float, because the program stores
    // placement as strings; a stored "1500" gives 1500.
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        out << int(settings.value(key).toString().toFloat());
    return out;
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // entry() takes either an object name or a position; position 18 is the last entry, so 19
    // gives null.
    void menusInOrderWithCaptionsAndShortcuts() {
        TempProgram prog;
        frmMain& main = mainWindow(prog.session());
        QStringList menus;
        for (QAction* a : main.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus,
                 QStringList({"&File", "&Orders", "&Items", "&Vendors", "&Reports", "&Maintance"}));
        auto* file = main.findChild<QMenu*>("mnuFile");
        QStringList fileEntries;
        for (QAction* a : file->actions())
            fileEntries << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(fileEntries, QStringList({"&Swich Vendor", "-", "&About", "E&xit"}));
        QCOMPARE(main.entry("mnuFileExit")->shortcut(), QKeySequence("Ctrl+X"));
        QCOMPARE(main.entry("mnubarcodes")->shortcut(), QKeySequence("Ctrl+B"));
        QVERIFY(main.entry("mnuimpitms")->shortcut().isEmpty());
        QCOMPARE(main.entry(18)->objectName(), QString("mnucompvend"));
        QCOMPARE(main.entry(9)->text(), QString("&Add/Edit Items"));
        QVERIFY(main.entry(19) == nullptr);
        QCOMPARE(main.windowTitle(), QString("Quorvex"));
    }

    // Each mask has 20 characters, one per position.
    void masksEnableTheirEntries_data() {
        QTest::addColumn<QString>("mask");
        QTest::newRow("no vendor") << "11100000000110011011";
        QTest::newRow("vendor") << "11111111111001100100";
        QTest::newRow("maintenance window") << "01000000000000000010";
        QTest::newRow("vendor window") << "01000000000001100000";
        QTest::newRow("about only") << "01000000000000000000";
    }
    void masksEnableTheirEntries() {
        QFETCH(QString, mask);
        TempProgram prog;
        mainWindow(prog.session());
        // Enabling every entry first means that each 0 in the mask under test has to actively
        // disable an entry.
        ApplyMenuMask(prog.session(), "11111111111111111111");
        ApplyMenuMask(prog.session(), mask);
        // Positions 19 and 20 drive nothing.
        QCOMPARE(menuMask(prog.session()), mask.left(18));
        // A mask of the right length must show no message.
        QVERIFY(prog.messages().shown().isEmpty());
    }

    void wrongLengthMaskIsReportedAndStillApplied() {
        TempProgram prog;
        mainWindow(prog.session());
        // A 4-character mask is shorter than the 20 expected, so a message is shown, yet its
        // characters still apply to the first four entries.
        ApplyMenuMask(prog.session(), "0101");
        QCOMPARE(prog.messages().texts(), QStringList({"The menu option is the wrong length"}));
        QCOMPARE(prog.messages().shown().first().title, QString("Quorvex"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::None);
        QCOMPARE(menuMask(prog.session()).left(4), QString("0101"));
    }

    void statusTextShowsNoVendorWhenEmpty() {
        TempProgram prog;
        mainWindow(prog.session());
        SetStatusText(prog.session(), "Acme Supplies");
        // An empty vendor text is replaced by a fixed placeholder in the panel.
        QCOMPARE(mainWindow(prog.session()).panelText(), QString("Acme Supplies"));
        SetStatusText(prog.session(), QString());
        QCOMPARE(mainWindow(prog.session()).panelText(), QString("No Vendor Selected"));
    }

    // A note stands in panel 1 for a few seconds, then the panel's own text returns: the latest,
    // when it changed meanwhile.
    void aNoteGivesWayToThePanelsText() {
        TempProgram prog;
        frmMain& main = mainWindow(prog.session());
        SetStatusText(prog.session(), "Acme Supplies");
        // The note replaces the panel text at once, and a status change while the note is up does
        // not overwrite it.
        main.showNote("Saved /tmp/order.pdf");
        QCOMPARE(main.panelText(), QString("Saved /tmp/order.pdf"));
        SetStatusText(prog.session(), "Bolt Brothers");
        QCOMPARE(main.panelText(), QString("Saved /tmp/order.pdf"));
        // The check polls for up to NoteMs plus 2000 ms of slack before it expects the latest
        // status text to return.
        QTRY_COMPARE_WITH_TIMEOUT(main.panelText(), QString("Bolt Brothers"),
                                  MainFrame::NoteMs + 2000);
    }

    // With no vendor selected the empty workspace names the next step, and only while the menu
    // entry it names can be used: adding a vendor while there is none, then selecting one.
    void theWorkspaceSaysWhatToDoNext() {
        TempProgram prog;
        // The system database and the stored organisation must both be in place before the
        // window's hint can advise on vendors.
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        InstallMenus(s);
        frmMain& main = mainWindow(s);
        main.show();
        main.activateMain();
        auto* hint = main.findChild<QLabel*>("lblhint");
        QCOMPARE(main.hint(), QString("Add a vendor with Ctrl+V"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QString("Add a vendor with Ctrl+V"));

        // Not while a working window is open; a vendor added meanwhile changes the advice.
        main.entry("mnuedvend")->trigger();
        QCOMPARE(main.hint(), QString());
        QVERIFY(!hint->isVisible());
        prog.addVendor("ABC", "Acme Supplies", false);
        auto* vendorWindow = drive::activated(main.findChild<QWidget*>("frmaddeditvnd"));
        QVERIFY(vendorWindow);
        // Escape closes the working window, so openwindows drops back to 0 and the hint is worked
        // out again, this time for the vendor that was added in the meantime.
        QTest::keyClick(vendorWindow, Qt::Key_Escape);
        QCOMPARE(s.openwindows, qint16(0));
        QCOMPARE(main.hint(), QString("Select a vendor with Ctrl+S"));

        // Gone once a vendor is selected, back when it is closed.
        auto select = [&](const QString& entry) {
            main.entry("mnuswven")->trigger();
            // The window of an earlier choice may linger, closed, until events run.
            QWidget* chooser = nullptr;
            // Only a visible chooser is used, so a closed window from an earlier call that has not
            // yet been deleted is skipped.
            for (QWidget* w : main.findChildren<QWidget*>("frmswvend"))
                if (w->isVisible())
                    chooser = drive::activated(w);
            QVERIFY(chooser);
            auto* list = chooser->findChild<QComboBox*>("cmbvendors");
            list->setCurrentIndex(list->findText(entry));
            // Return confirms the choice and closes the chooser, so openwindows must be 0 again
            // afterwards.
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(s.openwindows, qint16(0));
        };
        select("ABC - Acme Supplies");
        QCOMPARE(s.vendorCode, QString("ABC"));
        QCOMPARE(main.hint(), QString());
        QVERIFY(!hint->isVisible());
        // The close entry in the list clears vendorCode, which brings back the hint to select a
        // vendor.
        select("Close Vendor - Acme Supplies");
        QCOMPARE(s.vendorCode, QString());
        QCOMPARE(main.hint(), QString("Select a vendor with Ctrl+S"));
        QVERIFY(prog.messages().shown().isEmpty());
    }

    void placementDefaultsAndIsSavedInTwips() {
        clearPlacement();
        // Settings are kept in twips and the window in pixels. If tpp were 15, the default of 1000
        // twips would give 66 pixels and 6500 twips would give 433.
        const double tpp = twipsPerPixel();
        {
            TempProgram prog;
            frmMain& main = mainWindow(prog.session());
            QCOMPARE(main.pos(), QPoint(int(1000 / tpp), int(1000 / tpp)));
            QCOMPARE(main.size(), QSize(int(6500 / tpp), int(6500 / tpp)));
            main.show();
            main.move(100, 50);
            main.resize(640, 480);
            // The window is closed inside the block so that the fixture is gone before the stored
            // values are read.
            main.beginUnload();
            main.close();
        }
        // The stored values are the pixel positions multiplied by tpp; if tpp were 15, a left of
        // 100 pixels would be stored as 1500.
        QCOMPARE(savedPlacement(),
                 QList<int>({int(100 * tpp), int(50 * tpp), int(640 * tpp), int(480 * tpp)}));
        {
            TempProgram prog;
            // A second start converts the stored twips back into pixels, so the earlier position
            // and size come back unchanged.
            QCOMPARE(mainWindow(prog.session()).pos(), QPoint(100, 50));
            QCOMPARE(mainWindow(prog.session()).size(), QSize(640, 480));
        }
    }

    void aPlacementFromALargerScreenIsBroughtOnScreen() {
        clearPlacement();
        {
            QSettings settings("Quorvex", "Quorvex");
            settings.beginGroup("Settings");
            // Saved at 1600, 20 with 3000 by 400 device-independent pixels.
            settings.setValue("MainLeft", "24000");
            settings.setValue("MainTop", "300");
            settings.setValue("MainWidth", "45000");
            settings.setValue("MainHeight", "6000");
        }
        TempProgram prog;
        frmMain& main = mainWindow(prog.session());
        const QRect area = AvailableArea(&main);
        // The 3000-pixel width is limited to the available width, while the height of 400 is kept.
        QCOMPARE(main.size(), QSize(area.width(), 400));
        // The left edge moves to the start of the area, since a window as wide as the area must
        // start there, and the top of 20 stays unless the area starts lower.
        QCOMPARE(main.pos(), QPoint(area.left(), std::max(area.top(), 20)));
        clearPlacement();
    }

    void minimisedCloseSavesNothingAndFirstStartMaximises() {
        clearPlacement();
        {
            TempProgram prog;
            frmMain& main = mainWindow(prog.session());
            main.show();
            // A window that is minimised when it closes saves no placement at all.
            main.setWindowState(Qt::WindowMinimized);
            main.beginUnload();
            main.close();
        }
        QSettings settings("Quorvex", "Quorvex");
        QVERIFY(!settings.contains("Settings/MainLeft"));
        TempProgram prog;
        // With dbcreated set and no stored placement, the window opens maximised.
        prog.session().dbcreated = true;
        QVERIFY(mainWindow(prog.session()).windowState() & Qt::WindowMaximized);
    }

    void closeIsRefusedWhileWindowsAreOpen() {
        TempProgram prog;
        prog.openSystem();
        Session& s = prog.session();
        frmMain& main = mainWindow(s);
        main.show();
        // The QPointer lets the test keep using the window, and it turns null if the window is
        // deleted.
        QPointer<WorkingWindow> open = new WorkingWindow(s, "frmopen", "Open");
        open->show();
        // The window is minimised so the test can check that a refused close restores it and
        // brings it forward.
        open->showMinimized();
        QCOMPARE(s.openwindows, qint16(1));
        // close() returns false, the main window stays visible, and the system connection stays
        // open.
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        // What kept the program open is brought forward.
        QVERIFY(!open->isMinimized());
        // Activation happens after pending events have run, so the test polls until the window is
        // active.
        QTRY_VERIFY(open->isActiveWindow());
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Please close any active windows before closing the software!"}));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        QCOMPARE(prog.messages().shown().first().title, QString("Quorvex"));
        QVERIFY(s.sysconn.isOpen());

        // With nothing open the close ends the program: databases closed, vendor forgotten.
        open->close();
        QCOMPARE(s.openwindows, qint16(0));
        // A vendor is added so the test can show that the final close also closes the vendor
        // connection and clears the vendor code.
        prog.addVendor("ABC", "Abc Ltd");
        QVERIFY(main.close());
        QVERIFY(!s.sysconn.isOpen());
        QVERIFY(!s.vendconn.isOpen());
        QVERIFY(s.vendorCode.isEmpty());
    }

    void centredCornerKeepsTheWindowOnScreen_data() {
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("corner");
        const QRect desk(0, 0, 1600, 1000);
        // 100 + (800 − 200)/2 = 400 and 100 + (600 − 100)/2 = 350: a window that already fits is
        // simply centred over the main window.
        QTest::newRow("over a normal main window")
            << QRect(100, 100, 800, 600) << QSize(200, 100) << desk << QPoint(400, 350);
        QTest::newRow("over a maximised main window")
            << desk << QSize(400, 300) << desk << QPoint(600, 350);
        // Centring gives x = 1400, but the right edge 2000 lies past 1600, so x is pulled back to
        // 1600 − 600 = 1000.
        QTest::newRow("main window partly off the right edge")
            << QRect(1200, 100, 800, 600) << QSize(600, 400) << desk << QPoint(1000, 200);
        // Centring gives y = −300 + (600 − 400)/2 = −200, which is raised to the top of the area
        // at 0.
        QTest::newRow("main window partly above the top")
            << QRect(100, -300, 800, 600) << QSize(200, 400) << desk << QPoint(400, 0);
        // x = (683 − 600)/2 = 41, while y = (512 − 700)/2 = −94 is clamped to 0.
        QTest::newRow("small screen, window taller than the main window")
            << QRect(0, 0, 683, 512) << QSize(600, 700) << QRect(0, 0, 683, 512) << QPoint(41, 0);
        // A window wider and taller than the area is placed at the area's top-left corner, here at
        // y 30, just below the panel.
        QTest::newRow("larger than the area, under a top panel")
            << QRect(0, 30, 683, 482) << QSize(900, 700) << QRect(0, 30, 683, 482) << QPoint(0, 30);
    }
    void centredCornerKeepsTheWindowOnScreen() {
        QFETCH(QRect, over);
        QFETCH(QSize, outer);
        QFETCH(QRect, area);
        QFETCH(QPoint, corner);
        QCOMPARE(CentredCorner(over, outer, area), corner);
    }

    void centreFormCentresOverTheMainWindowMaximisedOrNot() {
        TempProgram prog;
        frmMain& main = mainWindow(prog.session());
        main.show();
        main.move(100, 100);
        main.resize(400, 300);
        QWidget child(&main, WorkingWindowFlags());
        child.resize(200, 100);
        CentreForm(&main, &child);
        // Offsets are (400 − 200)/2 = 100 and (300 − 100)/2 = 100, added to the main window's
        // position.
        QCOMPARE(child.pos(), main.pos() + QPoint(100, 100));
        main.setWindowState(Qt::WindowMaximized);
        const QRect area = AvailableArea(&main);
        // Maximising is applied asynchronously, so the test waits until the frame fills the
        // available area.
        QTRY_COMPARE(main.frameGeometry(), area);
        CentreForm(&main, &child);
        // The child's frame is the main window's until it has its own.
        const QSize outer = child.size().grownBy(WindowFrame(&child, &main));
        // Once maximised, the child is centred over the available area and its outer size is used,
        // including the frame.
        QCOMPARE(child.pos(), area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                      (area.height() - outer.height()) / 2));
    }

    void splashAndAboutShowTheirControls() {
        frmsplash splash;
        // In splash mode only the progress label is shown; the close and web buttons are hidden.
        splash.setShowAsSplash(true);
        splash.show();
        auto visible = [&](const char* name) {
            return splash.findChild<QWidget*>(name)->isVisible();
        };
        QVERIFY(visible("Label3"));
        QVERIFY(!visible("Command1") && !visible("cmdie"));
        QCOMPARE(splash.findChild<QLabel*>("Label3")->text(),
                 QString("Initializing application. Please wait..."));
        QCOMPARE(splash.findChild<QLabel*>("label1")->text(),
                 QString("Quorvex v%1").arg(QStringLiteral(QUORVEX_VERSION_TEXT)));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        // A splash screen: no title bar, no window buttons.
        QCOMPARE(splash.windowType(), Qt::SplashScreen);

        // Switching mode on a visible window keeps it visible, turns it into a dialog without
        // minimise or maximise buttons, and swaps which controls are shown.
        splash.setShowAsSplash(false);
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.windowType(), Qt::Dialog);
        QVERIFY(!(splash.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!visible("Label3") && !visible("lblDataFolder"));
        QVERIFY(visible("Command1") && visible("cmdie"));
        QString opened;
        // Replacing the URL opener records the address instead of opening a browser.
        frmsplash::setUrlOpener([&](const QString& address) { opened = address; });
        QTest::mouseClick(splash.findChild<QPushButton*>("cmdie"), Qt::LeftButton);
        QCOMPARE(opened, frmsplash::webAddress());
        QCOMPARE(splash.findChild<QPushButton*>("cmdie")->text(), frmsplash::webAddress());
    }

    void aboutOpensTheAboutBoxOnTop() {
        TempProgram prog;
        frmMain& main = mainWindow(prog.session());
        main.show();
        main.entry("mnuabout")->trigger();
        auto* about = main.findChild<frmsplash*>();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        // The about box is a frmsplash child of the main window that is not in splash mode, and
        // its progress label is empty.
        QVERIFY(!about->ShowAsSplash());
        QVERIFY(about->findChild<QLabel*>("Label3")->text().isEmpty());
        // Where the databases and templates are, for a backup or a changed template.
        auto* folder = about->findChild<QLabel*>("lblDataFolder");
        QVERIFY(folder->isVisible());
        QCOMPARE(folder->text(), "Data folder: " + QDir::toNativeSeparators(prog.dir()));
        QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(about->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // The box is removed only after events run, so the test polls until no frmsplash child
        // remains.
        QTRY_VERIFY(main.findChild<frmsplash*>() == nullptr);
    }

    void compactSystemReportsAndReopens() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        mainWindow(s).entry("mnucompsys")->trigger();
        // Triggering twice shows that a compaction leaves the database ready for the next one.
        mainWindow(s).entry("mnucompsys")->trigger();
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Database maintenance completed sucessfully",
                              "Database maintenance completed sucessfully"}));
        QCOMPARE(prog.messages().shown().first().title, QString("Maintenance complete"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Information);
        // The temporary compacted copy does not stay in the data folder, and the reopened system
        // database still holds the organisation.
        QVERIFY(!QFile::exists(prog.path("Quorvexcomp.mdb")));
        QVERIFY(s.sysconn.isOpen());
        QVERIFY(HasOrganisation(s.sysconn));
    }

    void compactVendorKeepsTheVendorSelected() {
        TempProgram prog;
        prog.openSystem();
        prog.addVendor("VEN", "Vendor Ltd");
        Session& s = prog.session();
        // A row is added so the test can check that the vendor's data outlives the compaction and
        // reopening.
        s.vendconn.exec("INSERT INTO items VALUES ('A1', 'Widget', 1, 2, 12500, '2030-01-01')");
        mainWindow(s).entry("mnucompvend")->trigger();
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Database maintenance completed sucessfully"}));
        QCOMPARE(s.vendorCode, QString("VEN"));
        QVERIFY(s.vendconn.isOpen());
        QCOMPARE(s.vendconn.scalar("SELECT descr FROM items WHERE code = 'A1'").toString(),
                 QString("Widget"));
    }

    void failedCompactionSaysSoAndReopens() {
        TempProgram prog;
        prog.openSystem();
        Session& s = prog.session();
        // A directory where the copy must go makes the compaction fail.
        QDir(prog.dir()).mkdir("Quorvexcomp.mdb");
        QFile marker(prog.path("Quorvexcomp.mdb/keep"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        mainWindow(s).entry("mnucompsys")->trigger();
        QCOMPARE(prog.messages().texts(), QStringList({"Database maintenance failed"}));
        QCOMPARE(prog.messages().shown().first().title, QString("Maintenance failed"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        QVERIFY(s.sysconn.isOpen());
        // After the failure the system database is open again and can be queried.
        QCOMPARE(s.sysconn.scalar("SELECT count(*) FROM vendors").toInt(), 0);
    }
};

QUORVEX_TEST(MainWindowTest)
#include "tst_mainwindow.moc"
