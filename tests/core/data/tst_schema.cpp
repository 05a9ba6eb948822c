#include "programfolder.h"
#include "testrunner.h"

#include <QProcess>
#include <QtTest>

namespace {
struct ColumnInfo {
    QString name, type;
    bool notNull;
    bool pk;
};

QList<ColumnInfo> columnsOf(Database& db, const QString& table) {
    QList<ColumnInfo> out;
    // The table name is one of our own constants; the engine takes no parameter here.
    Statement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (st.next())
        out.append({st.text(1), st.text(2), st.toInt(3) != 0, st.toInt(5) != 0});
    return out;
}

QStringList tablesOf(Database& db) {
    QStringList out;
    Statement st = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (st.next())
        out << st.text(0);
    return out;
}

// Runs the command-line client on a file with the given script; returns what it printed.
QString runClient(const QString& file, const QString& script, int* exitCode) {
    QProcess p;
    p.start("sqlcipher", {file});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(20000);
    *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}
} // namespace

class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    void systemDatabaseHasExactLayout() {
        ProgramFolder prog;
        files::CreateSystemDb(prog.dir());
        Database db;
        files::openSystemDb(db, prog.dir());
        QCOMPARE(tablesOf(db), QStringList({"Sysset", "vendors"}));
        for (const QString table : {"Sysset", "vendors"}) {
            const QList<ColumnInfo> cols = columnsOf(db, table);
            QList<const ColumnDef*> expected;
            for (const ColumnDef& c : schemaColumns(DbKind::System))
                if (table == QLatin1String(c.table))
                    expected << &c;
            QCOMPARE(cols.size(), expected.size());
            for (int i = 0; i < cols.size(); ++i) {
                QCOMPARE(cols[i].name, QString::fromLatin1(expected[i]->name));
                QCOMPARE(cols[i].notNull || cols[i].pk, expected[i]->required);
                QCOMPARE(cols[i].pk, expected[i]->primaryKey);
            }
        }
        QCOMPARE(columnsOf(db, "Sysset").first().name, QString("location"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Sysset").toInt(), 0);
        const QString sql =
            db.scalar("SELECT sql FROM sqlite_master WHERE name = 'vendors'").toString();
        QVERIFY(sql.contains("CONSTRAINT PrimaryKey PRIMARY KEY"));
    }

    void vendorDatabaseHasFiveEmptyTablesAndTrimsCode() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "AB1 ");
        QVERIFY(QFile::exists(prog.path("AB1vendor.mdb")));
        Database db;
        files::openVendorDb(db, prog.dir(), "AB1vendor.mdb");
        QCOMPARE(tablesOf(db),
                 QStringList({"vendor", "barcodes", "items", "orderhead", "orderline"}));
        QStringList lineCols;
        for (const ColumnInfo& c : columnsOf(db, "orderline"))
            lineCols << c.name;
        QCOMPARE(lineCols, QStringList({"orderid", "line", "code", "linedate", "status", "qty",
                                        "price", "lineval", "recvqty", "recvdate"}));
        // orderline has no key: the same order and line may be stored twice.
        for (int i = 0; i < 2; ++i)
            db.exec("INSERT INTO orderline VALUES ('AB11000000', 1, 'X', '2026-01-01', 'L', 1, 0, "
                    "0, 0, NULL)");
        QCOMPARE(db.scalar("SELECT count(*) FROM orderline").toInt(), 2);
        // Rule numbers come from the engine, in order.
        db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('9X', 2, 1, "
                "'A')");
        db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('8Y', 0, 0, "
                "'A')");
        QCOMPARE(db.scalar("SELECT max(codenum) FROM barcodes").toInt(), 2);
    }

    void constraintsRefuseWhatTheLayoutForbids_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("text too long") << "INSERT INTO vendors VALUES ('V', 'ABCDE', 'A')";
        QTest::newRow("required missing")
            << "INSERT INTO vendors (vendor, code) VALUES ('V', 'ABC')";
        QTest::newRow("duplicate name") << "INSERT INTO vendors VALUES ('Same', 'ZZZ', 'A')";
    }
    void constraintsRefuseWhatTheLayoutForbids() {
        QFETCH(QString, sql);
        ProgramFolder prog;
        prog.openSystem();
        Database& db = prog.sysconn();
        db.exec("INSERT INTO vendors VALUES ('Same', 'AAA', 'A')");
        QVERIFY_THROWS_EXCEPTION(DataError, db.exec(sql));
        // Two vendors may share a code; only the name is a key.
        db.exec("INSERT INTO vendors VALUES ('Other', 'AAA', 'A')");
    }

    void existingFileIsNeverOverwritten() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "ABC");
        Database db;
        files::openVendorDb(db, prog.dir(), "ABCvendor.mdb");
        db.exec("INSERT INTO items VALUES ('A1', 'Kept', 1, 1, 100, '2030-01-01')");
        db.close();
        QVERIFY_THROWS_EXCEPTION(DataError, files::CreateVendorDb(prog.dir(), "ABC"));
        files::openVendorDb(db, prog.dir(), "ABCvendor.mdb");
        QCOMPARE(db.scalar("SELECT descr FROM items").toString(), QString("Kept"));
    }

    // A file from before an index existed gets it when opened for writing, never when read only.
    void fileOpenedForWritingGetsMissingIndexes() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "ABC");
        const QString path = prog.path("ABCvendor.mdb");
        const QString count =
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
        Database db;
        files::openVendorDb(db, prog.dir(), "ABCvendor.mdb");
        QCOMPARE(db.scalar(count, QString("items_priceexp")).toInt(), 1);
        db.exec("DROP INDEX items_priceexp");
        db.exec("DROP INDEX items_descr");
        db.close();

        db.openReadOnly(path, QString::fromLatin1(files::VendorPassword));
        QCOMPARE(db.scalar(count, QString("items_priceexp")).toInt(), 0);
        db.close();
        files::openVendorDb(db, prog.dir(), "ABCvendor.mdb");
        QCOMPARE(db.scalar(count, QString("items_priceexp")).toInt(), 1);
        QCOMPARE(db.scalar(count, QString("items_descr")).toInt(), 1);
    }

    void clientOpensFilesOnlyWithTheirPassword_data() {
        QTest::addColumn<bool>("vendorFile");
        QTest::newRow("system") << false;
        QTest::newRow("vendor") << true;
    }
    void clientOpensFilesOnlyWithTheirPassword() {
        QFETCH(bool, vendorFile);
        ProgramFolder prog;
        QString file, password, table;
        if (vendorFile) {
            files::CreateVendorDb(prog.dir(), "XYZ");
            file = prog.path("XYZvendor.mdb");
            password = files::VendorPassword;
            table = "orderhead";
        } else {
            files::CreateSystemDb(prog.dir());
            file = prog.path("quorvex.mdb");
            password = files::SystemPassword;
            table = "Sysset";
        }
        int code = 0;
        const QString keyed =
            runClient(file,
                      QStringLiteral("PRAGMA key='%1';\nPRAGMA cipher_page_size = 4096;\n"
                                     "SELECT name FROM sqlite_master WHERE type='table';\n")
                          .arg(password),
                      &code);
        QVERIFY2(keyed.contains(table), qPrintable(keyed));
        const QString plain = runClient(file, "SELECT name FROM sqlite_master;\n", &code);
        QVERIFY2(!plain.contains(table), qPrintable(plain));
        QVERIFY(plain.contains("not a database") || plain.contains("encrypted"));
    }

    // Files made before pages grew to 4 KB open as they are, for reading and writing, and the
    // next compaction gives them the new size; the client reads each as the README says.
    void filesOfBothPageSizesOpenAndCompactionConvertsTheOld() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "NEW");
        const QString made = prog.path("NEWvendor.mdb");
        const QString old = prog.path("OLDvendor.mdb");
        const QString key = QStringLiteral("PRAGMA key='%1';\n").arg(files::VendorPassword);
        const QString bigPages = QStringLiteral("PRAGMA cipher_page_size = 4096;\n");
        {
            Database db;
            db.open(made, files::VendorPassword);
            QCOMPARE(db.scalar("PRAGMA page_size").toInt(), 4096);
            db.exec("INSERT INTO items VALUES ('A1', 'First', 1, 1, 10000, '2030-01-01')");
        }
        int code = 0;
        QString out = runClient(made,
                                key + bigPages +
                                    QStringLiteral("ATTACH '%1' AS old KEY '%2';\n"
                                                   "PRAGMA old.cipher_page_size = 1024;\n"
                                                   "SELECT sqlcipher_export('old');\n")
                                        .arg(old, files::VendorPassword),
                                &code);
        QVERIFY2(code == 0, qPrintable(out));
        out = runClient(old, key + "SELECT descr FROM items;\n", &code);
        QVERIFY2(out.contains("First"), qPrintable(out));

        {
            Database db;
            files::openVendorDb(db, prog.dir(), "OLDvendor.mdb");
            QCOMPARE(db.scalar("PRAGMA page_size").toInt(), 1024);
            db.exec("INSERT INTO items VALUES ('B2', 'Second', 1, 1, 20000, '2030-01-01')");
            Database reader;
            files::openVendorDbReadOnly(reader, prog.dir(), "OLDvendor.mdb");
            QCOMPARE(reader.scalar("SELECT count(*) FROM items").toInt(), 2);
        }
        const CompactOutcome outcome =
            compactDatabase(old, files::VendorPassword, prog.path("Quorvexcomp.mdb"));
        QVERIFY2(outcome.completed, qPrintable(outcome.detail));
        Database db;
        files::openVendorDb(db, prog.dir(), "OLDvendor.mdb");
        QCOMPARE(db.scalar("PRAGMA page_size").toInt(), 4096);
        QCOMPARE(db.scalar("SELECT group_concat(descr, ',') FROM items ORDER BY code").toString(),
                 QString("First,Second"));
        db.close();
        out = runClient(old, key + bigPages + "SELECT descr FROM items ORDER BY code;\n", &code);
        QVERIFY2(out.contains("First\nSecond"), qPrintable(out));
        out = runClient(old, key + "SELECT descr FROM items;\n", &code);
        QVERIFY2(!out.contains("First"), qPrintable(out));
    }

    void wrongPasswordIsRefusedClearly() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "ABC");
        Database db;
        try {
            db.open(prog.path("ABCvendor.mdb"), files::SystemPassword);
            QFAIL("opened with the wrong password");
        } catch (const DataError& e) {
            QVERIFY(e.text().contains("ABCvendor.mdb"));
        }
        QVERIFY(!db.isOpen());
    }
};

QUORVEX_TEST(SchemaTest)
#include "tst_schema.moc"
