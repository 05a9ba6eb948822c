#include "drivenprogram.h"
#include "fixture.h"
#include "testrunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

// A crash while a new vendor's first stage is saved leaves nothing that blocks its code.
class VendorCrashTest : public QObject {
    Q_OBJECT

private slots:
    void killedWhileAddingAndAddedAgainAfterRestart() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        prog.session().sysconn.close();
        QVERIFY(drivenprogram::install(prog));

        QProcess first;
        QVERIFY(drivenprogram::start(first, prog, "addvendor"));
        // Killed outright (kill -9) the moment the vendor's file shows on the disk, while the
        // first stage is still being saved.
        const QDir dir(prog.dir());
        QElapsedTimer waited;
        waited.start();
        while (dir.entryList({"NEW*"}, QDir::Files).isEmpty() && waited.elapsed() < 90000)
            QThread::usleep(200);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(!dir.entryList({"NEW*"}, QDir::Files).isEmpty());
        {
            Database db;
            files::openSystemDb(db, prog.dir());
            QVERIFY(!db.scalar("SELECT 1 FROM vendors WHERE code = 'NEW'").isValid());
        }

        QCOMPARE(drivenprogram::run(prog, "addvendor", "stage two"),
                 QStringList{"stage two NEW Record 1 of 1"});
        Database db;
        files::openSystemDb(db, prog.dir());
        QCOMPARE(db.scalar("SELECT vendor FROM vendors WHERE code = 'NEW'").toString(),
                 QString("New Trade Ltd"));
        // Nothing of the first attempt is left beside the vendor's file.
        QCOMPARE(dir.entryList({"NEW*"}, QDir::Files), QStringList{"NEWvendor.mdb"});
        Database vendor;
        files::openVendorDb(vendor, prog.dir(), "NEWvendor.mdb");
        QCOMPARE(vendor.scalar("SELECT count(*) FROM items").toInt(), 0);
    }
};

QUORVEX_TEST(VendorCrashTest)
#include "tst_vendorcrash.moc"
