#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>
#include <cerrno>
#include <sqlcipher/sqlite3.h>

class StoreTest : public QObject {
    Q_OBJECT

private slots:
    // What the user is sent after: a full disk is never reported as a wrong password.
    void engineFailuresNameTheirCause_data() {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << SQLITE_FULL << 0 << "the disk is full";
        QTest::newRow("write refused, no space")
            << SQLITE_IOERR_WRITE << ENOSPC << "the disk is full";
        QTest::newRow("shared memory, no space")
            << SQLITE_IOERR_SHMSIZE << ENOSPC << "the disk is full";
        QTest::newRow("write refused, device error") << SQLITE_IOERR_WRITE << EIO << "";
        QTest::newRow("malformed") << SQLITE_CORRUPT << 0 << "the file is damaged";
        QTest::newRow("not a database")
            << SQLITE_NOTADB << 0 << "the password is wrong or it is not a database";
    }
    void engineFailuresNameTheirCause() {
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        const DataError error("engine text", DataError::causeOf(resultCode, systemError));
        QCOMPARE(error.reason(), reason.isEmpty() ? QString("engine text") : reason);
    }

    void valuesWithQuotesAreStoredAsTyped() {
        ProgramFolder prog;
        prog.openSystem();
        Database& db = prog.sysconn();
        const QString name = "O'Brien \"Supplies\"; DROP TABLE vendors; --";
        db.exec("INSERT INTO vendors VALUES (?, 'AB1', 'A')", name);
        QCOMPARE(db.scalar("SELECT vendor FROM vendors WHERE code = ?", QString("AB1")).toString(),
                 name);
        QCOMPARE(db.scalar("SELECT count(*) FROM vendors WHERE vendor = ?", name).toInt(), 1);
    }

    // A statement run again and again keeps each run's texts whole, whatever their lengths, and
    // a text offered to a statement part way through its rows is refused without touching the
    // one it is reading.
    void reusedStatementKeepsEachRunsTexts() {
        ProgramFolder prog;
        prog.openSystem();
        Database& db = prog.sysconn();
        db.execScript("CREATE TEMP TABLE seen (n INTEGER, a TEXT, b TEXT)");
        const QStringList texts = {"a much longer text than the next", "short", "",
                                   QString::fromUtf8("Größe 12 – €5 😀"), "x"};
        Statement insert = db.prepare("INSERT INTO seen VALUES (?1, ?2, ?3)");
        for (int i = 0; i < texts.size(); ++i) {
            insert.reset();
            insert.bindAll(i, texts[i], texts[texts.size() - 1 - i]);
            insert.run();
        }
        Statement read = db.prepare("SELECT a, b FROM seen ORDER BY n");
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY(read.next());
            QCOMPARE(read.text(0), texts[i]);
            QCOMPARE(read.text(1), texts[texts.size() - 1 - i]);
        }

        Statement rows = db.prepare("SELECT ?1 || n FROM seen ORDER BY n");
        rows.bind(1, QString("first "));
        QVERIFY(rows.next());
        QVERIFY_THROWS_EXCEPTION(DataError, rows.bind(1, QString("second ")));
        QVERIFY(rows.next());
        QCOMPARE(rows.text(0), QString("first 1"));
    }

    void transactionRollsBackUnlessCommitted() {
        ProgramFolder prog;
        prog.openSystem();
        Database& db = prog.sysconn();
        {
            Transaction tx(db);
            db.exec("INSERT INTO vendors VALUES ('Gone', 'GON', 'A')");
        }
        {
            Transaction tx(db);
            db.exec("INSERT INTO vendors VALUES ('Kept', 'KEP', 'A')");
            tx.commit();
        }
        QCOMPARE(db.scalar("SELECT group_concat(vendor) FROM vendors").toString(), QString("Kept"));
    }

    void keysetBrowsesFixedKeys() {
        ProgramFolder prog;
        prog.openSystem();
        Database& db = prog.sysconn();
        for (const char* v : {"Cee", "Aye", "Bee"})
            db.exec("INSERT INTO vendors VALUES (?, 'X', 'A')", QString(v));
        Keyset ks;
        ks.open(db, "SELECT vendor FROM vendors ORDER BY vendor");
        QCOMPARE(ks.count(), 3);
        QCOMPARE(ks.position(), 1);
        QVERIFY(ks.atFirst());
        ks.last();
        QCOMPARE(ks.key().toString(), QString("Cee"));
        ks.next();
        QCOMPARE(ks.position(), 3);
        ks.previous();
        // The current row is read afresh: a change made since opening shows.
        db.exec("UPDATE vendors SET code = 'NEW' WHERE vendor = 'Bee'");
        Statement row = ks.current("SELECT code FROM vendors WHERE vendor = ?");
        QVERIFY(row.next());
        QCOMPARE(row.text(0), QString("NEW"));
        // Rows added later join only on requery, which stays on the same key.
        db.exec("INSERT INTO vendors VALUES ('Abe', 'X', 'A')");
        QCOMPARE(ks.count(), 3);
        ks.requery();
        QCOMPARE(ks.count(), 4);
        QCOMPARE(ks.key().toString(), QString("Bee"));
        QCOMPARE(ks.position(), 3);

        Keyset empty;
        empty.open(db, "SELECT vendor FROM vendors WHERE status = 'D'");
        QCOMPARE(empty.position(), 0);
        QVERIFY(!empty.key().isValid());
    }

    void lockFileTellsLiveFromStale() {
        ProgramFolder prog;
        const QString path = prog.path("quorvex.ldb");
        QCOMPARE(LockFile::inspect(path), LockFile::State::Absent);
        {
            LockFile lock;
            QVERIFY(lock.acquire(path));
            QCOMPARE(LockFile::inspect(path), LockFile::State::Live);
            LockFile second;
            QVERIFY(!second.acquire(path));
        }
        QVERIFY(!QFile::exists(path));

        // A marker naming a process that does not run on this host is stale.
        QFile g(path);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("999999999\n" + LockFile::thisHost().toUtf8());
        g.close();
        QCOMPARE(LockFile::inspect(path), LockFile::State::Stale);
        // Another host's marker cannot be checked from here, so it counts as live.
        QVERIFY(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write("999999999\nsome-other-host");
        g.close();
        QCOMPARE(LockFile::inspect(path), LockFile::State::Live);
    }

    void inUseCheckRemovesOnlyStaleLocks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "$pid" and "$host" stand for this process's
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no lock") << "" << QByteArray() << false << false;
        QTest::newRow("this host, live")
            << "quorvex.ldb" << QByteArray("$pid\n$host") << true << true;
        QTest::newRow("this host, stale")
            << "quorvex.ldb" << QByteArray("999999999\n$host") << false << false;
        QTest::newRow("other host")
            << "quorvex.ldb" << QByteArray("999999999\nelsewhere") << true << true;
        QTest::newRow("unreadable") << "quorvex.ldb" << QByteArray("garbage") << true << true;
        QTest::newRow("name in other case")
            << "Quorvex.ldb" << QByteArray("$pid\n$host") << false << true;
    }
    void inUseCheckRemovesOnlyStaleLocks() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, inUse);
        QFETCH(bool, kept);
        ProgramFolder prog;
        if (!name.isEmpty()) {
            content.replace("$pid", QByteArray::number(LockFile::thisProcess()));
            content.replace("$host", LockFile::thisHost().toUtf8());
            QFile f(prog.path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        LockFile::Owner owner;
        QCOMPARE(files::databaseInUse(prog.dir(), &owner), inUse);
        QCOMPARE(QFileInfo(prog.path(name)).isFile(), kept);
    }

    void compactionKeepsDataTwiceInARow() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "CMP");
        const QString path = prog.path("CMPvendor.mdb");
        {
            Database db;
            db.open(path, files::VendorPassword);
            Transaction tx(db);
            for (int i = 0; i < 500; ++i)
                db.exec("INSERT INTO items VALUES (?, 'Widget', 1, 1, 25000, '2030-01-01')",
                        QString("C%1").arg(i));
            tx.commit();
            db.exec("DELETE FROM items WHERE code > 'C2'");
            db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('9X', "
                    "2, 1, 'A')");
        }
        int before = 0;
        {
            Database db;
            db.open(path, files::VendorPassword);
            before = db.scalar("SELECT count(*) FROM items").toInt();
        }
        QVERIFY(before > 0 && before < 500);
        const QString scratch = prog.path("Quorvexcomp.mdb");
        for (int round = 0; round < 2; ++round) {
            const CompactOutcome outcome = compactDatabase(path, files::VendorPassword, scratch);
            QVERIFY2(outcome.completed, qPrintable(outcome.detail));
            QVERIFY(!QFile::exists(scratch));
        }
        Database db;
        db.open(path, files::VendorPassword);
        QCOMPARE(db.scalar("SELECT count(*) FROM items").toInt(), before);
        // Rule numbering carries on after the copy.
        db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('8Y', 0, 0, "
                "'A')");
        QCOMPARE(db.scalar("SELECT max(codenum) FROM barcodes").toInt(), 2);
    }

    void failedCompactionLeavesTheOriginal() {
        ProgramFolder prog;
        files::CreateSystemDb(prog.dir());
        const QString path = prog.path("quorvex.mdb");
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        // A leftover scratch file is cleared first; the wrong password makes the copy fail.
        QFile leftover(prog.path("Quorvexcomp.mdb"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("junk");
        leftover.close();
        const CompactOutcome outcome =
            compactDatabase(path, files::VendorPassword, prog.path("Quorvexcomp.mdb"));
        QVERIFY(!outcome.completed);
        QVERIFY(!QFile::exists(prog.path("Quorvexcomp.mdb")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
    }
};

QUORVEX_TEST(StoreTest)
#include "tst_store.moc"
