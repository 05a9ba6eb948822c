#include "dataerror.h"
#include "serverconf.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class ServerConfTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

    QString write(const QByteArray& text) {
        QFile f(serverconf::path(tmp_.path()));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(text);
        return QDir::toNativeSeparators(f.fileName());
    }
    QStringList folder() const {
        return QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() { QFile::remove(serverconf::path(tmp_.path())); }

    void withoutTheFileThereIsNoServer() {
        QVERIFY(!serverconf::read(tmp_.path()));
        QCOMPARE(serverconf::connectionFor(tmp_.path(), serverconf::Role::Quorvex), QString());
        QCOMPARE(serverconf::connectionFor(tmp_.path(), serverconf::Role::Calvix), QString());
        QVERIFY(folder().isEmpty());
    }

    void readsBothKeys_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("reader");
        QTest::newRow("plain") << QByteArray("[server]\n"
                                             "connection=host=shop dbname=quorvex user=q\n"
                                             "reader=host=shop dbname=quorvex user=r\n")
                               << "host=shop dbname=quorvex user=q"
                               << "host=shop dbname=quorvex user=r";
        QTest::newRow("comments, blanks, spaces, CRLF, quotes and a byte order mark")
            << QByteArray("\xEF\xBB\xBF# the shop's server\r\n\r\n [ server ] \r\n"
                          "; Quorvex\r\n connection = \"service=quorvex\" \r\n"
                          "reader = postgresql://shop/quorvex?user=calvix_reader\r\n")
            << "service=quorvex"
            << "postgresql://shop/quorvex?user=calvix_reader";
        QTest::newRow("Quorvex only") << QByteArray("[server]\nconnection=dbname=q\n") << "dbname=q"
                                      << "";
    }
    void readsBothKeys() {
        QFETCH(QByteArray, text);
        QFETCH(QString, connection);
        QFETCH(QString, reader);
        write(text);
        const std::optional<ServerConf> conf = serverconf::read(tmp_.path());
        QVERIFY(conf);
        QCOMPARE(conf->connection, connection);
        QCOMPARE(conf->reader, reader);
        QCOMPARE(serverconf::connectionFor(tmp_.path(), serverconf::Role::Quorvex), connection);
    }

    void refusesAFaultyFileNamingLineAndFault_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("group not closed") << QByteArray("[server\nconnection=dbname=q\n")
                                          << "%1, line 1: a group name is not closed with ]";
        QTest::newRow("unknown group") << QByteArray("[server]\nconnection=dbname=q\n\n[files]\n")
                                       << "%1, line 4: unknown group [files]; the file has only "
                                          "[server]";
        QTest::newRow("unknown key") << QByteArray("[server]\nhost=shop\nconnection\n")
                                     << "%1, line 2: unknown key \"host\"; the keys are "
                                        "connection and reader";
        QTest::newRow("no equals sign") << QByteArray("[server]\nconnection\n")
                                        << "%1, line 2: \"connection\" is not key=value";
        QTest::newRow("no key") << QByteArray("[server]\n=dbname=q\n")
                                << "%1, line 2: \"=dbname=q\" is not key=value";
        QTest::newRow("key before the group") << QByteArray("connection=dbname=q\n[server]\n")
                                              << "%1, line 1: settings belong under [server]";
        QTest::newRow("key twice")
            << QByteArray("[server]\nreader=dbname=q\nconnection=dbname=q\nreader=dbname=r\n")
            << "%1, line 4: reader= is given a second time (first on line 2)";
        QTest::newRow("empty value")
            << QByteArray("[server]\nconnection=\n") << "%1, line 2: connection= names no server";
        QTest::newRow("a password")
            << QByteArray("[server]\nconnection=host=shop password=secret dbname=q\n")
            << "%1, line 2: connection= holds a password; passwords belong in the PostgreSQL "
               "password file (~/.pgpass) or service file, never in server.conf";
        QTest::newRow("a password in a URI")
            << QByteArray("[server]\nconnection=dbname=q\nreader=postgresql://r:secret@shop/q\n")
            << "%1, line 3: reader= holds a password; passwords belong in the PostgreSQL "
               "password file (~/.pgpass) or service file, never in server.conf";
        QTest::newRow("an unknown option")
            << QByteArray("[server]\nconnection=host=shop colour=blue\n")
            << "%1, line 2: connection= is not a connection string (invalid connection option "
               "\"colour\")";
        QTest::newRow("an unclosed quote")
            << QByteArray("[server]\nconnection=host='shop dbname=q\n")
            << "%1, line 2: connection= is not a connection string (unterminated quoted string "
               "in connection info string)";
        QTest::newRow("no group at all")
            << QByteArray("# nothing yet\n") << "%1 has no [server] group";
    }
    void refusesAFaultyFileNamingLineAndFault() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const QString file = write(text);
        const QStringList before = folder();
        try {
            serverconf::read(tmp_.path());
            QFAIL("the file was read");
        } catch (const DataError& e) {
            QCOMPARE(e.text(), message.arg(file));
        }
        // Either program refuses it alike.
        QVERIFY_THROWS_EXCEPTION(DataError,
                                 serverconf::connectionFor(tmp_.path(), serverconf::Role::Calvix));
        QCOMPARE(folder(), before);
    }

    void eachProgramNeedsItsOwnKey() {
        const QString file = write("[server]\nconnection=dbname=q\n");
        try {
            serverconf::connectionFor(tmp_.path(), serverconf::Role::Calvix);
            QFAIL("Calvix was given a connection");
        } catch (const DataError& e) {
            QCOMPARE(e.text(), QStringLiteral("%1 has no reader= line; Calvix needs it to reach "
                                              "the server")
                                   .arg(file));
        }
        write("[server]\nreader=dbname=q\n");
        QVERIFY_THROWS_EXCEPTION(DataError,
                                 serverconf::connectionFor(tmp_.path(), serverconf::Role::Quorvex));
    }

    void namesTheHost_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("host");
        QTest::newRow("a host") << "host=shop dbname=q"
                                << "shop";
        QTest::newRow("an address") << "hostaddr=10.0.0.5"
                                    << "10.0.0.5";
        QTest::newRow("a URI") << "postgresql://shop:5433/q"
                               << "shop";
        QTest::newRow("a socket") << "host=/run/postgresql"
                                  << "the local server";
        QTest::newRow("nothing") << "dbname=q"
                                 << "the local server";
        QTest::newRow("a service") << "service=quorvex"
                                   << "the server of service quorvex";
    }
    void namesTheHost() {
        QFETCH(QString, connection);
        QFETCH(QString, host);
        QCOMPARE(serverconf::hostOf(connection), host);
    }
};

QUORVEX_TEST(ServerConfTest)
#include "tst_serverconf.moc"
