/*
 * Drives the quorvex-admin program as a separate process against a test PostgreSQL cluster and
 * against folders of files built with the program's own file functions. The helpers build files
 * with awkward content and snapshot a server database as schema names plus per-table row counts
 * and hashes. They also snapshot folders byte for byte, so each test can check that a command
 * changed exactly what it reported. The tests cover init and its roles, a migrate and export round
 * trip, a migrate rolled back part way, and refusals that must leave both sides untouched. They
 * also cover where the connection string comes from, and the help and version output.
 */
#include "Databasemod.h"
#include "server.h"
#include "testcluster.h"
#include "testrunner.h"
#include "transfer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One run of the program: its exit code, or -1 when it did not end normally, and both output
// streams decoded as UTF-8.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run admin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ADMIN_BINARY), args);
    // Waits up to five minutes; a crashed run reports -1 rather than its exit code.
    p.waitForFinished(300000);
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
               QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

// A database of its own on the test cluster, reached as the superuser and as Quorvex's role.
struct Server {
    // Members start in declaration order, so the cluster is bound before the fresh database is
    // made and before both connection strings name it.
    TestCluster& cluster = TestCluster::shared();
    QString database = cluster.freshDatabase();
    QString superuser = cluster.connection(database);
    QString user = cluster.connection(database, server::UserRole);

    QString psql(const QString& sql, const QString& role = TestCluster::Superuser,
                 bool* ok = nullptr) {
        // Trimmed so that a single value compares as a plain string.
        return cluster.psql(database, role, sql, ok).trimmed();
    }
    // Everything a command could have changed: the schemas, and every row of every table in
    // them, counted and added up.
    QString state() {
        const QStringList tables =
            psql("SELECT format('%I.%I', table_schema, table_name) FROM "
                 "information_schema.tables WHERE table_schema = 'quorvex' OR table_schema "
                 "LIKE 'vendor%' ORDER BY 1;")
                .split('\n', Qt::SkipEmptyParts);
        // Schema names come first, so a schema made or dropped shows even when it holds no table.
        QString script = "SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace;\n";
        for (const QString& table : tables)
            script += QString("SELECT '%1', count(*), md5(coalesce(string_agg(t::text, '|' ORDER "
                              "BY t::text), '')) FROM %1 t;\n")
                          .arg(table);
        return psql(script);
    }
};

// Every row of a table with its row number, as the engine reads it back.
QList<QVariantList> rowsOf(Database& db, const QString& table) {
    QList<QVariantList> rows;
    // rowid is read too, so gaps left by deleted rows must come back in the same places.
    Statement st = db.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
    while (st.next()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i);
        rows << row;
    }
    return rows;
}

// A vendor's file with rows of every kind, gaps left by removed rows, texts no SQL must see
// as SQL, money beyond any printed price and dates empty and set.
void addVendorFile(const QString& dir, Database& system, const QString& code, const QString& status,
                   const QString& expiry) {
    // The vendor name carries an ampersand and quotes, and the same name reappears in the
    // program's messages.
    system.exec("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, ?)",
                QString("Vendor %1 & 'Sons'").arg(code), code, status);
    files::CreateVendorDb(dir, code);
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(code));
    // deactdate is set only for a deactivated vendor, so one vendor has it empty and the other has
    // it set.
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, reptel, "
            "nextord, deactdate, ordform) VALUES (?, 'C-1', '1 Quay', 'Kent', 'CT1 1AA', 'Pat', "
            "NULL, 1000012, ?, '/srv/forms/ordform.rpt')",
            code, status == "D" ? QVariant("2026-05-01") : QVariant());
    // Three rules get numbers 1 to 3; deleting the last leaves the counter at 3, which the export
    // test expects back.
    for (const char* start : {"50", "99", "7"})
        db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES (?, 2, 1, "
                "'A')",
                QString(start));
    // The last rule's number is never handed out again.
    db.exec("DELETE FROM barcodes WHERE codestart = '7'");
    const QStringList descrs = {"Bolt \"M6\"", "O'Neill's nut; DROP TABLE items",
                                "Größe 5 – €", "tab\there",
                                "line\nbreak", "back\\slash $1 ?2 :name"};
    // Prices are 922337203685470000 divided by i + 1 in integer arithmetic; with I2 deleted, the
    // five left sum to 1952280414467578166. Only I0 takes the given expiry; the others get
    // 2030-01-02 onwards, so with 2030-01-03 deleted the earliest left is 2030-01-02.
    for (int i = 0; i < descrs.size(); ++i)
        db.exec("INSERT INTO items VALUES (?, ?, ?, 1, ?, ?)", QString("I%1").arg(i), descrs[i],
                i + 1, std::int64_t(922337203685470000LL / (i + 1)),
                i == 0 ? expiry : QString("2030-01-0%1").arg(i + 1));
    // Leaves five items with a gap.
    db.exec("DELETE FROM items WHERE code = 'I2'");
    db.exec("INSERT INTO orderhead (orderid, orderdate, name, status, totalval, printdate, "
            "reprintcount) VALUES (?, '2026-06-15', NULL, 'P', 125000, '2026-06-16', 2)",
            code + "1000010");
    db.exec("INSERT INTO orderhead (orderid, orderdate, reference, status, totalval, note1) "
            "VALUES (?, '2026-06-17', 'Ref ''A''', 'E', -5000, '')",
            code + "1000011");
    for (int line = 1; line <= 3; ++line)
        db.exec("INSERT INTO orderline VALUES (?, ?, 'I1', '2026-06-15', 'L', 2, 62500, 125000, "
                "?, ?)",
                code + "1000010", line, line - 1, line == 2 ? QVariant("2026-06-20") : QVariant());
    db.exec("DELETE FROM orderline WHERE line = 1");
}

// A folder of files as Quorvex leaves it: the organisation and vendors, the second deactivated.
// badExpiryOf's first item holds a date no server takes.
void makeFiles(const QString& dir, const QStringList& codes, const QString& badExpiryOf = {}) {
    // Vendor codes are added in order; the one at index 1 gets status D, every other A.
    files::CreateSystemDb(dir);
    Database system;
    files::openSystemDb(system, dir);
    system.exec("INSERT INTO Sysset VALUES ('Acme \"Ltd\"', NULL, '1 High St', 'Upper Town', '', "
                "'Kent', 'CT1 1AA', 'Jo O''Brien', '(01234) 567890', NULL, 'jo@acme.test')");
    for (int i = 0; i < codes.size(); ++i)
        addVendorFile(dir, system, codes[i], i == 1 ? "D" : "A",
                      codes[i] == badExpiryOf ? "someday" : "2031-12-31");
}

// Every row of both folders' files equal, row numbers, money and dates included.
void compareFolders(const QString& a, const QString& b, const QStringList& codes) {
    Database one, two;
    files::openSystemDbReadOnly(one, a);
    files::openSystemDbReadOnly(two, b);
    // System tables are compared as they stand. Every vendor table must also hold rows, so a table
    // that came back empty in both folders cannot pass.
    for (const QString& table : transfer::tablesOf(DbKind::System))
        QCOMPARE(rowsOf(two, table), rowsOf(one, table));
    for (const QString& code : codes) {
        files::openVendorDbReadOnly(one, a, files::vendorFileName(code));
        files::openVendorDbReadOnly(two, b, files::vendorFileName(code));
        for (const QString& table : transfer::tablesOf(DbKind::Vendor)) {
            const QList<QVariantList> rows = rowsOf(one, table);
            QVERIFY2(!rows.isEmpty(), qPrintable(table));
            QCOMPARE(rowsOf(two, table), rows);
        }
    }
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each file of a folder with what it holds.
QMap<QString, QByteArray> folderState(const QString& dir) {
    QMap<QString, QByteArray> state;
    // Hidden entries are included, so a hidden file left behind also changes the state.
    for (const QString& name :
         QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        state.insert(name, bytesOf(QDir(dir).filePath(name)));
    return state;
}

} // namespace

class AdminTest : public QObject {
    Q_OBJECT

private slots:
    void initMakesRolesThatWriteAndOnlyRead() {
        Server server;
        const Run r = admin({"init", "--connection", server.superuser});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("schema quorvex with the system tables, role quorvex_user "
                                "(reads and writes) and role calvix_reader (only reads)"),
                 qPrintable(r.out));

        // The writing role inserts and the reading role sees the row, which proves both roles
        // reach the schema.
        bool ok = false;
        server.psql("INSERT INTO quorvex.vendors (vendor, code, status) VALUES ('V', 'V1', 'A');",
                    server::UserRole, &ok);
        QVERIFY(ok);
        QCOMPARE(server.psql("SELECT code FROM quorvex.vendors;", server::ReaderRole, &ok),
                 QString("V1"));
        QVERIFY(ok);
        // Refused by its rights, not only by the read-only default it could turn off.
        for (const char* change :
             {"INSERT INTO quorvex.vendors (vendor, code, status) VALUES ('W', 'W1', 'A');",
              "UPDATE quorvex.vendors SET status = 'D';", "DELETE FROM quorvex.vendors;"}) {
            // Each change runs twice: as is, it must fail on the read-only default; with that
            // default turned off, it must still fail on permissions.
            for (const char* before : {"", "SET default_transaction_read_only = off;"}) {
                const QString said = server.psql(QString(before) + change, server::ReaderRole, &ok);
                QVERIFY2(!ok, change);
                QVERIFY2(said.contains(*before ? "permission denied" : "read-only transaction"),
                         qPrintable(said));
            }
        }
        // Nothing the reader tried got through: only the writer's row remains.
        QCOMPARE(server.psql("SELECT string_agg(code || status, ',') FROM quorvex.vendors;"),
                 QString("V1A"));
        // Grouping gives one row per distinct rolsuper value, so the single f means neither role
        // is a superuser.
        QCOMPARE(server.psql("SELECT rolsuper FROM pg_roles WHERE rolname IN ('quorvex_user', "
                             "'calvix_reader') GROUP BY rolsuper;"),
                 QString("f"));
    }

    void migrateThenExportGivesEveryRowBack() {
        Server server;
        QTemporaryDir files, back;
        // AB1 active and ZZ9 deactivated, each with the full set of awkward rows.
        makeFiles(files.path(), {"AB1", "ZZ9"});
        QCOMPARE(admin({"init", "-c", server.superuser}).status, 0);

        // A superuser's connection makes what quorvex_user would own, as a user's does.
        Run r = admin({"migrate", files.path(), "--connection", server.superuser});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Organisation details copied."), qPrintable(r.out));
        // The counts follow from addVendorFile: three barcode rules less one, six items less one,
        // three order lines less one.
        QVERIFY2(r.out.contains("Vendor AB1 (Vendor AB1 & 'Sons'): 1 vendor records, 2 barcode "
                                "rules, 5 items, 2 orders, 2 order lines; counts and money "
                                "totals checked"),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains("Done: the organisation's details and 2 vendor(s) copied"),
                 qPrintable(r.out));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        // As psql sees it: money, dates and texts, their owner, and Calvix's right to read.
        QCOMPARE(server.psql("SELECT count(*), sum(price), min(priceexp) FROM vendor_zz9.items;"),
                 QString("5|1952280414467578166|2030-01-02"));
        // I1's text, built to look like SQL, arrives as plain text.
        QCOMPARE(server.psql("SELECT descr FROM vendor_ab1.items WHERE code = 'I1';"),
                 QString("O'Neill's nut; DROP TABLE items"));
        // Tables made through the superuser's connection still belong to quorvex_user.
        QCOMPARE(server.psql("SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname IN "
                             "('quorvex', 'vendor_ab1', 'vendor_zz9');"),
                 QString("quorvex_user"));
        // The reader role lists the vendors in their original order, with the second deactivated.
        QCOMPARE(server.psql("SELECT string_agg(code || status, ',' ORDER BY rowid) FROM "
                             "quorvex.vendors;",
                             server::ReaderRole),
                 QString("AB1A,ZZ9D"));
        // The counters go on where the files left them: no rule number comes back, and a new
        // row takes a number of its own.
        bool ok = false;
        // Rules 1 to 3 were used in the file, so the server's first new number is 4; only the
        // first output line, the returned codenum, is compared.
        QCOMPARE(server
                     .psql("INSERT INTO vendor_ab1.barcodes (codestart, skipfirst, skiplast, "
                           "status) VALUES ('8', 0, 0, 'A') RETURNING codenum;",
                           server::UserRole, &ok)
                     .section('\n', 0, 0),
                 QString("4"));
        QVERIFY(ok);
        // Each addition is removed again, so the rows match the files while AB1's barcode counter
        // has moved on to 4.
        server.psql("INSERT INTO vendor_zz9.items VALUES ('N1', 'New', 1, 1, 100, '2032-01-01');"
                    "DELETE FROM vendor_ab1.barcodes WHERE codenum = 4;",
                    server::UserRole, &ok);
        QVERIFY(ok);
        server.psql("DELETE FROM vendor_zz9.items WHERE code = 'N1';", server::UserRole, &ok);
        QVERIFY(ok);

        // Export runs as the plain user role, not the superuser.
        r = admin({"export", back.path(), "--connection", server.user});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Done: quorvex.mdb and 2 vendor file(s) written"),
                 qPrintable(r.out));
        compareFolders(files.path(), back.path(), {"AB1", "ZZ9"});
        // The last rule number handed out comes back too, the server's own included.
        for (const auto& [code, last] : {std::pair{"AB1", 4}, std::pair{"ZZ9", 3}}) {
            Database db;
            files::openVendorDbReadOnly(db, back.path(), files::vendorFileName(code));
            QCOMPARE(db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'barcodes'").toInt(),
                     last);
        }
        // Only the files are left: the folder they were made in has gone.
        QCOMPARE(folderState(back.path()).keys(),
                 QStringList({"AB1vendor.mdb", "ZZ9vendor.mdb", "quorvex.mdb"}));
    }

    void migrateFailingPartWayLeavesTheServerAsItWas() {
        Server server;
        QTemporaryDir files;
        // The second vendor's file holds a date the server refuses, found only while copying.
        makeFiles(files.path(), {"GD1", "BD2"}, "BD2");
        QCOMPARE(admin({"init", "-c", server.superuser}).status, 0);
        // Snapshot taken after init, so anything migrate leaves behind shows as a difference.
        const QString before = server.state();
        const Run r = admin({"migrate", files.path(), "-c", server.user});
        // GD1 is reported as copied before BD2 fails, so the rollback has to remove a vendor
        // already written.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains("Vendor GD1 (Vendor GD1 & 'Sons'): 1 vendor records"),
                 qPrintable(r.out));
        QVERIFY2(r.err.contains("vendor BD2 (Vendor BD2 & 'Sons') could not be copied:"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("someday"), qPrintable(r.err));
        QVERIFY2(r.err.contains("taken off the server again; the server is as it was"),
                 qPrintable(r.err));
        QCOMPARE(server.state(), before);
        // No vendor schema remains at all, GD1's included.
        QCOMPARE(server.psql("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'vendor%';"),
                 QString("0"));
    }

    // Each row gives the arguments, the expected exit status (1 for a refusal, 2 for a usage
    // error) and text the error output must contain. The dollar names are replaced with live paths
    // and connections in the test.
    void refusalsLeaveTheTargetAsItWas_data() {
        QTest::addColumn<QStringList>("args"); // $super, $user, $files, $other, $empty, $new
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // A socket directory that does not exist, so the connection fails and the error names it.
        const QString unreachable = "host=/nonexistent port=5999 dbname=x";
        QTest::newRow("init twice")
            << QStringList{"init", "-c", "$super"} << 1 << "is already set up for Quorvex";
        QTest::newRow("init by a plain user")
            << QStringList{"init", "-c", "$user"} << 1 << "quorvex_user on";
        QTest::newRow("init unreachable")
            << QStringList{"init", "-c", unreachable} << 1 << "/nonexistent";
        // other holds AB1 again, which the shared server already got from files.
        QTest::newRow("vendor already there")
            << QStringList{"migrate", "$other", "-c", "$user"} << 1
            << "the server already holds vendor AB1 (Vendor AB1 & 'Sons')";
        QTest::newRow("no such folder")
            << QStringList{"migrate", "$new", "-c", "$user"} << 1 << "is not a folder";
        QTest::newRow("folder without files") << QStringList{"migrate", "$empty", "-c", "$user"}
                                              << 1 << "holds no system database quorvex.mdb";
        QTest::newRow("damaged vendor file")
            << QStringList{"migrate", "$damaged", "-c", "$user"} << 1 << "vendor DM1";
        QTest::newRow("migrate unreachable")
            << QStringList{"migrate", "$other", "-c", unreachable} << 1 << "/nonexistent";
        QTest::newRow("export over files") << QStringList{"export", "$files", "-c", "$user"} << 1
                                           << "already holds quorvex.mdb, AB1vendor.mdb";
        QTest::newRow("export into a file")
            << QStringList{"export", "$files/quorvex.mdb", "-c", "$user"} << 1 << "is not a folder";
        QTest::newRow("export unreachable")
            << QStringList{"export", "$new", "-c", unreachable} << 1 << "/nonexistent";
        QTest::newRow("no command") << QStringList{"-c", "$user"} << 2 << "no command given";
        QTest::newRow("unknown command")
            << QStringList{"import", "$files"} << 2 << "unknown command 'import'";
        QTest::newRow("no folder")
            << QStringList{"migrate", "-c", "$user"} << 2 << "migrate needs the folder DIR";
        QTest::newRow("two folders")
            << QStringList{"export", "$new", "$empty"} << 2 << "export takes one folder";
        QTest::newRow("unknown option") << QStringList{"init", "--force"} << 2 << "force";
        QTest::newRow("no server named") << QStringList{"export", "$new"} << 2 << "--connection";
    }
    void refusalsLeaveTheTargetAsItWas() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        // The server and folders are built once and shared by all rows; every row must leave them
        // as it found them, which the checks below prove.
        static Server server;
        static QTemporaryDir files, other, empty, damaged, parent;
        static bool made = false;
        if (!made) {
            made = true;
            makeFiles(files.path(), {"AB1"});
            // CD2 comes first, so the clash is on AB1, the second and deactivated vendor.
            makeFiles(other.path(), {"CD2", "AB1"});
            makeFiles(damaged.path(), {"DM1"});
            {
                Database db;
                files::openVendorDb(db, damaged.path(), "DM1vendor.mdb");
                // Two thousand padding rows make the file large enough for a page in its middle to
                // be hit.
                for (int i = 0; i < 2000; ++i)
                    db.exec("INSERT INTO items VALUES (?, 'Padding item', 1, 1, 100, "
                            "'2030-01-01')",
                            QString("P%1").arg(i));
            }
            // A page in the middle of the file no longer matches its checksum.
            QFile f(QDir(damaged.path()).filePath("DM1vendor.mdb"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 40000);
            f.seek(f.size() / 2);
            // Sixty-four bytes at the midpoint damage a page without touching the file's start.
            f.write(QByteArray(64, 'x'));
            f.close();
            QCOMPARE(admin({"init", "-c", server.superuser}).status, 0);
            // Seeds the server with AB1, so the vendor-already-there row has something to clash
            // with.
            QCOMPARE(admin({"migrate", files.path(), "-c", server.user}).status, 0);
        }
        // A path inside a temporary parent that never exists; each row checks that it still does
        // not exist afterwards.
        const QString fresh = QDir(parent.path()).filePath("new");
        for (QString& arg : args)
            arg.replace("$super", server.superuser)
                .replace("$user", server.user)
                .replace("$files", files.path())
                .replace("$other", other.path())
                .replace("$empty", empty.path())
                .replace("$damaged", damaged.path())
                .replace("$new", fresh);

        // The server and every folder are snapshotted before each run and compared after it.
        const QString serverBefore = server.state();
        QMap<QString, QMap<QString, QByteArray>> foldersBefore;
        for (const QString& dir : {files.path(), other.path(), empty.path(), damaged.path()})
            foldersBefore.insert(dir, folderState(dir));

        const Run r = admin(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // Usage errors also point to --help.
        if (status == 2)
            QVERIFY2(r.err.contains("Try 'quorvex-admin --help'"), qPrintable(r.err));
        QCOMPARE(server.state(), serverBefore);
        for (auto it = foldersBefore.cbegin(); it != foldersBefore.cend(); ++it)
            QCOMPARE(folderState(it.key()), it.value());
        QVERIFY(!QFileInfo::exists(fresh));
    }

    void serverConfNamesTheServerUnlessTheOptionDoes() {
        Server server;
        QCOMPARE(admin({"init", "-c", server.superuser}).status, 0);
        // A copy of the program in a folder of its own keeps its data, server.conf too, there.
        QTemporaryDir program, back, unused;
        // The copy lives in its own folder, so the server.conf it reads is the one written there.
        const QString copy = QDir(program.path()).filePath("quorvex-admin");
        QVERIFY(QFile::copy(ADMIN_BINARY, copy));
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(copy, args);
            p.waitForFinished(120000);
            return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                       QString::fromUtf8(p.readAllStandardError())};
        };
        auto writeConf = [&](const QString& text) {
            QFile conf(QDir(program.path()).filePath("server.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(text.toUtf8());
        };

        // A file naming the server lets export run without the option.
        writeConf(QString("[server]\nconnection=%1\n").arg(server.user));
        Run r = run({"export", back.path()});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(QDir(back.path()).filePath("quorvex.mdb")));

        // The option wins over the file.
        writeConf("[server]\nconnection=host=/nonexistent port=5999 dbname=x\n");
        r = run({"export", unused.path(), "-c", server.user});
        QVERIFY2(r.status == 0, qPrintable(r.err));

        // A file with a fault is refused with its name, and nothing is written.
        writeConf(QString("[server]\nconnection=%1\nhost=elsewhere\n").arg(server.user));
        // A path that must stay uncreated, both for the refused run and for the one after it.
        const QString none = QDir(program.path()).filePath("none");
        r = run({"export", none});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("server.conf"), qPrintable(r.err));
        // Refused before the target folder is made.
        QVERIFY(!QFileInfo::exists(none));

        QVERIFY(QFile::remove(QDir(program.path()).filePath("server.conf")));
        // With neither the file nor the option, the run is a usage error naming the file's full
        // path.
        r = run({"export", none});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("give --connection STRING, or name the server with connection= "
                                "in " +
                                QDir(program.path()).filePath("server.conf")),
                 qPrintable(r.err));
    }

    void helpAndVersion() {
        // Help goes to standard output only and starts with the init usage line.
        Run r = admin({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("Usage: quorvex-admin [--connection STRING] init\n"),
                 qPrintable(r.out));
        QVERIFY(r.err.isEmpty());
        r = admin({"--version"});
        QCOMPARE(r.status, 0);
        // Version output begins with the program name.
        QVERIFY2(r.out.startsWith("quorvex-admin "), qPrintable(r.out));
    }
};

QUORVEX_TEST(AdminTest)
#include "tst_admin.moc"
