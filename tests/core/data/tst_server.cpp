#include "programfolder.h"
#include "server.h"
#include "testcluster.h"
#include "testengine.h"
#include "testrunner.h"

#include <QtTest>

// QSKIP leaves the function it stands in, so this stands in the test itself.
#define NEED_SERVER()                                                                              \
    if (!testengine::onServer())                                                                   \
    QSKIP("runs on the server engine only")

namespace {

// A system database of a test's own on the server, and vendors added to it.
struct ServerPlace : ProgramFolder {
    ServerPlace() { openSystem(); }
    Database& vendor(const QString& code) {
        addVendor(code, code + QStringLiteral(" Ltd"));
        return vendconn();
    }
    QString database() const { return server().section("dbname=", 1).section(' ', 0, 0); }
};

// Ends the server side of every connection to the place's database but the asking one.
void cutConnections(const ServerPlace& place) {
    Database admin;
    server::open(admin, place.server(), QString(), false);
    Statement st = admin.query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    st.run();
}

} // namespace

class ServerTest : public QObject {
    Q_OBJECT

private slots:
    void failingServersNameHostAndCause_data() {
        QTest::addColumn<QString>("connection"); // $host: the cluster's socket folder
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("text");
        QTest::newRow("no server there") << "host=/nonexistent port=5999 dbname=x"
                                         << int(DataError::Cause::Unreachable) << "/nonexistent";
        QTest::newRow("wrong password")
            << "host=$host port=5432 dbname=postgres user=quorvex_pwcheck password=wrong"
            << int(DataError::Cause::PasswordRefused) << "password authentication failed";
        QTest::newRow("no password") << "host=$host port=5432 dbname=postgres user=quorvex_pwcheck "
                                        "passfile=/nonexistent"
                                     << int(DataError::Cause::PasswordRefused) << "$host";
        QTest::newRow("no such database")
            << "host=$host port=5432 dbname=nothing_here user=quorvex_test"
            << int(DataError::Cause::Other) << "database \"nothing_here\" does not exist";
    }
    void failingServersNameHostAndCause() {
        NEED_SERVER();
        QFETCH(QString, connection);
        QFETCH(int, cause);
        QFETCH(QString, text);
        const QString host = TestCluster::shared().host();
        connection.replace("$host", host);
        text.replace("$host", host);
        Database db;
        try {
            server::open(db, connection, "quorvex", false);
            QFAIL("connected");
        } catch (const DataError& e) {
            QCOMPARE(int(e.cause()), cause);
            QVERIFY(e.onServer());
            QVERIFY2(e.text().contains(text), qPrintable(e.text()));
        }
        QVERIFY(!db.isOpen());
        Database right;
        server::open(right,
                     QString("host=%1 port=5432 dbname=postgres user=%2 password=%3")
                         .arg(host, TestCluster::PasswordRole, TestCluster::Password),
                     QString(), false);
        QVERIFY(right.isOpen());
    }

    void serverWithoutOurTablesOrFromALaterProgramIsRefused() {
        NEED_SERVER();
        TestCluster& cluster = TestCluster::shared();
        const QString bare = cluster.freshDatabase();
        Database db;
        try {
            server::open(db, cluster.connection(bare), server::SystemSchema, false,
                         server::expectSystemLayout());
            QFAIL("opened");
        } catch (const DataError& e) {
            QCOMPARE(e.cause(), DataError::Cause::MissingTable);
            QVERIFY2(e.text().contains("quorvex-admin init"), qPrintable(e.text()));
        }
        ServerPlace place;
        place.sysconn().close();
        bool ok = false;
        cluster.psql(place.database(), TestCluster::Superuser,
                     "COMMENT ON SCHEMA quorvex IS 'Quorvex layout 99';", &ok);
        QVERIFY(ok);
        try {
            server::open(db, place.server(), server::SystemSchema, false,
                         server::expectSystemLayout());
            QFAIL("opened");
        } catch (const DataError& e) {
            QVERIFY2(e.text().contains("later Quorvex (layout 99"), qPrintable(e.text()));
        }
        QVERIFY(!db.isOpen());
    }

    void lostConnectionIsSaidAndMadeAgain() {
        NEED_SERVER();
        ServerPlace place;
        Database& db = place.vendor("CUT");
        db.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 100, '2030-01-01')");
        Statement kept = db.prepare("SELECT descr FROM items WHERE code = ?");
        cutConnections(place);
        try {
            db.exec("UPDATE items SET price = 2");
            QFAIL("ran");
        } catch (const DataError& e) {
            QCOMPARE(e.cause(), DataError::Cause::ConnectionLost);
            QCOMPARE(e.reason(), QString("the connection to the server was lost"));
        }
        // The next action connects again; a statement prepared before is prepared anew.
        QCOMPARE(db.scalar("SELECT price FROM items").toInt(), 100);
        kept.bind(1, QString("A1"));
        QVERIFY(kept.next());
        QCOMPARE(kept.text(0), QString("Bolt"));
    }

    void connectionLostInATransactionIsNeverTakenForKept() {
        NEED_SERVER();
        ServerPlace place;
        Database& db = place.vendor("CUT");
        {
            Transaction tx(db);
            db.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 100, '2030-01-01')");
            cutConnections(place);
            QVERIFY_THROWS_EXCEPTION(DataError, db.exec("INSERT INTO items VALUES ('A2', 'Nut', 1, "
                                                        "1, 100, '2030-01-01')"));
            // Nothing more runs in the broken transaction, not even on a new connection.
            QVERIFY_THROWS_EXCEPTION(DataError, db.scalar("SELECT count(*) FROM items"));
            QVERIFY_THROWS_EXCEPTION(DataError, tx.commit());
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM items").toInt(), 0);
    }

    void failedStatementUndoesItsTransaction() {
        NEED_SERVER();
        ServerPlace place;
        Database& db = place.vendor("FAL");
        {
            Transaction tx(db);
            db.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 100, '2030-01-01')");
            QVERIFY_THROWS_EXCEPTION(DataError, db.exec("INSERT INTO items VALUES ('A1', 'Bolt', "
                                                        "1, 1, 100, '2030-01-01')"));
            try {
                tx.commit();
                QFAIL("committed");
            } catch (const DataError& e) {
                QVERIFY2(e.text().contains("undone"), qPrintable(e.text()));
            }
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar("SELECT count(*) FROM items").toInt(), 0);
    }

    // The tests' cluster does not wait for its disk unless asked; Quorvex asks.
    void commitsWaitForTheServersDisk() {
        NEED_SERVER();
        ServerPlace place;
        Database& db = place.vendor("DUR");
        QCOMPARE(db.scalar("SELECT current_setting('synchronous_commit')").toString(),
                 QString("on"));
        QCOMPARE(place.sysconn().scalar("SELECT current_setting('synchronous_commit')").toString(),
                 QString("on"));
        // ...though the server's own setting stays as it was.
        QCOMPARE(db.scalar("SELECT reset_val FROM pg_settings WHERE name = 'synchronous_commit'")
                     .toString(),
                 QString("off"));
    }

    void readerRoleCannotChangeARow() {
        NEED_SERVER();
        ServerPlace place;
        place.vendor("RDR").exec(
            "INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 100, '2030-01-01')");
        const QString database = place.database();
        TestCluster& cluster = TestCluster::shared();
        bool ok = false;
        QCOMPARE(
            cluster.psql(database, server::ReaderRole, "SELECT descr FROM vendor_rdr.items;", &ok)
                .trimmed(),
            QString("Bolt"));
        QVERIFY(ok);
        for (const char* sql :
             {"INSERT INTO vendor_rdr.items VALUES ('A2', 'Nut', 1, 1, 1, '2030-01-01');",
              "UPDATE vendor_rdr.items SET price = 1;", "DELETE FROM vendor_rdr.items;",
              "BEGIN READ WRITE; DELETE FROM vendor_rdr.items; COMMIT;",
              "INSERT INTO quorvex.vendors VALUES ('X', 'X', 'A');"}) {
            const QString out = cluster.psql(database, server::ReaderRole, sql, &ok);
            QVERIFY2(!ok, sql);
            QVERIFY2(out.contains("permission denied") || out.contains("read-only transaction"),
                     qPrintable(out));
        }
        QCOMPARE(cluster.psql(database, server::UserRole, "SELECT count(*) FROM vendor_rdr.items;")
                     .trimmed(),
                 QString("1"));
    }
};

QUORVEX_TEST(ServerTest)
#include "tst_server.moc"
