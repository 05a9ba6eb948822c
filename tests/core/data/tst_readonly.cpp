#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class ReadOnlyTest : public QObject {
    Q_OBJECT

private slots:
    void writesFailAndTheFileStaysAsItWas_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << "INSERT INTO items VALUES ('NEW', 'New', 1, 1, 0, '2030-01-01')";
        QTest::newRow("update") << "UPDATE items SET price = 1";
        QTest::newRow("delete") << "DELETE FROM items";
        QTest::newRow("drop") << "DROP TABLE items";
        QTest::newRow("create") << "CREATE TABLE extra (x)";
        QTest::newRow("temp table") << "CREATE TEMP TABLE scratch (x)";
        QTest::newRow("journal") << "PRAGMA journal_mode = DELETE";
        QTest::newRow("vacuum") << "VACUUM";
    }
    void writesFailAndTheFileStaysAsItWas() {
        QFETCH(QString, sql);
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "RDO");
        const QString path = prog.path("RDOvendor.mdb");
        {
            Database db;
            db.open(path, files::VendorPassword);
            db.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 12500, '2030-01-01')");
        }
        const QByteArray before = bytesOf(path);
        QVERIFY(!before.isEmpty());

        Database db;
        db.openReadOnly(path, files::VendorPassword);
        QCOMPARE(db.scalar("SELECT descr FROM items WHERE code = ?", QString("A1")).toString(),
                 QString("Bolt"));
        bool refused = false;
        try {
            db.execScript(sql);
        } catch (const DataError&) {
            refused = true;
        }
        QVERIFY2(refused, qPrintable(sql));
        QCOMPARE(db.scalar("SELECT count(*) FROM items").toInt(), 1);
        db.close();
        QCOMPARE(bytesOf(path), before);
    }

    void readsBesideAWriterAndSeesItsCommits() {
        ProgramFolder prog;
        files::CreateVendorDb(prog.dir(), "RDW");
        const QString path = prog.path("RDWvendor.mdb");
        Database writer;
        writer.open(path, files::VendorPassword);
        Database reader;
        reader.openReadOnly(path, files::VendorPassword);
        writer.exec("INSERT INTO items VALUES ('B2', 'Nut', 1, 1, 100, '2030-01-01')");
        QCOMPARE(reader.scalar("SELECT count(*) FROM items").toInt(), 1);
    }

    void refusesMissingFileAndWrongPassword() {
        ProgramFolder prog;
        Database db;
        QVERIFY_THROWS_EXCEPTION(
            DataError, db.openReadOnly(prog.path("NONvendor.mdb"), files::VendorPassword));
        QVERIFY(!QFile::exists(prog.path("NONvendor.mdb")));
        files::CreateVendorDb(prog.dir(), "PWD");
        QVERIFY_THROWS_EXCEPTION(DataError,
                                 db.openReadOnly(prog.path("PWDvendor.mdb"), "not the password"));
        QVERIFY(!db.isOpen());
    }
};

QUORVEX_TEST(ReadOnlyTest)
#include "tst_readonly.moc"
