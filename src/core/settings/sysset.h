#pragma once

#include <QMap>
#include <QString>
#include <array>
#include <optional>

class Database;

// The business's own details: the single row of Sysset, columns in stored order.
struct Sysset {
    static constexpr int FieldCount = 11;
    enum Field {
        Location,
        Department,
        Add1,
        Add2,
        Add3,
        County,
        Postcode,
        Contact,
        Telephone,
        Fax,
        Email
    };
    static const std::array<const char*, FieldCount>& columns();

    std::array<QString, FieldCount> values;
    QString& operator[](Field f) { return values[size_t(f)]; }
    const QString& operator[](Field f) const { return values[size_t(f)]; }
};

// The stored row, or nothing when the details were never saved. NULL reads as the empty text.
std::optional<Sysset> ReadSysset(Database& sysconn);
// True when the organisation's details have been stored; false while the database is closed.
bool HasOrganisation(Database& sysconn);
// Writes the row, adding it when there is none yet; Sysset never holds more than one.
void SaveSysset(Database& sysconn, const Sysset& details);

// "Name,Department,Address,...,County,POSTCODE": each filled value of the name, department,
// three address lines and county followed by a comma, then the postcode if filled.
QString OrganisationAddress(const Sysset& details);
// "Contact,Telephone,E-mail", each of the first two followed by a comma when filled.
QString OrganisationContact(const Sysset& details);
// Each detail under its column's name (location, department, add1, add2, add3, county, postcode,
// contact, telephone, fax, email), so that a form can lay the address out a part to a line.
QMap<QString, QString> OrganisationValues(const Sysset& details);
