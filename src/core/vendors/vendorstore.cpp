/*
 * Keeps the vendor records. The vendors table of the system database lists each vendor's name,
 * code and status, and each vendor's own database keeps a single detail record in table vendor.
 * AddVendor writes the vendors row and creates the vendor database under one transaction.
 * ClearUnfinishedAdd removes a vendor database that has no owning row and no data, as an
 * interrupted add leaves one. The detail functions build their column lists from
 * VendorDetails::columns(), so the Field order, the SELECT order and the bind order all follow
 * that one array.
 */
#include "vendorstore.h"

#include <QDir>

// Must follow the Field order: ReadDetails, InsertDetails and UpdateDetails read and bind values
// by their position in this array.
const std::array<const char*, VendorDetails::FieldCount>& VendorDetails::columns() {
    static const std::array<const char*, FieldCount> names = {
        "customerid", "add1",       "add2",        "add3",     "county",
        "postcode",   "repname",    "reptel",      "repemail", "contactname",
        "contacttel", "contactfax", "contactemail"};
    return names;
}

namespace vendorstore {

namespace {

// Joins the thirteen detail column names as "customerid, add1, ..., contactemail" for the detail
// statements.
QString detailColumnList() {
    QStringList names;
    for (const char* c : VendorDetails::columns())
        names << QString::fromLatin1(c);
    return names.join(QStringLiteral(", "));
}

} // namespace

VendorRow FromRow(const Statement& row) {
    return VendorRow{row.text(0), row.text(1)};
}

QVariant KeyOfCode(Database& sysconn, const QString& code) {
    return sysconn.scalar(QStringLiteral("SELECT rowid FROM vendors WHERE code = ?"), code);
}

void OpenActive(Keyset& keys, Database& sysconn) {
    // Uses the same filter and order as ActiveVendors, so browsing and the list show the vendors
    // alike.
    keys.open(sysconn, QStringLiteral("SELECT rowid FROM vendors WHERE status = ? ORDER BY rowid"),
              {letterText(activestatus::Active)});
}

QList<VendorRow> ActiveVendors(Database& sysconn) {
    QList<VendorRow> rows;
    Statement st = sysconn.query(
        QStringLiteral("SELECT vendor, code FROM vendors WHERE status = ? ORDER BY rowid"),
        letterText(activestatus::Active));
    while (st.next())
        rows << FromRow(st);
    return rows;
}

bool CodeUsed(Database& sysconn, const QString& code) {
    // A matching row yields 1 and no row yields an invalid value, which reads as false.
    return sysconn.scalar(QStringLiteral("SELECT 1 FROM vendors WHERE code = ?"), code).isValid();
}

bool NameUsed(Database& sysconn, const QString& name) {
    // The engine's own key compares exactly; "ACME" beside "Acme" would only confuse the lists.
    return sysconn
        .scalar(QStringLiteral("SELECT 1 FROM vendors WHERE vendor = ?1 OR upper(vendor) = "
                               "upper(?1)"),
                name)
        .isValid();
}

void AddVendor(Database& sysconn, const DataPlace& where, const QString& name,
               const QString& code) {
    // createVendor runs inside the transaction, so if it throws, commit is never reached.
    Transaction tx(sysconn);
    sysconn.exec(QStringLiteral("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, ?)"),
                 name, code, letterText(activestatus::Active));
    place::createVendor(where, code, sysconn);
    try {
        tx.commit();
    } catch (const DataError&) {
        // The row is gone with the transaction, so its database must go too.
        place::dropVendorAfterFailedAdd(where, code);
        throw;
    }
}

bool ClearUnfinishedAdd(Database& sysconn, const DataPlace& where, const QString& code) {
    // There is nothing to clear when no file is present, or when a vendors row owns the code.
    if (!place::vendorPresent(where, code, sysconn) || CodeUsed(sysconn, code))
        return false;
    try {
        Database file;
        place::openVendor(file, where, code, place::Access::Untouched);
        QString table;
        // The columns come grouped by table, and a column of the table just checked is skipped, so
        // each run of columns costs one query.
        for (const ColumnDef& column : schemaColumns(DbKind::Vendor)) {
            if (table == QLatin1String(column.table))
                continue;
            table = QString::fromLatin1(column.table);
            // A table name from the layout, never from the user.
            if (file.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toInt())
                return false;
        }
    } catch (const DataError&) {
        // A database we cannot read is not ours to remove.
        return false;
    }
    qInfo("Removing %s, left empty by an interrupted add",
          qPrintable(place::vendorName(where, code)));
    place::removeVendor(where, code, sysconn);
    // Success is judged by the file being gone afterwards, not by removeVendor itself.
    return !place::vendorPresent(where, code, sysconn);
}

bool Deactivate(Database& sysconn, const QString& code) {
    // The status = ?3 test means a vendor already deactivated, or an unknown code, changes no row,
    // so changes() is 0 and the call returns false.
    sysconn.exec(QStringLiteral("UPDATE vendors SET status = ?1 WHERE code = ?2 AND status = ?3"),
                 letterText(activestatus::Deactivated), code, letterText(activestatus::Active));
    return sysconn.changes() > 0;
}

QString DefaultOrderForm(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("ordform.rpt"));
}

QString OwnOrderForm(const QString& programDir, const QString& code) {
    // A code "AB" gives "ABordform.rpt" in the program directory.
    return QDir(programDir).filePath(code + QStringLiteral("ordform.rpt"));
}

QString FileProblem(const DataPlace& where, const QString& code, const DataError& error) {
    const QString name = place::vendorName(where, code);
    if (place::vendorMissing(where, code, error))
        return QStringLiteral("The vendor database %1 is missing").arg(name);
    return QStringLiteral("The vendor database %1 could not be read (%2)")
        .arg(name, QDir::toNativeSeparators(error.reason()));
}

QString NoDetailsProblem(const DataPlace& where, const QString& code) {
    return QStringLiteral("The vendor database %1 holds no vendor details")
        .arg(place::vendorName(where, code));
}

std::optional<VendorDetails> ReadDetails(Database& vendconn) {
    Statement st = vendconn.query(
        QStringLiteral("SELECT %1, nextord, ordform FROM vendor").arg(detailColumnList()));
    if (!st.next())
        return std::nullopt;
    VendorDetails details;
    for (int i = 0; i < VendorDetails::FieldCount; ++i)
        details.values[size_t(i)] = st.text(i);
    // The thirteen detail columns fill indexes 0 to 12, so nextord is column 13 and ordform is
    // column 14.
    details.nextord = st.toInt(VendorDetails::FieldCount);
    details.ordform = st.text(VendorDetails::FieldCount + 1);
    return details;
}

void InsertDetails(Database& vendconn, const QString& code, const VendorDetails& details) {
    // The placeholders are one for vendorid, then ", ?" repeated thirteen times, then one each for
    // nextord and ordform, sixteen in all. They are bound below from index 1 in the same order.
    Statement st = vendconn.prepare(
        QStringLiteral("INSERT INTO vendor (vendorid, %1, nextord, ordform) VALUES (?%2, ?, ?)")
            .arg(detailColumnList(), QStringLiteral(", ?").repeated(VendorDetails::FieldCount)));
    int index = 1;
    st.bind(index++, code);
    for (const QString& value : details.values)
        st.bind(index++, value);
    st.bind(index++, details.nextord);
    st.bind(index++, details.ordform);
    st.run();
}

bool UpdateDetails(Database& vendconn, const VendorDetails& details) {
    QStringList assignments;
    for (const char* c : VendorDetails::columns())
        assignments << QString::fromLatin1(c) + QStringLiteral(" = ?");
    // nextord is left out of the SET list, so the order counter keeps its value.
    assignments << QStringLiteral("ordform = ?");
    Statement st = vendconn.prepare(
        QStringLiteral("UPDATE vendor SET %1 WHERE rowid = (SELECT min(rowid) FROM vendor)")
            .arg(assignments.join(QStringLiteral(", "))));
    int index = 1;
    for (const QString& value : details.values)
        st.bind(index++, value);
    st.bind(index++, details.ordform);
    st.run();
    // With no record, no row changes, so this returns false.
    return vendconn.changes() > 0;
}

} // namespace vendorstore
