/*
 * Runs the two Maintenance menu entries against a database server and checks that each one shows
 * the same success message as with files. The connections and the selected vendor must survive the
 * run, the data must be intact, and the data folder must stay empty. Every test in the class is
 * skipped unless testengine::onServer() reports the server engine.
 */
#include "fixture.h"
#include "maindrive.h"
#include "sysset.h"
#include "testengine.h"
#include "testrunner.h"

#include <QAction>
#include <QDir>
#include <QtTest>

// The Maintenance entries on a server: the same captions and messages as with files, the
// server's own vacuum and analyse instead of a compaction, the connections kept open, and no
// file made in the data folder.
class ServerMaintenanceTest : public QObject {
    Q_OBJECT

    static QStringList files(const TempProgram& prog) {
        // Hidden entries are listed too, so no file of any kind may appear in the data folder.
        return QDir(prog.dir()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() {
        // A skip here in initTestCase skips every test in the class.
        if (!testengine::onServer())
            QSKIP("runs on the test cluster (QUORVEX_TEST_ENGINE=server)");
    }

    void bothEntriesTidyTheServerAndKeepTheConnections_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Compact System") << "mnucompsys";
        QTest::newRow("Compact Vendor") << "mnucompvend";
    }
    void bothEntriesTidyTheServerAndKeepTheConnections() {
        QFETCH(QString, entry);
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("VEN", "Vendor Ltd");
        Session& s = prog.session();
        // An insert, a delete and a second insert leave one live row and a dead one for the server
        // to clean up.
        s.vendconn.exec("INSERT INTO items VALUES ('A1', 'Widget', 1, 2, 12500, '2030-01-01')");
        s.vendconn.exec("DELETE FROM items");
        s.vendconn.exec("INSERT INTO items VALUES ('B2', 'Gadget', 1, 2, 500, '2030-01-01')");
        QCOMPARE(mainWindow(s).entry(entry)->text().remove('&'),
                 entry == "mnucompsys" ? QString("Compact System") : QString("Compact Vendor"));
        mainWindow(s).entry(entry)->trigger();
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Database maintenance completed sucessfully"}));
        QCOMPARE(prog.messages().shown().first().title, QString("Maintenance complete"));
        QVERIFY(s.sysconn.isOpen() && s.vendconn.isOpen());
        QCOMPARE(s.vendorCode, QString("VEN"));
        QVERIFY(HasOrganisation(s.sysconn));
        // Only the row inserted last remains.
        QCOMPARE(s.vendconn.scalar("SELECT descr FROM items").toString(), QString("Gadget"));
        // The server's planner has counted the rows afresh.
        QCOMPARE(s.vendconn
                     .scalar("SELECT reltuples FROM pg_catalog.pg_class WHERE oid = "
                             "'items'::regclass")
                     .toInt(),
                 entry == "mnucompvend" ? 1 : -1);
        // Nothing is written to the data folder, whereas the file engine makes a temporary copy
        // there.
        QCOMPARE(files(prog), QStringList());
    }
};

QUORVEX_TEST(ServerMaintenanceTest)
#include "tst_servermaintenance.moc"
