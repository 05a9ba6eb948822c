/*
 * Builds a fixed order history for one vendor and runs each shipped report template's queries the
 * way a report runs them, on a second connection to the vendor database. It then compares every
 * row with an expected list. History's constructor fills the database through orderrows and direct
 * updates. runQuery binds each named parameter from the parent row or from fixed report values,
 * then runs the child queries once for each row, indented under it.
 */
#include "orderrows.h"
#include "programfolder.h"
#include "reporterror.h"
#include "reporttemplate.h"
#include "testrunner.h"

#include <QtTest>

namespace {

// A vendor's history over three months: orders at every stage, part-received and cancelled lines,
// an item gone from the catalogue.
struct History {
    ProgramFolder prog;
    History() {
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        Database& db = prog.vendconn();
        orderrows::addItem(db, "B1", "1.25", "Bolt");
        orderrows::addItem(db, "N2", "0.3333", "Nut & washer");
        struct Order {
            const char* id;
            const char* status;
            QDate date;
            const char* total;
        };
        // Each status letter comes back as the name seen in the expected rows; ABC1000001's P, for
        // example, reads as Printed. ABC1000005 is dated before the twelve months the history's
        // lastyear rows cover.
        const Order orders[] = {
            {"ABC1000000", "R", QDate(2026, 4, 2), "12.50"},
            {"ABC1000001", "P", QDate(2026, 5, 20), "4.58"},
            {"ABC1000002", "S", QDate(2026, 6, 1), "25.00"},
            {"ABC1000003", "X", QDate(2026, 6, 3), "3.33"},
            {"ABC1000004", "C", QDate(2026, 6, 9), "0.00"},
            {"ABC1000005", "L", QDate(2025, 6, 30), "7.00"},
        };
        for (const Order& o : orders) {
            orderrows::addOrder(db, o.id, o.status, o.total);
            // Gives each order the buyer name and the R- reference that appear in the expected
            // rows.
            db.exec("UPDATE orderhead SET orderdate = ?, name = 'Buyer', reference = ? WHERE "
                    "orderid = ?",
                    o.date, QString("R-") + o.id, QString(o.id));
        }
        orderrows::addLine(db, "ABC1000000", 1, "B1", 10, "1.25", "R");
        orderrows::addLine(db, "ABC1000001", 1, "B1", 2, "1.25", "P");
        orderrows::addLine(db, "ABC1000001", 2, "N2", 6, "0.3333", "P");
        // GONE and OLD are never added as items, so these lines have no catalogue entry; the
        // cancelled third line is absent from the expected order-form lines.
        orderrows::addLine(db, "ABC1000001", 3, "GONE", 1, "9.99", "C");
        orderrows::addLine(db, "ABC1000002", 1, "B1", 20, "1.25", "S");
        orderrows::addLine(db, "ABC1000002", 2, "OLD", 1, "0.00", "S");
        // The line price 0.333 differs from the item's 0.3333, and the expected rows show 3330, so
        // the queries use the line's own price.
        orderrows::addLine(db, "ABC1000003", 1, "N2", 10, "0.333", "X");
        orderrows::addLine(db, "ABC1000005", 1, "B1", 5, "1.40", "L");
        db.exec("UPDATE orderline SET recvqty = qty WHERE status = 'R'");
        // Eight of twenty received, which the outstanding-items rows show as 20|8|12.
        db.exec("UPDATE orderline SET recvqty = 8 WHERE orderid = 'ABC1000002' AND line = 1");
        db.exec("UPDATE orderline SET recvqty = 1 WHERE code = 'OLD'");
        // Printed and part-received orders get the print date and reprint count of 1 that the
        // order history shows for ABC1000001 and ABC1000002.
        db.exec("UPDATE orderhead SET printdate = ?, reprintcount = 1 WHERE status IN ('P', 'S')",
                QDate(2026, 6, 2));
    }
};

// The value a query's parameter stands for: a parent row's column of that name, else what the
// report hands every template.
QString valueOf(const QString& parameter, const QHash<QString, QString>& parentRow) {
    // The parameter's first character is its prefix sign and is dropped. The name is looked up in
    // the parent row first, so a parent column shadows a fixed value of the same name; an unknown
    // name binds a null QString.
    const QString name = parameter.mid(1);
    if (parentRow.contains(name))
        return parentRow.value(name);
    if (name == "today")
        return "2026-06-15";
    if (name == "ordnum")
        return "ABC1000001";
    return QString();
}

// Runs a query and those under it for each of its rows, as the report does; every row as its
// values joined by "|", a child's indented under its parent's row.
void runQuery(Database& db, const ReportTemplate& t, const TemplateQuery& q,
              const QHash<QString, QString>& parentRow, const QString& indent, QStringList& out) {
    Statement st = db.prepareReader(q.sql);
    // Parameters are numbered from 1.
    for (int i = 1; i <= st.parameterCount(); ++i)
        st.bind(i, valueOf(st.parameterName(i), parentRow));
    while (st.next()) {
        QStringList values;
        QHash<QString, QString> row;
        for (int c = 0; c < st.columnCount(); ++c) {
            values << st.text(c);
            // Keyed by column name, so a child's parameters can name its parent's columns.
            row.insert(st.columnName(c), st.text(c));
        }
        out << indent + q.name + ": " + values.join('|');
        // Children are found by scanning every query in the template for this one's name, once per
        // parent row, so under each row they run in template order.
        for (const TemplateQuery& child : t.queries)
            if (child.parent == q.name)
                runQuery(db, t, child, row, indent + "  ", out);
    }
}

} // namespace

// The shipped templates' queries are written once and give the same rows on either engine,
// through a connection that may only read.
class TemplateQueriesTest : public QObject {
    Q_OBJECT

private slots:
    void shippedQueriesGiveTheSameRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        // Money comes back as whole numbers 10000 times the decimal amount: the 4.58 total reads
        // 45800 and the 1.25 price 12500.
        const QStringList orderForm = {
            "order: ABC1000001|2026-05-20|Buyer|R-ABC1000001|||45800",
            "vendor: ABC|CUST1|1 Trade Park|||Essex|CM1 2BB|Sam Rep|||||",
            "lines: 1|B1|Bolt|2|12500|25000",
            "lines: 2|N2|Nut & washer|6|3333|19998",
        };
        QTest::newRow("order form") << "ordform.rpt" << orderForm;
        // Both order templates must give exactly the same rows.
        QTest::newRow("printed order") << "prtord.rpt" << orderForm;
        QTest::newRow("outstanding items")
            << "outitms.rpt"
            << QStringList{
                   "vendor: ABC|CUST1",
                   "bystatus: Printed|44998",
                   "bystatus: Exported|33300",
                   "bystatus: Part received|150000",
                   "orders: ABC1000001|2026-05-20|Buyer|R-ABC1000001|Printed|8|44998",
                   "  lines: B1|Bolt|2|0|2|12500|25000",
                   "  lines: N2|Nut & washer|6|0|6|3333|19998",
                   "orders: ABC1000002|2026-06-01|Buyer|R-ABC1000002|Part received|12|150000",
                   "  lines: B1|Bolt|20|8|12|12500|150000",
                   "orders: ABC1000003|2026-06-03|Buyer|R-ABC1000003|Exported|10|33300",
                   "  lines: N2|Nut & washer|10|0|10|3330|33300",
                   "total: 3|30|228298",
               };
        // Months without orders still give a row with 0; the months and the orders under them run
        // newest first.
        QTest::newRow("order history")
            << "vendhist.rpt"
            << QStringList{
                   "vendor: ABC|CUST1",
                   "lastyear: 2025-07|0",
                   "lastyear: 2025-08|0",
                   "lastyear: 2025-09|0",
                   "lastyear: 2025-10|0",
                   "lastyear: 2025-11|0",
                   "lastyear: 2025-12|0",
                   "lastyear: 2026-01|0",
                   "lastyear: 2026-02|0",
                   "lastyear: 2026-03|0",
                   "lastyear: 2026-04|125000",
                   "lastyear: 2026-05|45800",
                   "lastyear: 2026-06|283300",
                   "months: 2026-06|3|283300",
                   "  orders: ABC1000004|2026-06-09|Buyer|R-ABC1000004|Cancelled||0||||0",
                   "  orders: ABC1000003|2026-06-03|Buyer|R-ABC1000003|Exported||0||||33300",
                   "  orders: ABC1000002|2026-06-01|Buyer|R-ABC1000002|Part "
                   "received|2026-06-02|1||||250000",
                   "months: 2026-05|1|45800",
                   "  orders: ABC1000001|2026-05-20|Buyer|R-ABC1000001|Printed|2026-06-02|1||||"
                   "45800",
                   "months: 2026-04|1|125000",
                   "  orders: ABC1000000|2026-04-02|Buyer|R-ABC1000000|Received||0||||125000",
                   "months: 2025-06|1|70000",
                   "  orders: ABC1000005|2025-06-30|Buyer|R-ABC1000005|Live||0||||70000",
                   "all: 6|524100",
               };
    }
    void shippedQueriesGiveTheSameRows() {
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        History h;
        const ReportTemplate t =
            ReportTemplate::load(QDir(QStringLiteral(QUORVEX_TEMPLATES_DIR)).filePath(name));
        Database reader;
        // The vendor's database is opened again on its own connection; History's connection is not
        // used for the queries.
        h.prog.openVendor(reader, "ABC", true);
        QStringList out;
        for (const TemplateQuery& q : t.queries)
            if (q.parent.isEmpty())
                runQuery(reader, t, q, {}, QString(), out);
        QCOMPARE(out, rows);
    }
};

QUORVEX_TEST(TemplateQueriesTest)
#include "tst_templatequeries.moc"
