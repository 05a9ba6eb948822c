#include "browse.h"
#include "testrunner.h"

#include <QtTest>

class BrowseTest : public QObject {
    Q_OBJECT

private slots:
    void navigationMask_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << "00000"
                              << "There are no orders for this vendor";
        QTest::newRow("only") << 1 << 1 << "00100"
                              << "Order 1 of 1";
        QTest::newRow("first") << 1 << 3 << "00111"
                               << "Order 1 of 3";
        QTest::newRow("middle") << 2 << 3 << "11111"
                                << "Order 2 of 3";
        QTest::newRow("last") << 3 << 3 << "11100"
                              << "Order 3 of 3";
    }
    void navigationMask() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(browse::navigationMask(position, count), mask);
        QCOMPARE(browse::navigationText(position, count), text);
    }

    void partsOfAVendorEntry_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("deactivated");
        QTest::newRow("active") << "ABC - Acme Supplies - A"
                                << "ABC"
                                << "Acme Supplies" << false;
        QTest::newRow("deactivated, a dash in the name") << "OLD - Smith - Sons - D"
                                                         << "OLD"
                                                         << "Smith - Sons" << true;
    }
    void partsOfAVendorEntry() {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, deactivated);
        QCOMPARE(browse::codeOfEntry(entry), code);
        QCOMPARE(browse::nameOfEntry(entry), name);
        QCOMPARE(browse::entryDeactivated(entry), deactivated);
    }

    void orderOfEntry_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("order");
        QTest::newRow("number") << int(browse::FindKind::Number) << "ABC1000001"
                                << "ABC1000001";
        QTest::newRow("reference") << int(browse::FindKind::Reference) << "Spring-ABC1000001"
                                   << "ABC1000001";
        QTest::newRow("reference holding dashes")
            << int(browse::FindKind::Reference) << "PO-7-B-ABC1000001"
            << "ABC1000001";
        QTest::newRow("date written with dashes")
            << int(browse::FindKind::Date) << "2026-06-01-ABC1000001"
            << "ABC1000001";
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
