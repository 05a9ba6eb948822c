/*
 * Drives the program's start against a database server named in server.conf, inside a temporary
 * program folder, using the test cluster's servers and databases. initTestCase skips every case
 * unless the test engine runs on a server. It then makes one set-up server and one bare database,
 * and the later cases reuse their connection strings. Each failure row writes a conf, snapshots
 * the folder with entries and runs RunStartup. It then checks for a single critical message, an
 * unchanged folder, a closed system connection and no visible main window. The other cases check
 * that a schema marked with a later layout is refused, and that a set-up server starts like a
 * first start without writing files.
 */
#include "fixture.h"
#include "maindrive.h"
#include "server.h"
#include "startup.h"
#include "testcluster.h"
#include "testengine.h"
#include "testrunner.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

namespace {

// Every entry of a folder, hidden ones too, below it as well.
QStringList entries(const QString& dir) {
    QStringList names;
    // Walks down every level and includes hidden entries, so any entry the start adds or removes
    // anywhere in the folder changes the list. Sorting makes two snapshots comparable whatever
    // order the iterator yields. Only names are listed, so a file rewritten in place would not
    // show.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

void writeConf(const QString& dir, const QString& text) {
    QFile f(serverconf::path(dir));
    // A failed open records the failure and returns from this helper only, not from the calling
    // test.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString socketOf(const QString& connection) {
    // Takes the text after the first "host=" up to the next space, e.g. "host=/tmp/pg dbname=x"
    // gives "/tmp/pg".
    return connection.section(QStringLiteral("host="), 1).section(u' ', 0, 0);
}

} // namespace

// Quorvex started with a server.conf beside it: every way the server can fail is told with its
// host and cause, and the start ends with the folder exactly as it was; a server that is set up
// starts as a first start would, writing nothing into the folder.
class ServerStartTest : public QObject {
    Q_OBJECT

    QString server_; // a database set up as quorvex-admin init sets one up
    QString bare_;   // a database without Quorvex's tables

private slots:
    // Both connection strings are made once here and shared by every case, so the rows built in
    // the _data function can quote their database names and socket.
    void initTestCase() {
        if (!testengine::onServer())
            QSKIP("runs on the test cluster (QUORVEX_TEST_ENGINE=server)");
        server_ = testengine::freshServer();
        TestCluster& cluster = TestCluster::shared();
        bare_ = cluster.connection(cluster.freshDatabase());
    }

    // Each row pairs a conf text with the one message expected. "%conf" in a message is replaced
    // later by the test with the conf file's path, while %1 and %2 of problem are filled here with
    // the host as shown and the cause.
    void failuresAreToldAndWriteNothing_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("message");
        const QString socket = socketOf(server_);
        // Database names are cut from the connection strings the same way socketOf cuts the host,
        // so the expected texts follow whatever names the cluster gave.
        const QString database = server_.section("dbname=", 1).section(u' ', 0, 0);
        const QString bareDb = bare_.section("dbname=", 1).section(u' ', 0, 0);
        const QString problem = "There is a problem with the database on %1, please check the "
                                "server (%2)";
        QTest::newRow("a password in server.conf")
            << "[server]\nconnection=" + server_ + " password=secret\n"
            << "The server settings cannot be used, please correct them (%conf, line 2: "
               "connection= holds a password; passwords belong in the PostgreSQL password file "
               "(~/.pgpass) or service file, never in server.conf)";
        QTest::newRow("an unknown key") << "[server]\nconection=" + server_ + "\n"
                                        << "The server settings cannot be used, please correct "
                                           "them (%conf, line 2: unknown key \"conection\"; the "
                                           "keys are connection and reader)";
        // A reader= line alone does not stand in for connection= and is reported as a settings
        // error, not as a server problem.
        QTest::newRow("only Calvix's line")
            << "[server]\nreader=" + server_ + "\n"
            << "The server settings cannot be used, please correct them (%conf has no "
               "connection= line; Quorvex needs it to reach the server)";
        // A loopback address is shown by its number as the host, whereas the socket connections in
        // the rows below are shown as "the local server".
        QTest::newRow("no server listening")
            << "[server]\nconnection=host=127.0.0.1 port=1 dbname=quorvex user=quorvex_user\n"
            << problem.arg("127.0.0.1", "the server cannot be reached") +
                   ".\n\nCannot connect to 127.0.0.1 port 1 database quorvex: connection to "
                   "server at \"127.0.0.1\", port 1 failed: Connection refused Is the server "
                   "running on that host and accepting TCP/IP connections?";
        // Connects over the socket as the cluster's password role without any password, so the
        // server's refusal carries the "no password supplied" text after the detail paragraph
        // break.
        QTest::newRow("a password refused")
            << "[server]\nconnection=host=" + socket + " dbname=" + database +
                   " user=" + TestCluster::PasswordRole + "\n"
            << problem.arg("the local server", "the server refused the user name or password") +
                   ".\n\nCannot connect to " + socket + " port 5432 database " + database +
                   ": connection to server on socket \"" + socket +
                   "/.s.PGSQL.5432\" failed: fe_sendauth: no password supplied";
        // Unlike the other problem rows, the server's own text is the cause itself, and no detail
        // paragraph follows.
        QTest::newRow("no such database")
            << "[server]\nconnection=host=" + socket + " dbname=nosuch user=quorvex_user\n"
            << problem.arg("the local server",
                           "Cannot connect to " + socket +
                               " port 5432 database nosuch: connection to server on socket \"" +
                               socket +
                               "/.s.PGSQL.5432\" failed: database \"nosuch\" does not "
                               "exist");
        // bare_ reaches a real database that has no tables, so the start gets past connecting and
        // fails on the schema check.
        QTest::newRow("a server not set up")
            << "[server]\nconnection=" + bare_ + "\n"
            << problem.arg("the local server", "a table is missing on the server") +
                   ".\n\nschema quorvex on " + socket + " port 5432 database " + bareDb +
                   " holds no Quorvex tables; set the server up with quorvex-admin init";
    }
    void failuresAreToldAndWriteNothing() {
        QFETCH(QString, conf);
        QFETCH(QString, message);
        TempProgram prog;
        writeConf(prog.dir(), conf);
        // The snapshot is taken after the conf is written, so the final comparison covers only
        // what the start itself did.
        const QStringList before = entries(prog.dir());
        Session& s = prog.session();
        QVERIFY(!RunStartup(s));
        // Exactly one message is expected, with %conf replaced by the conf path in native
        // separators.
        QCOMPARE(prog.messages().texts(),
                 QStringList{QString(message).replace(
                     "%conf", QDir::toNativeSeparators(serverconf::path(prog.dir())))});
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(prog.messages().shown().first().title, QString("Quorvex"));
        QCOMPARE(entries(prog.dir()), before);
        QVERIFY(!s.sysconn.isOpen());
        // existingMainWindow may give null when the start never made a window, and either null or
        // a hidden window passes.
        QVERIFY(!existingMainWindow(s) || !existingMainWindow(s)->isVisible());
    }

    void aLayoutOfALaterQuorvexIsRefused() {
        // Uses its own fresh server so that marking its schema does not touch server_, which the
        // last case needs set up as normal.
        const QString later = testengine::freshServer();
        TestCluster& cluster = TestCluster::shared();
        const QString database = later.section("dbname=", 1).section(u' ', 0, 0);
        bool ok = false;
        // The schema comment names layout 99, which the expected message reports as later than
        // server::LayoutVersion.
        cluster.psql(database, TestCluster::Superuser,
                     "COMMENT ON SCHEMA quorvex IS 'Quorvex layout 99';", &ok);
        QVERIFY(ok);
        TempProgram prog;
        writeConf(prog.dir(), "[server]\nconnection=" + later + "\n");
        const QStringList before = entries(prog.dir());
        QVERIFY(!RunStartup(prog.session()));
        QCOMPARE(prog.messages().texts(),
                 QStringList{"There is a problem with the database on the local server, please "
                             "check the server (schema quorvex on " +
                             socketOf(later) + " port 5432 database " + database +
                             " was set up by a later Quorvex (layout 99; this one knows layout " +
                             QString::number(server::LayoutVersion) + "))"});
        QCOMPARE(entries(prog.dir()), before);
    }

    void aServerSetUpStartsAsAFirstStartAndWritesNoFile() {
        TempProgram prog;
        writeConf(prog.dir(), "[server]\nconnection=" + server_ + "\n");
        const QStringList before = entries(prog.dir());
        Session& s = prog.session();
        QStringList progress;
        // A set-up server reports only the check and open steps, without the creating steps a
        // local first start adds.
        QVERIFY(RunStartup(s, [&](const QString& text) { progress << text; }));
        QCOMPARE(progress, QStringList({"Checking system database...", "Opening the database..."}));
        QVERIFY(s.place.onServer());
        QVERIFY(s.sysconn.onServer());
        // No organisation yet: the details window comes first, as after making a new file.
        QVERIFY(s.dbcreated);
        // No lock is taken for a server-backed start, which the unchanged folder then confirms.
        QVERIFY(!s.lock.held());
        QCOMPARE(entries(prog.dir()), before);
        QCOMPARE(prog.messages().texts(), QStringList());
    }
};

QUORVEX_TEST(ServerStartTest)
#include "tst_serverstart.moc"
