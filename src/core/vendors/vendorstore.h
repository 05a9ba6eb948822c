#pragma once

#include "Databasemod.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The one detail record of a vendor database (table vendor), in the order of the window's boxes.
struct VendorDetails {
    static constexpr int FieldCount = 13;
    enum Field {
        CustomerId,
        Add1,
        Add2,
        Add3,
        County,
        Postcode,
        RepName,
        RepTel,
        RepEmail,
        ContactName,
        ContactTel,
        ContactFax,
        ContactEmail
    };
    static const std::array<const char*, FieldCount>& columns();

    std::array<QString, FieldCount> values;
    int nextord = 0;
    QString ordform;

    QString& operator[](Field f) { return values[size_t(f)]; }
    const QString& operator[](Field f) const { return values[size_t(f)]; }
};

// A row of the system table vendors.
struct VendorRow {
    QString name;
    QString code;
};

namespace vendorstore {

// Order numbers of a new vendor start here.
inline constexpr int FirstOrderNumber = 1000000;

// The active vendors in the order they were added, keyed by row, for browsing one at a time.
void OpenActive(Keyset& keys, Database& sysconn);
inline constexpr const char* RowSql = "SELECT vendor, code FROM vendors WHERE rowid = ?";
// The row of a RowSql statement that has been stepped onto a row.
VendorRow FromRow(const Statement& row);
// The browse key of the vendor with this code; invalid when there is none.
QVariant KeyOfCode(Database& sysconn, const QString& code);

QList<VendorRow> ActiveVendors(Database& sysconn);
// Whether any vendor, active or not, already has this code.
bool CodeUsed(Database& sysconn, const QString& code);
// Whether any vendor already has this name; names differing only in letter case count as the same.
bool NameUsed(Database& sysconn, const QString& name);
// Adds the active vendor's row and creates its empty database, both or neither: a database that
// cannot be created (one already there, say) raises a DataError and leaves vendors unchanged.
void AddVendor(Database& sysconn, const DataPlace& where, const QString& name, const QString& code);
// A vendor database of this code that no vendors row owns and that holds no row at all is what
// an add cut short after making it leaves: it is removed, and true says the code is free of it.
// One holding anything, or one that cannot be read, is left alone.
bool ClearUnfinishedAdd(Database& sysconn, const DataPlace& where, const QString& code);
// Marks the active vendor with this code deactivated; false when there was none.
bool Deactivate(Database& sysconn, const QString& code);

// Order forms beside the program: the shared one, and one of a vendor's own.
QString DefaultOrderForm(const QString& programDir);
QString OwnOrderForm(const QString& programDir, const QString& code);

// What to tell the user about a vendor database that cannot be used, as the start of a sentence.
QString FileProblem(const DataPlace& where, const QString& code, const DataError& error);
QString NoDetailsProblem(const DataPlace& where, const QString& code);

// The detail record, or nothing when the vendor database holds none. NULL reads as empty.
std::optional<VendorDetails> ReadDetails(Database& vendconn);
// Writes the record of a new vendor with its code; nextord and ordform as given.
void InsertDetails(Database& vendconn, const QString& code, const VendorDetails& details);
// Rewrites the detail fields and ordform of the existing record. The order counter belongs to
// the orders and is left alone. False when there is no record.
bool UpdateDetails(Database& vendconn, const VendorDetails& details);

} // namespace vendorstore
