/*
 * Exercises the local start in a temporary program folder. The cases vary whether the system
 * database file exists and what lock file stands beside it, then follow RunStartup's progress
 * texts, messages, main window and menus. writeLock writes a lock file by hand for the lock cases.
 * SplashWatcher is a MessageRecorder that also notes whether a splash screen was still visible
 * when a message was shown. Further cases cover the first start of an installed program, a data
 * folder that cannot be made, unreadable, damaged and case-misnamed database files, leftover
 * compaction copies, and closing the details window of a first start.
 */
#include "damage.h"
#include "drive.h"
#include "fixture.h"
#include "frmsysdefaults.h"
#include "maindrive.h"
#include "startup.h"
#include "sysset.h"
#include "testrunner.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {
void writeLock(const QString& path, const QByteArray& pid) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The lock holds a process id line, then the host line, and the host is always this machine's,
    // so the lock cases differ only in the process id written.
    f.write(pid + '\n' + LockFile::thisHost().toUtf8() + '\n');
}

using maindrive::menuMask;

// Records messages as the user sees them, noting any splash still on screen above them.
class SplashWatcher : public MessageRecorder {
public:
    bool splashOnTop = false;
    // Scans every top-level widget at the moment the message is raised, before recording it, so a
    // splash that is hidden afterwards still counts. The flag only ever goes from false to true.
    void message(const QString& text, const QString& title, MsgIcon icon) override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmsplash*>(w) && w->isVisible())
                splashOnTop = true;
        MessageRecorder::message(text, title, icon);
    }
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Rows cross a present or absent database with a lock state. A live lock ends the start after
    // the check step whatever the database holds, while a stale lock or one naming some other
    // program lets it go on. Creating a database adds two steps between check and open.
    void caseTable_data() {
        QTest::addColumn<bool>("database");
        QTest::addColumn<QString>("lock"); // "", "live", "stale" or "other program"
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("progress");
        const QString check = "Checking system database...";
        const QString open = "Opening the database...";
        const QStringList create = {check, "Creating database...", "Creating database defaults...",
                                    open};
        QTest::newRow("absent, absent") << false << "" << true << create;
        QTest::newRow("present, absent") << true << "" << true << QStringList{check, open};
        QTest::newRow("present, live lock") << true << "live" << false << QStringList{check};
        QTest::newRow("absent, live lock") << false << "live" << false << QStringList{check};
        QTest::newRow("present, stale lock") << true << "stale" << true << QStringList{check, open};
        // The id of a crashed start, reused by another program after a reboot.
        QTest::newRow("present, lock naming another program")
            << true << "other program" << true << QStringList{check, open};
    }
    void caseTable() {
        QFETCH(bool, database);
        QFETCH(QString, lock);
        QFETCH(bool, started);
        QFETCH(QStringList, progress);
        TempProgram prog;
        Session& s = prog.session();
        // A present database gets an organisation row in Sysset, so its start leads to the fuller
        // menus rather than the details window.
        if (database) {
            files::CreateSystemDb(prog.dir());
            Database db;
            files::openSystemDb(db, prog.dir());
            db.exec(
                "INSERT INTO Sysset (location, add1, county, postcode, contact, telephone, email) "
                "VALUES ('Acme', '1 St', 'Kent', 'CT1', 'Jo', '0123', 'a@b')");
        }
        if (lock == "live")
            writeLock(prog.path("quorvex.ldb"), QByteArray::number(LockFile::thisProcess()));
        else if (lock == "stale")
            writeLock(prog.path("quorvex.ldb"), "999999999");
        // other is declared outside the if, so the sleeping process keeps its id taken until the
        // test ends. QProcess's destructor ends it afterwards.
        QProcess other;
        if (lock == "other program") {
            other.start("sleep", {"60"});
            QVERIFY(other.waitForStarted());
            writeLock(prog.path("quorvex.ldb"), QByteArray::number(other.processId()));
        }

        QStringList seen;
        // Progress texts are gathered through the callback and compared whole, so an extra or
        // missing step fails the row.
        QCOMPARE(RunStartup(s, [&](const QString& t) { seen << t; }), started);
        QCOMPARE(seen, progress);
        // No row shows a message, the refused ones included.
        QVERIFY(prog.messages().shown().isEmpty());
        // The database file exists afterwards if it was there before or the start went on and made
        // it. A refused start on an absent database creates nothing.
        QCOMPARE(QFile::exists(prog.path("quorvex.mdb")), database || started);
        if (!started) {
            QVERIFY(!s.sysconn.isOpen());
            QVERIFY(!existingMainWindow(s) || !existingMainWindow(s)->isVisible());
            // Someone else's lock is left alone.
            QVERIFY(QFile::exists(prog.path("quorvex.ldb")));
            return;
        }
        QVERIFY(s.sysconn.isOpen());
        QVERIFY(mainWindow(s).isVisible());
        // After a successful start the lock file beside the database must read as live.
        QCOMPARE(LockFile::inspect(prog.path("quorvex.ldb")), LockFile::State::Live);
        // Waits while events run until the main window exists and dbcreated reads false, so work
        // queued by the start has had its turn before the windows are checked.
        QTRY_VERIFY(existingMainWindow(s) && !s.dbcreated);
        auto* details = mainWindow(s).findChild<frmsysdefaults*>();
        // A fresh database opens maximised with the details window, where only button 1 is enabled
        // and the menus follow the first mask. A database with an organisation gets the second
        // mask, no details window and a window that is not maximised.
        if (!database) {
            QVERIFY(mainWindow(s).windowState() & Qt::WindowMaximized);
            QTRY_VERIFY(mainWindow(s).findChild<frmsysdefaults*>());
            details = mainWindow(s).findChild<frmsysdefaults*>();
            QVERIFY(details->isVisible());
            QVERIFY(details->button(1)->isEnabled() && !details->button(0)->isEnabled() &&
                    !details->button(2)->isEnabled() && !details->button(3)->isEnabled());
            QCOMPARE(menuMask(s), QString("010000000000000000"));
        } else {
            // Retried with events running, since the menus may only be set once queued work is
            // done.
            QTRY_COMPARE(menuMask(s), QString("111000000001100110"));
            QVERIFY(!details);
            QVERIFY(!(mainWindow(s).windowState() & Qt::WindowMaximized));
        }
        QCOMPARE(mainWindow(s).panelText(), QString("No Vendor Selected"));

        // Leaving through the menu gives the database back to the next start. The details
        // window of a first start lets go only once there are details.
        if (!database) {
            // The first close is expected to be refused. storeOrganisation then writes the details
            // directly, not through the window's boxes.
            QVERIFY(!details->close());
            prog.storeOrganisation();
        }
        if (details)
            QVERIFY(details->close());
        mainWindow(s).entry("mnuFileExit")->trigger();
        QVERIFY(!QFile::exists(prog.path("quorvex.ldb")));
        QVERIFY(!s.sysconn.isOpen());
    }

    void nameDifferingInCaseIsNotTheDatabase() {
        TempProgram prog;
        // The database file is looked up by its exact name: the renamed file with a capital letter
        // counts as absent, so the start creates quorvex.mdb beside it.
        files::CreateSystemDb(prog.dir());
        QVERIFY(QFile::rename(prog.path("quorvex.mdb"), prog.path("Quorvex.mdb")));
        QStringList seen;
        QVERIFY(RunStartup(prog.session(), [&](const QString& t) { seen << t; }));
        QVERIFY(seen.contains("Creating database..."));
        QVERIFY(QFile::exists(prog.path("quorvex.mdb")));
    }

    // An installed program's first start: the user's folder does not exist yet.
    void firstStartMakesTheDataFolderAndCopiesTheTemplates() {
        TempProgram prog;
        Session& s = prog.session();
        // Both the data folder and the shipped templates point inside the temporary folder. Only
        // the templates folder is made beforehand.
        s.programDir = prog.path("home/.local/share/quorvex");
        s.shippedTemplates = prog.path("share/quorvex/templates");
        QVERIFY(QDir().mkpath(s.shippedTemplates));
        for (const char* name : {"ordform.rpt", "prtord.rpt"}) {
            QFile t(QDir(s.shippedTemplates).filePath(name));
            QVERIFY(t.open(QIODevice::WriteOnly));
            // Each template holds its own name, so a copy's contents can be matched to its source.
            t.write(QByteArray("shipped ") + name);
        }
        QVERIFY(RunStartup(s));
        const QDir data(s.programDir);
        // The start makes the whole data folder path, then the database and its lock, and copies
        // both templates unchanged.
        QVERIFY(data.exists("quorvex.mdb") && data.exists("quorvex.ldb"));
        QFile copy(data.filePath("ordform.rpt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("shipped ordform.rpt"));
        QVERIFY(data.exists("prtord.rpt"));
        QTRY_VERIFY(mainWindow(s).findChild<frmsysdefaults*>());
        QVERIFY(prog.messages().shown().isEmpty());
    }

    void aDataFolderThatCannotBeMadeIsReported() {
        TempProgram prog;
        // A plain file named home stands where the data folder's first parent must be a folder, so
        // the folder cannot be made. This is reported as a system database problem that names the
        // folder.
        QFile blocker(prog.path("home"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Session& s = prog.session();
        s.programDir = prog.path("home/.local/share/quorvex");
        QVERIFY(!RunStartup(s));
        QCOMPARE(prog.messages().texts(),
                 QStringList({"There is a problem with the system database, please check the "
                              "system database (The data folder " +
                              QDir::toNativeSeparators(s.programDir) + " could not be made)"}));
    }

    void unreadableDatabaseIsReportedAndEndsTheStart() {
        TempProgram prog;
        QFile junk(prog.path("quorvex.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Filler bytes give a nonempty file that is no database, reported with the same cause as a
        // wrong password. No lock file is made and no main window is shown.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!RunStartup(prog.session()));
        QCOMPARE(
            prog.messages().texts(),
            QStringList(
                {"There is a problem with the system database, please check the system database "
                 "(the password is wrong or it is not a database)"}));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(prog.messages().shown().first().title, QString("Quorvex"));
        QVERIFY(!QFile::exists(prog.path("quorvex.ldb")));
        QVERIFY(!existingMainWindow(prog.session()) ||
                !existingMainWindow(prog.session())->isVisible());
    }

    void copyOfAnInterruptedCompactionIsRemoved() {
        TempProgram prog;
        files::CreateSystemDb(prog.dir());
        // Leftover compaction files, the copy and its journal, must be deleted during a normal
        // start without any message.
        for (const char* name : {"Quorvexcomp.mdb", "Quorvexcomp.mdb-journal"}) {
            QFile left(prog.path(name));
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write("half a copy");
        }
        QVERIFY(RunStartup(prog.session()));
        QVERIFY(!QFile::exists(prog.path("Quorvexcomp.mdb")));
        QVERIFY(!QFile::exists(prog.path("Quorvexcomp.mdb-journal")));
        QVERIFY(prog.messages().shown().isEmpty());
    }

    // Each damage kind, applied by the damage helper, maps to the cause that the message must
    // name. The plain SQLite row shares its cause with a wrong password.
    void damagedDatabaseEndsTheStartAndStaysAsItWas_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("cause");
        QTest::newRow("zero bytes") << "zero bytes"
                                    << "the file is empty";
        QTest::newRow("truncated") << "truncated"
                                   << "the file is damaged";
        QTest::newRow("damaged page") << "damaged page"
                                      << "the file is damaged";
        QTest::newRow("plain SQLite") << "plain SQLite"
                                      << "the password is wrong or it is not a database";
        QTest::newRow("no tables") << "no tables"
                                   << "the file is damaged";
    }
    void damagedDatabaseEndsTheStartAndStaysAsItWas() {
        QFETCH(QString, damage);
        QFETCH(QString, cause);
        TempProgram prog;
        {
            // A database in use for a while: the organisation and a page or two of vendors.
            files::CreateSystemDb(prog.dir());
            Database db;
            files::openSystemDb(db, prog.dir());
            db.exec("INSERT INTO Sysset (location, add1, county, postcode, contact, telephone, "
                    "email) VALUES ('Acme', '1 St', 'Kent', 'CT1', 'Jo', '0123', 'a@b')");
            // Codes are zero-padded to two digits, so i = 5 gives "V05", and the 60 rows run from
            // V00 to V59.
            for (int i = 0; i < 60; ++i)
                db.exec("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, 'A')",
                        QString("Vendor number %1 of the long list").arg(i),
                        QString("V%1").arg(i, 2, 10, QChar('0')));
        }
        const QString path = prog.path("quorvex.mdb");
        damage::apply(path, damage, files::SystemPassword);
        // The bytes after damage are kept so the end can show that the failed start wrote nothing
        // into the file.
        const QByteArray before = damage::bytes(path);

        // Messages for this case are read from watcher rather than prog.messages(), and the splash
        // must already be gone when the message appears.
        SplashWatcher watcher;
        QVERIFY(!RunStartup(prog.session()));
        QCOMPARE(watcher.texts(), QStringList{"There is a problem with the system database, please "
                                              "check the system database (" +
                                              cause + ")"});
        QCOMPARE(watcher.shown().first().title, QString("Quorvex"));
        QCOMPARE(watcher.shown().first().icon, MsgIcon::Critical);
        QVERIFY(!watcher.splashOnTop);
        QVERIFY(!prog.session().sysconn.isOpen());
        QVERIFY(!QFile::exists(prog.path("quorvex.ldb")));
        QVERIFY(!existingMainWindow(prog.session()) ||
                !existingMainWindow(prog.session())->isVisible());
        QCOMPARE(damage::bytes(path), before);
    }

    void closingTheDetailsWindowBringsTheNoVendorMenus() {
        TempProgram prog;
        Session& s = prog.session();
        QVERIFY(RunStartup(s));
        QTRY_VERIFY(mainWindow(s).findChild<frmsysdefaults*>());
        auto* details = mainWindow(s).findChild<frmsysdefaults*>();
        // The program cannot be left while the details window is open.
        QVERIFY(!mainWindow(s).entry("mnuFileExit")->isEnabled());
        // Closing the main window is refused with a message while the details window is open.
        QVERIFY(!mainWindow(s).close());
        QCOMPARE(prog.messages().texts(),
                 QStringList({"Please close any active windows before closing the software!"}));
        // Box i gets values[i]. Empty strings leave those eleven boxes' optional fields blank.
        const QStringList values = {"Acme",    "",   "1 High St", "", "",       "Kent",
                                    "CT1 1AA", "Jo", "0123",      "", "jo@acme"};
        for (int i = 0; i < values.size(); ++i)
            QTest::keyClicks(details->box(i), values[i]);
        // Button 1 then button 3 stores the details and leaves the window, bringing the no-vendor
        // menu mask and an organisation in the system database.
        QTest::mouseClick(details->button(1), Qt::LeftButton);
        QTest::mouseClick(details->button(3), Qt::LeftButton);
        QCOMPARE(menuMask(s), QString("111000000001100110"));
        QVERIFY(HasOrganisation(s.sysconn));
        mainWindow(s).entry("mnuFileExit")->trigger();
    }
};

QUORVEX_TEST(StartupTest)
#include "tst_startup.moc"
