/*
 * Checks the value types: parsing, formatting and rounding of Money, and reading and ISO
 * conversion of dates. Each _data slot builds a table whose columns the matching slot fetches by
 * name, and QtTest runs that slot once per row. Money keeps ten thousand units to each whole, so
 * every expected unit count is the typed amount times 10000.
 */
#include "Databasemod.h"
#include "testrunner.h"

#include <QtTest>

class ValuesTest : public QObject {
    Q_OBJECT

private slots:
    void moneyParses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        // "12" gives 12 × 10000 = 120000 units; in "1,234.5" the group separator is dropped,
        // giving 12345000.
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("two places") << "12.50" << true << qint64(125000);
        QTest::newRow("grouped") << "1,234.5" << true << qint64(12345000);
        QTest::newRow("negative") << "-0.01" << true << qint64(-100);
        // 0.00005 is half a unit and rounds up to 1 unit.
        QTest::newRow("fifth place rounds") << "0.00005" << true << qint64(1);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    }
    void moneyParses() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // Failing rows carry 0 units only to fill the column; m is dereferenced only when a value
        // was expected.
        if (ok)
            QCOMPARE(m->units(), units);
    }

    void moneyFormats() {
        // Shown forms round to cents, so 1234.5678 becomes 1,234.57; the edit form leaves out the
        // grouping.
        const Money m = Money::fromUnits(12345678); // 1234.5678
        QCOMPARE(m.toString(), QString("1,234.57"));
        QCOMPARE(m.toEditString(), QString("1234.57"));
        // The plain form drops trailing zeros: 25000 units is 2.5 and 30000 is 3.
        QCOMPARE(Money::fromUnits(25000).toPlainString(), QString("2.5"));
        QCOMPARE(Money::fromUnits(30000).toPlainString(), QString("3"));
        // -5 units is -0.0005 and rounds to 0; -50 is -0.005, half a cent, and rounds away from
        // zero to -0.01, that is -100 units.
        QCOMPARE(Money::fromUnits(-5).roundedToCents().units(), qint64(0));
        QCOMPARE(Money::fromUnits(-50).roundedToCents().units(), qint64(-100));
        // 250 cents is 25000 units; times 3 gives 75000, shown as 7.50.
        QCOMPARE((Money::fromCents(250) * 3).toString(), QString("7.50"));
        // Where the decimal symbol is a comma, both reading and writing follow it.
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(m.toString(german), QString("1.234,57"));
        QCOMPARE(Money::parse("12,5", german)->units(), qint64(125000));
    }

    void datesReadAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short format") << "31/12/2099" << QDate(2099, 12, 31);
        QTest::newRow("iso") << "2020-03-11" << QDate(2020, 3, 11);
        // A two-digit year is placed in the 2000s, so 80 reads as 2080.
        QTest::newRow("two-digit year") << "4/7/80" << QDate(2080, 7, 4);
        // An impossible day gives an invalid QDate rather than rolling over into the next month.
        QTest::newRow("no such day") << "31/02/2026" << QDate();
        QTest::newRow("text") << "tomorrow" << QDate();
    }
    void datesReadAsTyped() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(dates::parseUserDate(text), date);
    }

    void datesRoundTripThroughIso() {
        QCOMPARE(dates::toIso(QDate(1980, 7, 4)), QString("1980-07-04"));
        // The hand-written form agrees with Qt's at the edges of four-digit years.
        for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31),
                               QDate(10000, 1, 1), QDate(-5, 3, 4)})
            QCOMPARE(dates::toIso(d), d.toString(Qt::ISODate));
        // An invalid date converts to a null string.
        QCOMPARE(dates::toIso(QDate()), QString());
        // Only the date part of a date-time text is read.
        QCOMPARE(dates::fromIso("1980-07-04T10:11:12"), QDate(1980, 7, 4));
        QVERIFY(!dates::fromIso("").isValid());
        QCOMPARE(dates::longDate(QDate(2020, 3, 11)), QString("11 March 2020"));
    }
};

QUORVEX_TEST(ValuesTest)
#include "tst_values.moc"
