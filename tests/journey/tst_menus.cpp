/*
 * Opens each working window from its main-menu entry and checks three things while the window is
 * open and after it closes: the menu mask, the count of open windows and the window's placement.
 * Each test builds its own TempProgram, stores the system data and vendors, installs the menus and
 * applies a mask before it triggers an entry. menuMask reads the current mask back as a string.
 * That string is compared with a fixed string while a window is open, and with the first 18
 * characters of the state's mask after it closes.
 */
#include "drive.h"
#include "fixture.h"
#include "maindrive.h"
#include "startup.h"
#include "testrunner.h"

#include <QAction>
#include <QWindow>
#include <QtTest>

namespace {
using maindrive::menuMask;

// Only visible working windows are collected, so a closed window that is still a child is not
// counted.
QList<WorkingWindow*> openWindows(Session& s) {
    QList<WorkingWindow*> out;
    for (WorkingWindow* w : mainWindow(s).findChildren<WorkingWindow*>())
        if (w->isVisible())
            out << w;
    return out;
}
} // namespace

// Each menu entry opens its own window, which takes the working-window menus and gives back the
// menus of the state it was opened from when it closes.
class MenusTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the menu entry, whether a vendor is selected first, the object name of the
    // window the entry should open and the mask expected while that window is open. Rows with a
    // vendor selected expect a different open mask from those without.
    void entriesOpenTheirWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("vendorSelected");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("openMask");
        QTest::newRow("system defaults") << "mnusysdefault" << false << "frmsysdefaults"
                                         << "010000000000000000";
        QTest::newRow("vendors") << "mnuedvend" << false << "frmaddeditvnd"
                                 << "010000000000000000";
        QTest::newRow("deactivate") << "mnudevend" << false << "frmdeactvend"
                                    << "010000000000000000";
        QTest::newRow("switch vendor") << "mnuswven" << false << "frmswvend"
                                       << "010000000000000000";
        QTest::newRow("items") << "mnueditms" << true << "frmaddedititem"
                               << "010000000000011000";
        QTest::newRow("barcode rules") << "mnubarcodes" << true << "frmbarcodes"
                                       << "010000000000011000";
        QTest::newRow("orders") << "mnuNewOrd" << true << "frmorder"
                                << "010000000000011000";
    }
    void entriesOpenTheirWindows() {
        QFETCH(QString, entry);
        QFETCH(bool, vendorSelected);
        QFETCH(QString, window);
        QFETCH(QString, openMask);
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        // When no vendor is selected, a second vendor, also unselected, is added.
        prog.addVendor("ABC", "Abc Supplies", vendorSelected);
        if (!vendorSelected)
            prog.addVendor("DEF", "Def Trading", false);
        InstallMenus(s);
        frmMain& main = mainWindow(s);
        main.showMaximized();
        drive::activate(&main);
        const QString stateMask = vendorSelected ? s.vendmask : s.novendmask;
        ApplyMenuMask(s, stateMask);
        // Checks the row itself: an entry left disabled by the mask would not open its window, and
        // the checks below would fail for the wrong reason.
        QVERIFY(mainWindow(s).entry(entry)->isEnabled());

        mainWindow(s).entry(entry)->trigger();
        const QList<WorkingWindow*> open = openWindows(s);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->objectName(), window);
        QCOMPARE(menuMask(s), openMask);
        QCOMPARE(s.openwindows, qint16(1));

        // It stays above the main window, maximised as that is, centred over it and on screen.
        WorkingWindow* w = open.first();
        QCOMPARE(w->parentWidget(), &main);
        QCOMPARE(w->windowType(), Qt::Dialog);
        QCOMPARE(w->windowHandle()->transientParent(), main.windowHandle());
        const QRect area = AvailableArea(&main);
        QVERIFY(area.contains(w->frameGeometry()));
        QCOMPARE(w->pos(), CentredCorner(main.frameGeometry(), w->frameGeometry().size(), area));

        open.first()->close();
        QCOMPARE(s.openwindows, qint16(0));
        // Closing gives back the mask of the state the window was opened from, compared on its
        // first 18 characters.
        QCOMPARE(menuMask(s), stateMask.left(18));
    }

    // A window opened while its main window is still taking its place (a first start maximises
    // it) is centred over where the main window ends up, unless someone moved it meanwhile.
    void windowFollowsAMainWindowStillSettling_data() {
        QTest::addColumn<bool>("movedByUser");
        QTest::newRow("left where it opened") << false;
        QTest::newRow("moved by the user") << true;
    }
    // The window opens while the main window is small at the top left. The main window is then set
    // to the whole area. After the wait, the window must be centred over the main window's new
    // frame, or still where the user moved it.
    void windowFollowsAMainWindowStillSettling() {
        QFETCH(bool, movedByUser);
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        prog.addVendor("ABC", "Abc Supplies", false);
        InstallMenus(s);
        frmMain& main = mainWindow(s);
        const QRect area = AvailableArea(&main);
        main.setGeometry(QRect(area.topLeft() + QPoint(10, 40), QSize(420, 300)));
        main.show();
        drive::activate(&main);
        ApplyMenuMask(s, s.novendmask);
        main.entry("mnuswven")->trigger();
        WorkingWindow* w = openWindows(s).first();
        main.setGeometry(area);
        const QPoint moved = w->pos() + QPoint(30, 20);
        if (movedByUser)
            w->move(moved);
        // The wait lets the pending move and resize events run before the position is read.
        QTest::qWait(400);
        QCOMPARE(w->pos(), movedByUser ? moved
                                       : CentredCorner(main.frameGeometry(),
                                                       w->frameGeometry().size(), area));
    }

    void importWithNoFileChosenOnlyRestoresTheMenus() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        prog.addVendor("ABC", "Abc Supplies");
        InstallMenus(s);
        ApplyMenuMask(s, s.vendmask);
        // The next file dialog returns an empty name, as when the user chooses nothing.
        prog.messages().nextOpenFile(QString());
        mainWindow(s).entry("mnuimpitms")->trigger();
        // The dialog was offered with these two filters. No window and no message followed.
        QCOMPARE(prog.messages().lastDialogFilters,
                 QStringList({"Comma Seperated Variable (*.csv)", "Text File(*.txt)"}));
        QVERIFY(openWindows(s).isEmpty());
        QVERIFY(prog.messages().shown().isEmpty());
        QCOMPARE(menuMask(s), s.vendmask.left(18));
        QCOMPARE(s.openwindows, qint16(0));
    }
};

QUORVEX_TEST(MenusTest)
#include "tst_menus.moc"
