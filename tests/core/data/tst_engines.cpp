/*
 * Checks what the stores rely on from the database engine the test program runs on: parameter
 * binding, round trips of values, column metadata, layout limits, row numbers, text order, refused
 * writes and the SQL functions templates may use. Each test builds an EnginePlace, whose system
 * database is opened when it is constructed. vendor() adds a vendor under the given code and
 * returns the connection vendconn() then gives. openVendor(db, code, true) opens a second
 * connection to the same vendor file, and the tests expect that connection to refuse writes.
 * Data-driven tests pair a statement with the value or refusal text expected from it.
 */
#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

namespace {
// A system database of a test's own on the engine the test program runs on, and vendors added
// to it as the program adds them.
struct EnginePlace : ProgramFolder {
    EnginePlace() { openSystem(); }
    // The vendor's name is the code followed by " Ltd", for example "VAL Ltd".
    Database& vendor(const QString& code) {
        addVendor(code, code + QStringLiteral(" Ltd"));
        return vendconn();
    }
};
} // namespace

// What the stores rely on from either engine: the same SQL, the same values back.
class EnginesTest : public QObject {
    Q_OBJECT

private slots:
    void parametersAreBoundWhereverTheyStand() {
        EnginePlace place;
        Database& db = place.sysconn();
        db.exec("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, 'A')",
                QString("What? Who: :code --"), QString("Q?1"));
        // A "?", ":name" or "--" inside a quoted text is text; a named value used twice is one.
        Statement st = db.query("SELECT vendor, '?:x -- ''?''' FROM vendors WHERE code = :code "
                                "AND (vendor = ?2 OR :code = 'none') /* ? */",
                                QString("Q?1"), QString("What? Who: :code --"));
        // :code takes number 1 and ?2 number 2, and the second :code reuses number 1, so there are
        // two parameters. "Q?1" binds to :code, and the odd vendor text binds to ?2.
        QCOMPARE(st.parameterCount(), 2);
        QCOMPARE(st.parameterName(1), QString(":code"));
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QString("What? Who: :code --"));
        // Inside quotes, the doubled quote reads back as one quote, and the "?", ":x" and "--"
        // stay plain text.
        QCOMPARE(st.text(1), QString("?:x -- '?'"));
        QVERIFY(!st.next());
    }

    void valuesReadBackAsTheyWereWritten() {
        EnginePlace place;
        Database& db = place.vendor("VAL");
        // The text mixes accented letters, a currency sign, an emoji outside the basic plane, and
        // double quotes.
        const QString descr = QString::fromUtf8("Größe 12 – €5 😀 \"Ø\"");
        db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                QString("A1"), descr, 2147483647, -2147483647 - 1,
                Money::fromUnits(922337203685477580LL), QDate(2030, 2, 28));
        Statement st = db.query("SELECT code, descr, packqty, defqty, price, priceexp, "
                                "EXISTS (SELECT 1 FROM items), NULL FROM items");
        QVERIFY(st.next());
        QCOMPARE(st.text(1), descr);
        QCOMPARE(st.toInt(2), 2147483647);
        QCOMPARE(st.toInt(3), -2147483647 - 1);
        QCOMPARE(st.money(4).units(), 922337203685477580LL);
        // Money comes back as a whole number of units, not as a floating-point value.
        QCOMPARE(st.value(4), QVariant(qlonglong(922337203685477580LL)));
        QCOMPARE(st.date(5), QDate(2030, 2, 28));
        // A date is stored as ISO text, yyyy-MM-dd, and reads back either as a QDate or as that
        // text.
        QCOMPARE(st.text(5), QString("2030-02-28"));
        QCOMPARE(st.value(5), QVariant(QString("2030-02-28")));
        QCOMPARE(st.toInt(6), 1);
        QCOMPARE(st.value(6), QVariant(qlonglong(1)));
        QVERIFY(st.isNull(7));
        // SQL NULL reads back as an invalid QVariant.
        QVERIFY(!st.value(7).isValid());
        QCOMPARE(st.columnName(1), QString("descr"));
        // indexOf ignores case, so "PRICE" finds price at index 4.
        QCOMPARE(st.indexOf("PRICE"), 4);
        // A sum of money is a whole number on both.
        QCOMPARE(db.scalar("SELECT sum(price) FROM items"),
                 QVariant(qlonglong(922337203685477580LL)));
        // The bound date compares as text: "2030-02-28" < "2030-03-01", so one row is counted.
        QCOMPARE(db.scalar("SELECT count(*) FROM items WHERE priceexp < ?", QDate(2030, 3, 1)),
                 QVariant(qlonglong(1)));
    }

    // The column count and names and the parameter count are known right after prepare, before any
    // step.
    void columnsAreKnownBeforeTheFirstRow() {
        EnginePlace place;
        Database& db = place.vendor("COL");
        Statement st = db.prepare("SELECT code, descr AS what FROM items WHERE code = ?");
        QCOMPARE(st.columnCount(), 2);
        QCOMPARE(st.columnName(1), QString("what"));
        QCOMPARE(st.parameterCount(), 1);
    }

    void layoutLimitsHoldOnBoth_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        const QString vendor = "INSERT INTO vendors VALUES (?, 'AB1', 'A')";
        // Each row is a statement and one bound value that breaks the layout: text too long, a
        // required value missing, the key 'Taken' already inserted, 2147483648 (one past the
        // 32-bit maximum), and an item code too long.
        QTest::newRow("text too long") << "vendors" << vendor << QVariant(QString(52, QChar('x')));
        QTest::newRow("required missing") << "vendors" << vendor << QVariant();
        QTest::newRow("key taken") << "vendors" << vendor << QVariant(QString("Taken"));
        QTest::newRow("whole number too large")
            << "barcodes"
            << "INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('9', ?, 0, "
               "'A')"
            << QVariant(qlonglong(2147483648LL));
        QTest::newRow("code too long") << "items"
                                       << "INSERT INTO items VALUES (?, 'x', 1, 1, 0, '2030-01-01')"
                                       << QVariant(QString(26, QChar('X')));
    }
    void layoutLimitsHoldOnBoth() {
        QFETCH(QString, table);
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        EnginePlace place;
        place.sysconn().exec("INSERT INTO vendors VALUES ('Taken', 'AB0', 'A')");
        Database& vendor = place.vendor("LIM");
        // The vendors table is in the system database; the other tables are in the vendor
        // database.
        Database& db = table == "vendors" ? place.sysconn() : vendor;
        const int before = db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt();
        // The bad statement must throw DataError and leave the table's row count as it was.
        QVERIFY_THROWS_EXCEPTION(DataError, db.exec(sql, value));
        QCOMPARE(db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt(), before);
    }

    void rowNumbersFollowInsertionOrder() {
        EnginePlace place;
        Database& db = place.vendor("ROW");
        for (const char* code : {"C", "A", "B"}) {
            db.exec("INSERT INTO orderline (orderid, line, code, linedate, status, qty, price, "
                    "lineval, recvqty) VALUES ('ROW1000000', 1, ?, '2026-06-15', 'L', 1, 0, 0, 0)",
                    QString(code));
            QVERIFY(db.lastInsertRowId() > 0);
        }
        const std::int64_t last = db.lastInsertRowId();
        // The last row added holds code "B", the third code in the loop.
        QCOMPARE(db.scalar("SELECT code FROM orderline WHERE rowid = ?", last).toString(),
                 QString("B"));
        Statement st = db.query("SELECT code FROM orderline ORDER BY rowid");
        QString order;
        while (st.next())
            order += st.text(0);
        QCOMPARE(order, QString("CAB"));
        db.exec("UPDATE orderline SET qty = 2 WHERE code <> ?", QString("A"));
        // changes() counts the rows touched by the last statement: C and B, not A, so 2.
        QCOMPARE(db.changes(), 2);
        // A rule's number is its row number, and the new rule's number is the last one added.
        db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES ('9', 1, 0, "
                "'A')");
        const std::int64_t rule = db.lastInsertRowId();
        QCOMPARE(db.scalar("SELECT codenum FROM barcodes WHERE rowid = ?", rule).toLongLong(),
                 rule);
    }

    void textsCompareByteByByte() {
        EnginePlace place;
        Database& db = place.vendor("ORD");
        // Binary order puts ASCII capitals (0x41 to 0x5A) before "_" (0x5F), then lowercase
        // letters (0x61 and up), and "é" last, since its UTF-8 bytes start at 0xC3.
        const QStringList descrs = {"b", "B", "a", "A", "_x", "é", "Z9", "z"};
        for (int i = 0; i < descrs.size(); ++i)
            db.exec("INSERT INTO items VALUES (?, ?, 1, 1, 0, '2030-01-01')", QString("C%1").arg(i),
                    descrs[i]);
        Statement st = db.query("SELECT descr FROM items ORDER BY descr");
        QStringList sorted;
        while (st.next())
            sorted << st.text(0);
        QCOMPARE(sorted, QStringList({"A", "B", "Z9", "_x", "a", "b", "z", "é"}));
        // Only ASCII letters change case, as the vendor name check expects.
        QCOMPARE(db.scalar("SELECT upper(?)", QString("abcé")).toString(), QString("ABCé"));
    }

    void readerSqlIsCheckedAlikeOnBoth_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // empty: runs
        QTest::newRow("select") << "SELECT count(*) AS n FROM items WHERE code <> :code"
                                << "";
        QTest::newRow("with") << "WITH t AS (SELECT code FROM items) SELECT count(*) FROM t"
                              << "";
        QTest::newRow("insert") << "INSERT INTO items VALUES ('X','X',1,1,0,'2030-01-01')"
                                << "it may only read the database";
        QTest::newRow("delete") << "DELETE FROM orderhead"
                                << "it may only read the database";
        QTest::newRow("pragma") << "PRAGMA table_info(items)"
                                << "it may only read the database";
        QTest::newRow("two") << "SELECT 1; SELECT 2"
                             << "it holds more than one statement";
        QTest::newRow("none") << "-- nothing"
                              << "it holds no statement";
    }
    void readerSqlIsCheckedAlikeOnBoth() {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        EnginePlace place;
        Database& writer = place.vendor("RDR");
        writer.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 100, '2030-01-01')");
        Database db;
        // A second connection to RDR's file, opened with true, is the one the reader statements
        // run on.
        place.openVendor(db, "RDR", true);
        try {
            Statement st = db.prepareReader(sql);
            QVERIFY2(refusal.isEmpty(), qPrintable(sql));
            // Every parameter is bound to "none"; code <> 'none' still matches the one item, so
            // the count is 1.
            for (int i = 1; i <= st.parameterCount(); ++i)
                st.bind(i, QString("none"));
            QVERIFY(st.next());
            QCOMPARE(st.toInt(0), 1);
        } catch (const DataError& e) {
            // A refused statement throws DataError with exactly the row's refusal text.
            QCOMPARE(e.text(), refusal);
        }
        // The writer still sees one item, so no refused statement changed the file.
        QCOMPARE(writer.scalar("SELECT count(*) FROM items").toInt(), 1);
    }

    // What a report template may write runs alike on both (docs/templates.md).
    void templateFunctionsAnswerAlike_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer");
        // With :d = 2026-06-15: the start of the month is 2026-06-01, and 11 months back is
        // 2025-07-01; 20 days back is May 26.
        QTest::newRow("start of month") << "SELECT date(:d, 'start of month', '-11 months')"
                                        << "2025-07-01";
        QTest::newRow("a month on") << "SELECT date(:d, '+1 month')"
                                    << "2026-07-15";
        QTest::newRow("days back") << "SELECT date(:d, '-20 days')"
                                   << "2026-05-26";
        QTest::newRow("year start") << "SELECT date(:d, 'start of year')"
                                    << "2026-01-01";
        QTest::newRow("date column on") << "SELECT date(orderdate, '+1 year') FROM orderhead"
                                        << "2027-06-15";
        QTest::newRow("month of a date column")
            << "SELECT substr(orderdate, 1, 7) FROM orderhead WHERE :d <> ''"
            << "2026-06";
        QTest::newRow("date column against date()")
            << "SELECT count(*) FROM orderhead WHERE orderdate >= date(:d, 'start of month')"
            << "1";
        QTest::newRow("strftime") << "SELECT strftime('%Y/%m/%d', :d)"
                                  << "2026/06/15";
        QTest::newRow("like ignores case")
            << "SELECT count(*) FROM items WHERE descr LIKE 'bO%' AND :d <> ''"
            << "1";
        QTest::newRow("ifnull") << "SELECT ifnull(name, 'none') FROM orderhead WHERE :d <> ''"
                                << "none";
        QTest::newRow("cast to text") << "SELECT CAST(orderdate AS TEXT) || '/' || :d FROM "
                                         "orderhead"
                                      << "2026-06-15/2026-06-15";
        // 1234500 + 0 stays a whole number, so it prints with no decimal part.
        QTest::newRow("whole number sum") << "SELECT sum(price) + 0 FROM items WHERE :d <> ''"
                                          << "1234500";
        // The result joins, in order, "ab", "2026-06-15", "3", "x", "y", "z", "a-c" and "ell".
        QTest::newRow("text functions")
            << "SELECT lower('AB') || upper(:d) || length('abc') || trim('  x ') || ltrim(' y') || "
               "rtrim('z ') || replace('abc', 'b', '-') || substr('hello', 2, 3)"
            << "ab2026-06-153xyza-cell";
        QTest::newRow("aggregates and missing values")
            << "SELECT count(*) || min(code) || max(descr) || coalesce(nullif(:d, :d), 'none') || "
               "abs(-3) FROM items"
            << "1A1Boltnone3";
    }
    void templateFunctionsAnswerAlike() {
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        EnginePlace place;
        {
            Database& writer = place.vendor("FUN");
            writer.exec("INSERT INTO items VALUES ('A1', 'Bolt', 1, 1, 1234500, '2030-01-01')");
            writer.exec("INSERT INTO orderhead (orderid, orderdate, status, totalval) VALUES "
                        "('FUN1000000', '2026-06-15', 'E', 0)");
        }
        Database db;
        place.openVendor(db, "FUN", true);
        // Every statement here uses at most the one parameter :d, so binding only the first
        // parameter is enough.
        Statement st = db.prepareReader(sql);
        if (st.parameterCount() > 0)
            st.bind(1, QString("2026-06-15"));
        QVERIFY(st.next());
        QCOMPARE(st.value(0).toString(), answer);
    }

    void readOnlyConnectionChangesNothing() {
        EnginePlace place;
        place.vendor("RDO");
        Database db;
        place.openVendor(db, "RDO", true);
        // Each write on the read-only connection throws, and the item count stays 0.
        QVERIFY_THROWS_EXCEPTION(
            DataError, db.exec("INSERT INTO items VALUES ('A', 'B', 1, 1, 0, '2030-01-01')"));
        QVERIFY_THROWS_EXCEPTION(DataError, db.exec("UPDATE items SET price = 1"));
        QVERIFY_THROWS_EXCEPTION(DataError, db.exec("DELETE FROM items"));
        QCOMPARE(db.scalar("SELECT count(*) FROM items").toInt(), 0);
    }
};

QUORVEX_TEST(EnginesTest)
#include "tst_engines.moc"
