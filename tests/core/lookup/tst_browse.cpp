/*
 * Checks the helpers of the browse screen: the caption built from the current position and the
 * order count, the vendor list read from the system database, and the order number taken back out
 * of an entry in a find list. Each _data slot supplies rows that its test slot fetches by column
 * name and checks against a single call.
 */
#include "browse.h"
#include "programfolder.h"
#include "testrunner.h"

#include <QtTest>

class BrowseTest : public QObject {
    Q_OBJECT

private slots:
    void navigationText_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // With no orders the caption says there are none, whatever the position.
        QTest::newRow("none") << 0 << 0 << "There are no orders for this vendor";
        QTest::newRow("only") << 1 << 1 << "Order 1 of 1";
        QTest::newRow("middle") << 2 << 3 << "Order 2 of 3";
    }
    void navigationText() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(browse::navigationText(position, count), text);
    }

    void vendorEntriesHoldTheirParts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("active") << "ABC"
                                << "Acme Supplies"
                                << "A"
                                << "ABC - Acme Supplies - A";
        // The name itself holds " - ", so the joined text cannot be split back into parts; code
        // and name must be kept as separate fields.
        QTest::newRow("deactivated, a dash in the name") << "OLD"
                                                         << "Smith - Sons"
                                                         << "D"
                                                         << "OLD - Smith - Sons - D";
    }
    void vendorEntriesHoldTheirParts() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(QString, text);
        ProgramFolder f;
        f.openSystem();
        // The parameters follow the column list: the name goes into vendor, then code, then
        // status.
        f.sysconn().exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,?)", name, code,
                         status);
        const std::vector<browse::VendorEntry> entries = browse::vendorEntries(f.sysconn());
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].code, code);
        QCOMPARE(entries[0].name, name);
        // Only status D counts as deactivated.
        QCOMPARE(entries[0].deactivated(), status == "D");
        QCOMPARE(entries[0].text(), text);
    }

    void orderOfEntry_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("order");
        QTest::newRow("number") << int(browse::FindKind::Number) << "ABC1000001"
                                << "ABC1000001";
        // A reference entry holds the reference, a dash and the order number; the number is read
        // from the end.
        QTest::newRow("reference") << int(browse::FindKind::Reference) << "Spring-ABC1000001"
                                   << "ABC1000001";
        // Dashes inside the reference, or in a date ahead of the number, do not change which part
        // is taken, so PO-7-B-ABC1000001 still gives ABC1000001.
        QTest::newRow("reference holding dashes")
            << int(browse::FindKind::Reference) << "PO-7-B-ABC1000001"
            << "ABC1000001";
        QTest::newRow("date written with dashes")
            << int(browse::FindKind::Date) << "2026-06-01-ABC1000001"
            << "ABC1000001";
        // An entry holding no order number gives an empty string.
        QTest::newRow("no order at all") << int(browse::FindKind::Reference) << "Spring"
                                         << "";
    }
    void orderOfEntry() {
        QFETCH(int, kind);
        QFETCH(QString, entry);
        QFETCH(QString, order);
        QCOMPARE(browse::orderOfEntry(browse::FindKind(kind), entry), order);
    }
};

QUORVEX_TEST(BrowseTest)
#include "tst_browse.moc"
