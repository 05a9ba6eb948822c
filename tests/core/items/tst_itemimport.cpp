/*
 * Checks importing a price-list file into the items table of vendor ABC. VendorFile opens the
 * system and vendor databases and writes the given bytes to items.csv on the desktop.
 * ImportItemFile then reads that file and reports an outcome and a line count. The batch rows pass
 * 2 as the last argument and are laid out for batches of two lines, so a six-line file spans three
 * batches. Each case then reads back the stored codes, A1's price and whether a transaction is
 * still open.
 */
#include "importfile.h"
#include "importwriter.h"
#include "orderrows.h"
#include "programfolder.h"
#include "testengine.h"
#include "testrunner.h"

#include <QtTest>

using namespace orderrows;

namespace {

// Vendor ABC selected, and price lists written to the desktop.
struct VendorFile {
    ProgramFolder prog;
    VendorFile() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.vendconn(); }
    // Truncate makes each call replace the file; a file that cannot be opened ends the run through
    // qFatal.
    QString write(const QByteArray& bytes) {
        const QString path = QDir(prog.desktop()).filePath("items.csv");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
};

} // namespace

class ItemImportTest : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test slot, so each one starts in the UK locale in which the files'
    // day/month/year dates and point-decimal prices are read.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Lines are written in batches: an incorrect line keeps exactly the lines before it, across
    // batches, a later line of a code still wins, and a write the database refuses keeps none.
    void batchesKeepFileOrder_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("a1Price"); // empty: no A1
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("lines");
        // Four lines, two batches; A1 appears twice and its second line, at 2.00, replaces the
        // first.
        const QByteArray head = "A1,First,1,1,1.00,31/12/2099\r\nB2,Item,1,1,1.00,31/12/2099\r\n"
                                "C3,Item,1,1,1.00,31/12/2099\r\nA1,Again,1,1,2.00,31/12/2099\r\n";
        using Outcome = ItemImportResult::Outcome;
        // All six lines are stored and the last A1 line sets its price to 3.00; Z9, added before
        // the import, is kept.
        QTest::newRow("whole file")
            << head + "D4,Item,1,1,1.00,31/12/2099\r\nA1,Last,1,1,3.00,31/12/2099"
            << QStringList{"A1", "B2", "C3", "D4", "Z9"} << "3.00" << int(Outcome::Completed) << 6;
        QTest::newRow("incorrect line in the third batch")
            << head + "D4,Item,1,1,1.00,31/12/2099\r\nE5,Item,1,1,1.00,31/13/2099\r\n"
                      "F6,Item,1,1,1.00,31/12/2099"
            << QStringList{"A1", "B2", "C3", "D4", "Z9"} << "2.00" << int(Outcome::IncorrectLine)
            << 6;
        QTest::newRow("incorrect line right after a batch")
            << head + "E5,Item,1,1,1.00,31/13/2099\r\nF6,Item,1,1,1.00,31/12/2099"
            << QStringList{"A1", "B2", "C3", "Z9"} << "2.00" << int(Outcome::IncorrectLine) << 5;
        // The database refuses BOOM: the catalogue stays as it was.
        QTest::newRow("refused write in the third batch")
            << head + "D4,Item,1,1,1.00,31/12/2099\r\nBOOM,Item,1,1,1.00,31/12/2099\r\n"
                      "F6,Item,1,1,1.00,31/12/2099"
            << QStringList{"Z9"} << "" << int(Outcome::DatabaseFailed) << 6;
    }
    void batchesKeepFileOrder() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, codes);
        QFETCH(QString, a1Price);
        QFETCH(int, outcome);
        QFETCH(int, lines);
        VendorFile f;
        addItem(f.db(), "Z9", "9.00");
        // Set up for every row, though only the refused-write row holds a BOOM line.
        testengine::refuseWrites(f.db(), "items", "INSERT", "NEW.code = 'BOOM'", "refused");
        const QString path = f.write(bytes);
        const ItemImportResult result = ImportItemFile(f.db(), path, true, f.prog.today(), {}, 2);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.lines, lines);
        QStringList stored;
        Statement st = f.db().query("SELECT code FROM items ORDER BY code");
        while (st.next())
            stored << st.text(0);
        QCOMPARE(stored, codes);
        // An empty a1Price means A1 was not stored, so there is no price to compare.
        if (!a1Price.isEmpty())
            QCOMPARE(itemPrice(f.db(), "A1"), *Money::parse(a1Price));
        // No transaction may be left open, whether the import completed or stopped.
        QVERIFY(!f.db().inTransaction());
        // The description index, made afresh when the first batch was all new items, is there.
        QVERIFY(testengine::hasIndex(f.db(), "items_descr"));
    }

    void unreadableFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "gone.csv";
        // Desktop is a folder in the program folder and cannot be read as a file.
        QTest::newRow("folder") << "Desktop";
    }
    void unreadableFileChangesNothing() {
        QFETCH(QString, name);
        VendorFile f;
        const QString path = f.prog.path(name);
        // The survey on its own must report the failure and give a message.
        const ImportFileSurvey survey = SurveyImportFile(path);
        QVERIFY(!survey.readable);
        QVERIFY(!survey.error.isEmpty());
        const ItemImportResult result = ImportItemFile(f.db(), path, true, f.prog.today());
        QCOMPARE(result.outcome, ItemImportResult::Outcome::ReadFailed);
        // The import must write nothing, and the fresh vendor database held no items.
        QCOMPARE(f.db().scalar("SELECT count(*) FROM items").toInt(), 0);
    }
};

QUORVEX_TEST(ItemImportTest)
#include "tst_itemimport.moc"
