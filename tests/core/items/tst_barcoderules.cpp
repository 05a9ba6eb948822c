/*
 * Checks how a scanned or typed barcode is cut down to an item code by prefix rules. A rule whose
 * prefix (codestart) starts the text removes skipfirst characters from the front and skiplast from
 * the back; rules are tried in order, each on what the one before left, until the result is a
 * known item. The reduction test builds rules in memory and answers item lookups from a list. The
 * loading test reads the barcodes table of the vendor database through loadbarcoderules and
 * reduces against that database's items.
 */
#include "barcoderules.h"
#include "orderrows.h"
#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

namespace {

// Builds one rule; status is not part of it and matters only when rules are read from the
// database.
BarcodeRule rule(const QString& prefix, int first, int last) {
    BarcodeRule r;
    r.codestart = prefix;
    r.skipfirst = first;
    r.skiplast = last;
    return r;
}

// Wraps the list so it can be declared a metatype below and carried in a QtTest column.
struct Rules {
    QList<BarcodeRule> list;
};

// Status "A" marks an active rule; the loading test shows that a "D" rule is never used.
void addRule(Database& db, const QString& prefix, int first, int last, const char* status) {
    db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES (?,?,?,?)",
            prefix, first, last, QString(status));
}

} // namespace

Q_DECLARE_METATYPE(Rules)

class BarcodeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void reduction_data() {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("boxAfter");

        const QStringList ab12 = {"AB12", "ZZ1"};
        // 9XAB12C starts with 9X; cutting 2 from the front and 1 from the back leaves AB12, a
        // known item.
        QTest::newRow("worked example")
            << Rules{{rule("9X", 2, 1)}} << ab12 << "9XAB12C" << true << "AB12";
        QTest::newRow("an item code needs no rule")
            << Rules{{rule("AB", 2, 1)}} << ab12 << "AB12" << true << "AB12";
        // With no items the text is not reduced at all, so the box keeps it; in the unknown-code
        // row it keeps the last reduction instead.
        QTest::newRow("no items at all")
            << Rules{{rule("9X", 2, 1)}} << QStringList() << "9XAB12C" << false << "9XAB12C";
        QTest::newRow("no rules") << Rules{} << ab12 << "9XAB12C" << false << "9XAB12C";
        QTest::newRow("prefix does not match")
            << Rules{{rule("8X", 2, 1)}} << ab12 << "9XAB12C" << false << "9XAB12C";
        QTest::newRow("prefix compared with case")
            << Rules{{rule("9x", 2, 1)}} << ab12 << "9XAB12C" << false << "9XAB12C";
        // The first rule would cut all 7 characters, so it is passed over and the second gives
        // AB12.
        QTest::newRow("front cut would leave nothing, next rule tried")
            << Rules{{rule("9X", 7, 0), rule("9X", 2, 1)}} << ab12 << "9XAB12C" << true << "AB12";
        // Cuts of 2 + 5 remove the whole text, so no rule applies and the typed text stays.
        QTest::newRow("back cut would leave nothing, box keeps the text")
            << Rules{{rule("9X", 2, 5)}} << ab12 << "9XAB12C" << false << "9XAB12C";
        // After 99 is cut, AB12X starts with AB, and cutting 1 from its back gives AB12.
        QTest::newRow("second rule sees what the first left")
            << Rules{{rule("99", 2, 0), rule("AB", 0, 1)}} << ab12 << "99AB12X" << true << "AB12";
        // The second prefix is tested against AB12X, which does not start with 99, so AB12X is
        // left.
        QTest::newRow("second rule does not see the scanned text")
            << Rules{{rule("99", 2, 0), rule("99", 0, 1)}} << ab12 << "99AB12X" << false << "AB12X";
        // Both reductions, AB12 and AB1, are items; the first rule's result is taken.
        QTest::newRow("earlier rule wins when both find an item")
            << Rules{{rule("9X", 2, 1), rule("9X", 2, 2)}} << QStringList{"AB12", "AB1"}
            << "9XAB12C" << true << "AB12";
        QTest::newRow("unknown code ends as the last reduction")
            << Rules{{rule("9X", 2, 1)}} << QStringList{"ZZ1"} << "9XAB12C" << false << "AB12";
        QTest::newRow("negative counts cut nothing")
            << Rules{{rule("AB", -3, -1)}} << QStringList{"ZZ1"} << "AB12" << false << "AB12";
        // An empty prefix does not match, so the next rule gets its turn.
        QTest::newRow("empty entry never matches")
            << Rules{{rule("", 0, 0), rule("9X", 2, 1)}} << ab12 << "9XAB12C" << true << "AB12";
    }
    void reduction() {
        QFETCH(Rules, rules);
        QFETCH(QStringList, items);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, boxAfter);
        BarcodeRules loaded;
        loaded.entries.assign(rules.list.begin(), rules.list.end());
        // present is false only for an empty list, as loadbarcoderules leaves it for a table with
        // no active rules.
        loaded.present = !rules.list.isEmpty();
        loaded.loaded = true;
        const CodeLookup result =
            ReduceCode(loaded, typed, !items.isEmpty(),
                       [&items](const QString& code) { return items.contains(code); });
        QCOMPARE(result.found, found);
        QCOMPARE(result.code, boxAfter);
    }

    void loadingTakesActiveRulesInNumberOrder() {
        ProgramFolder prog;
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        Database& db = prog.vendconn();
        QStringList progress;
        auto note = [&progress](const QString& text) { progress << text; };

        // With an empty table the result is loaded but not present, and the callback gets exactly
        // one progress message.
        BarcodeRules none = loadbarcoderules(db, note);
        QVERIFY(none.loaded);
        QVERIFY(!none.present);
        QVERIFY(none.entries.empty());
        QCOMPARE(progress, QStringList{"Loading Barcode rules"});

        addRule(db, "77", 1, 1, "D");
        addRule(db, "9X", 2, 1, "A");
        BarcodeRules single = loadbarcoderules(db);
        QVERIFY(single.present);
        // One deactivated and one active row give two entries, the first with an empty prefix.
        QCOMPARE(single.entries.size(), size_t(2));
        QCOMPARE(single.entries[0].codestart, QString());
        QCOMPARE(single.entries[1].codestart, QString("9X"));

        addRule(db, "12", 0, 3, "A");
        addRule(db, "AA", 1, 0, "A");
        BarcodeRules three = loadbarcoderules(db);
        QStringList prefixes;
        for (const BarcodeRule& r : three.entries)
            prefixes << QString("%1/%2/%3").arg(r.codestart).arg(r.skipfirst).arg(r.skiplast);
        // Only active rows appear, in the order they were added; the deactivated 77 rule is
        // absent.
        QCOMPARE(prefixes, QStringList({"9X/2/1", "12/0/3", "AA/1/0"}));

        // Over the catalogue: an inactive rule is never used.
        orderrows::addItem(db, "AB12", "1.00");
        orderrows::addItem(db, "CD34", "1.00");
        // This overload looks items up in the database, where AB12 and CD34 were just added.
        QCOMPARE(ReduceCode(db, three, "9XAB12C").code, QString("AB12"));
        QVERIFY(ReduceCode(db, three, "9XAB12C").found);
        // 77CD345 is not found and stays whole, since the only rule with prefix 77 is deactivated.
        QVERIFY(!ReduceCode(db, three, "77CD345").found);
        QCOMPARE(ReduceCode(db, three, "77CD345").code, QString("77CD345"));
    }
};

QUORVEX_TEST(BarcodeRulesTest)
#include "tst_barcoderules.moc"
