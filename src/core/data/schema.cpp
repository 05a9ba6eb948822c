/*
 * Holds the column layouts of the two database kinds and turns them into CREATE TABLE and CREATE
 * INDEX script for either the file engine or the server. tablesSql walks a kind's columns in order
 * and starts a new table whenever the table name changes, so each table's columns must sit
 * together in the arrays. For each column it picks columnSql for a file or serverColumnSql for a
 * server, and on a server it adds a rowid column to each table. buildSchema runs the whole script
 * in one transaction, while addMissingIndexes reruns only the index statements, which IF NOT
 * EXISTS keeps harmless where they exist.
 */
#include "schema.h"

#include "database.h"
#include "serverschema.h"

#include <QStringList>
#include <optional>

namespace {

// Each table's columns must stay adjacent, since tablesSql starts a new table at every change of
// name. The type codes given special handling are str, dat and cur; any other code is treated as a
// whole number.
constexpr ColumnDef systemColumns[] = {
    {"Sysset", "location", "str", 50, true, false, true},
    {"Sysset", "department", "str", 35, false, false, false},
    {"Sysset", "add1", "str", 35, true, false, false},
    {"Sysset", "add2", "str", 35, false, false, false},
    {"Sysset", "add3", "str", 35, false, false, false},
    {"Sysset", "county", "str", 15, true, false, false},
    {"Sysset", "postcode", "str", 9, true, false, false},
    {"Sysset", "contact", "str", 55, true, false, false},
    {"Sysset", "telephone", "str", 20, true, false, false},
    {"Sysset", "fax", "str", 20, false, false, false},
    {"Sysset", "email", "str", 45, true, false, false},
    {"vendors", "vendor", "str", 51, true, false, true},
    {"vendors", "code", "str", 4, true, false, false},
    {"vendors", "status", "str", 1, true, false, false},
};

// A column flagged autoIncrement also becomes its table's rowid on a server; see tablesSql.
constexpr ColumnDef vendorColumns[] = {
    {"vendor", "vendorid", "str", 4, true, false, true},
    {"vendor", "customerid", "str", 12, true, false, false},
    {"vendor", "add1", "str", 35, true, false, false},
    {"vendor", "add2", "str", 35, false, false, false},
    {"vendor", "add3", "str", 35, false, false, false},
    {"vendor", "county", "str", 15, true, false, false},
    {"vendor", "postcode", "str", 9, true, false, false},
    {"vendor", "repname", "str", 55, true, false, false},
    {"vendor", "reptel", "str", 20, false, false, false},
    {"vendor", "repemail", "str", 45, false, false, false},
    {"vendor", "contactname", "str", 55, false, false, false},
    {"vendor", "contacttel", "str", 20, false, false, false},
    {"vendor", "contactfax", "str", 20, false, false, false},
    {"vendor", "contactemail", "str", 45, false, false, false},
    {"vendor", "nextord", "int", 7, true, false, false},
    {"vendor", "deactdate", "dat", 0, false, false, false},
    {"vendor", "ordform", "str", 255, true, false, false},
    {"barcodes", "codenum", "int", 5, true, true, true},
    {"barcodes", "codestart", "str", 10, true, false, false},
    {"barcodes", "skipfirst", "int", 4, true, false, false},
    {"barcodes", "skiplast", "int", 4, true, false, false},
    {"barcodes", "status", "str", 1, true, false, false},
    {"items", "code", "str", 25, true, false, true},
    {"items", "descr", "str", 55, true, false, false},
    {"items", "packqty", "int", 5, true, false, false},
    {"items", "defqty", "int", 5, true, false, false},
    {"items", "price", "cur", 8, true, false, false},
    {"items", "priceexp", "dat", 0, true, false, false},
    {"orderhead", "orderid", "str", 10, true, false, true},
    {"orderhead", "orderdate", "dat", 0, true, false, false},
    {"orderhead", "name", "str", 28, false, false, false},
    {"orderhead", "reference", "str", 28, false, false, false},
    {"orderhead", "status", "str", 1, true, false, false},
    {"orderhead", "totalval", "cur", 10, true, false, false},
    {"orderhead", "printdate", "dat", 0, false, false, false},
    {"orderhead", "reprintdate", "dat", 0, false, false, false},
    {"orderhead", "reprintcount", "int", 3, false, false, false},
    {"orderhead", "exportdate", "dat", 0, false, false, false},
    {"orderhead", "recvdate", "dat", 0, false, false, false},
    {"orderhead", "note1", "str", 100, false, false, false},
    {"orderhead", "note2", "str", 100, false, false, false},
    {"orderline", "orderid", "str", 10, true, false, false},
    {"orderline", "line", "int", 4, true, false, false},
    {"orderline", "code", "str", 25, true, false, false},
    {"orderline", "linedate", "dat", 0, true, false, false},
    {"orderline", "status", "str", 1, true, false, false},
    {"orderline", "qty", "int", 4, true, false, false},
    {"orderline", "price", "cur", 9, true, false, false},
    {"orderline", "lineval", "cur", 8, true, false, false},
    {"orderline", "recvqty", "int", 4, true, false, false},
    {"orderline", "recvdate", "dat", 0, false, false, false},
};

// Speed only: the browse orders and lookups the windows use most. They change no behaviour, so
// a file made before one of them existed gets it when it is next opened for writing. A file's
// index ends in its row id unasked; a server's must name it to serve the same orders.
struct IndexDef {
    const char* name;
    const char* table;
    const char* fileColumns;
    const char* serverColumns;
};
constexpr IndexDef vendorIndexes[] = {
    {"orderline_order", "orderline", "orderid, line", "orderid, line"},
    {"orderline_code", "orderline", "code", "code"},
    {"orderhead_status", "orderhead", "status", "status, rowid"},
    {"items_descr", "items", "descr", "descr, rowid"},
    // Expired prices are a range of it; the price beside the date tells an item already zeroed
    // without reading its row.
    {"items_priceexp", "items", "priceexp, price", "priceexp, price"},
};

// Only the vendor kind has indexes; the system kind gets an empty list. prefix goes before the
// table name only, since a server index lives in its table's schema. Example: prefix "shop". in
// quotes gives CREATE INDEX IF NOT EXISTS items_descr ON "shop".items(descr, rowid).
QStringList indexSql(DbKind kind, bool onServer, const QString& prefix = {}) {
    QStringList statements;
    if (kind != DbKind::Vendor)
        return statements;
    for (const IndexDef& index : vendorIndexes)
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2%3(%4)")
                          .arg(QLatin1String(index.name), prefix, QLatin1String(index.table),
                               QLatin1String(onServer ? index.serverColumns : index.fileColumns));
    return statements;
}

// A server column of the same meaning: text compared byte by byte as in a file, 32-bit whole
// numbers, money in ten-thousandths, dates as dates.
QString serverColumnSql(const ColumnDef& c, const QString& table) {
    // str becomes text with the C collation, dat becomes date, cur becomes bigint, and anything
    // else becomes integer. Example: a required str column code of size 4 that is the primary key
    // of table Items gives code text COLLATE "C" CONSTRAINT items_primarykey PRIMARY KEY NOT NULL
    // CHECK (length(code) <= 4).
    const QString name = QString::fromLatin1(c.name);
    const QString type = QString::fromLatin1(c.type);
    QString sql = name;
    if (type == "str")
        sql += QStringLiteral(" text COLLATE \"C\"");
    else if (type == "dat")
        sql += QStringLiteral(" date");
    else if (type == "cur")
        sql += QStringLiteral(" bigint");
    else
        sql += QStringLiteral(" integer");
    // BY DEFAULT lets a statement supply its own value; the identity fills the column only when
    // none is given.
    if (c.autoIncrement)
        sql += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    // Key names are unique over a whole schema there, so each takes its table's name.
    if (c.primaryKey)
        sql += QStringLiteral(" CONSTRAINT %1_primarykey PRIMARY KEY").arg(table.toLower());
    if (c.required)
        sql += QStringLiteral(" NOT NULL");
    if (type == "str")
        sql += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(c.size);
    return sql;
}

// str and dat become TEXT, and everything else, cur included, becomes INTEGER. The int range check
// keeps whole numbers within the 32 bits the server's integer holds, so a value the file accepts
// also fits on the server.
QString columnSql(const ColumnDef& c) {
    const QString name = QString::fromLatin1(c.name);
    const QString type = QString::fromLatin1(c.type);
    QString sql = name;
    if (type == "str") {
        sql += QStringLiteral(" TEXT");
    } else if (type == "dat") {
        sql += QStringLiteral(" TEXT");
    } else {
        sql += QStringLiteral(" INTEGER");
    }
    if (c.primaryKey)
        sql += QStringLiteral(" CONSTRAINT PrimaryKey PRIMARY KEY");
    // AUTOINCREMENT must come right after PRIMARY KEY, as the file engine's grammar takes it only
    // there.
    if (c.autoIncrement)
        sql += QStringLiteral(" AUTOINCREMENT");
    if (c.required)
        sql += QStringLiteral(" NOT NULL");
    if (type == "str")
        sql += QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(c.size);
    else if (type == "int")
        sql += QStringLiteral(" CHECK(%1 BETWEEN -2147483648 AND 2147483647)").arg(name);
    return sql;
}

} // namespace

// Returns a view of the static arrays; any kind other than System gets the vendor layout.
std::span<const ColumnDef> schemaColumns(DbKind kind) {
    if (kind == DbKind::System)
        return systemColumns;
    return vendorColumns;
}

namespace {
QString tablesSql(DbKind kind, bool onServer, const QString& prefix) {
    QStringList statements;
    QString table;
    QStringList columns;
    QString rowid;
    // An empty table name means nothing has been collected yet, so the loop's first call does
    // nothing.
    auto flush = [&] {
        if (table.isEmpty())
            return;
        // A file numbers its rows unasked and the program orders by that number; a server
        // keeps the number in a column of its own, after the layout's. The rule number is a
        // table's row id in a file, so it is the row id on a server too.
        if (onServer)
            columns << (rowid.isEmpty() ? QStringLiteral("rowid bigint GENERATED BY DEFAULT AS "
                                                         "IDENTITY CONSTRAINT %1_rowid UNIQUE")
                                              .arg(table.toLower())
                                        : QStringLiteral("rowid bigint GENERATED ALWAYS AS (%1) "
                                                         "STORED")
                                              .arg(rowid));
        statements << QStringLiteral("CREATE TABLE %1%2 (\n  %3\n)")
                          .arg(prefix, table, columns.join(",\n  "));
        columns.clear();
        rowid.clear();
    };
    for (const ColumnDef& c : schemaColumns(kind)) {
        if (table != QLatin1String(c.table)) {
            flush();
            table = QString::fromLatin1(c.table);
        }
        columns << (onServer ? serverColumnSql(c, table) : columnSql(c));
        // Remembered for flush; if a table had two such columns, the last would win.
        if (c.autoIncrement)
            rowid = QString::fromLatin1(c.name);
    }
    flush();
    statements << indexSql(kind, onServer, prefix);
    // Statements are joined with semicolons and the script ends with one, ready for a single
    // execScript.
    return statements.join(";\n") + ";\n";
}
} // namespace

QString schemaSql(DbKind kind) {
    return tablesSql(kind, false, {});
}

QString serverSchemaSql(DbKind kind, const QString& schema) {
    // The schema is wrapped in double quotes and followed by a dot. An empty schema leaves names
    // unqualified, for the session's search path to resolve.
    return tablesSql(kind, true,
                     schema.isEmpty() ? QString() : '"' + schema + QStringLiteral("\"."));
}

void addMissingIndexes(Database& db, DbKind kind) {
    // db.onServer() picks the server column lists, which name rowid where the program's order
    // needs it.
    const QStringList statements = indexSql(kind, db.onServer());
    if (statements.isEmpty())
        return;
    // Inside a caller's transaction the indexes join it.
    std::optional<Transaction> tx;
    // Otherwise a transaction of its own is opened and committed, so all the indexes are committed
    // together.
    if (!db.inTransaction())
        tx.emplace(db);
    db.execScript(statements.join(";\n") + ";\n");
    if (tx)
        tx->commit();
}

void buildSchema(Database& db, DbKind kind) {
    // Tables and indexes are created in one transaction. The tables carry no IF NOT EXISTS, so the
    // database must not have them yet.
    Transaction tx(db);
    db.execScript(db.onServer() ? serverSchemaSql(kind, {}) : schemaSql(kind));
    tx.commit();
}
