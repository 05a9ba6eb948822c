/*
 * Reads, writes and formats the organisation's details held in the Sysset table. ReadSysset and
 * SaveSysset both address the row with the lowest rowid, so a save rewrites the row that a read
 * returns. The eleven values move by index in the order of the Field enum, and columns() and every
 * SQL column list here repeat that order. The three formatting functions build a one-line address,
 * a one-line contact and a map keyed by column name from a Sysset that has already been read.
 */
#include "sysset.h"

#include "Databasemod.h"

#include <QStringList>

// Kept in Field order: OrganisationValues pairs each name with the value at the same index.
const std::array<const char*, Sysset::FieldCount>& Sysset::columns() {
    static const std::array<const char*, FieldCount> names = {
        "location", "department", "add1",      "add2", "add3", "county",
        "postcode", "contact",    "telephone", "fax",  "email"};
    return names;
}

std::optional<Sysset> ReadSysset(Database& sysconn) {
    Statement st = sysconn.query(
        "SELECT location, department, add1, add2, add3, county, postcode, contact, telephone, fax, "
        "email FROM Sysset ORDER BY rowid LIMIT 1");
    // An empty table gives nothing rather than a Sysset of empty values.
    if (!st.next())
        return std::nullopt;
    Sysset s;
    for (int i = 0; i < Sysset::FieldCount; ++i)
        s.values[size_t(i)] = st.text(i);
    return s;
}

bool HasOrganisation(Database& sysconn) {
    if (!sysconn.isOpen())
        return false;
    return sysconn.scalar("SELECT count(*) FROM Sysset").toLongLong() > 0;
}

void SaveSysset(Database& sysconn, const Sysset& d) {
    Transaction tx(sysconn);
    // The count and the write run in one transaction, which is committed only once the write has
    // returned.
    const bool exists = sysconn.scalar("SELECT count(*) FROM Sysset").toLongLong() > 0;
    const auto& v = d.values;
    if (exists) {
        sysconn.exec(
            "UPDATE Sysset SET location = ?, department = ?, add1 = ?, add2 = ?, add3 = ?, "
            "county = ?, postcode = ?, contact = ?, telephone = ?, fax = ?, email = ? "
            "WHERE rowid = (SELECT min(rowid) FROM Sysset)",
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    } else {
        sysconn.exec(
            "INSERT INTO Sysset (location, department, add1, add2, add3, county, postcode, "
            "contact, telephone, fax, email) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    }
    tx.commit();
}

QString OrganisationAddress(const Sysset& d) {
    QString text;
    // The postcode ends the text without a comma. For example, location "Acme", add1 "1 High St"
    // and postcode "AB1 2CD", with the rest empty, give "Acme,1 High St,AB1 2CD".
    for (Sysset::Field f : {Sysset::Location, Sysset::Department, Sysset::Add1, Sysset::Add2,
                            Sysset::Add3, Sysset::County}) {
        if (!d[f].isEmpty())
            text += d[f] + ',';
    }
    if (!d[Sysset::Postcode].isEmpty())
        text += d[Sysset::Postcode];
    return text;
}

QString OrganisationContact(const Sysset& d) {
    QString text;
    if (!d[Sysset::Contact].isEmpty())
        text += d[Sysset::Contact] + ',';
    if (!d[Sysset::Telephone].isEmpty())
        text += d[Sysset::Telephone] + ',';
    if (!d[Sysset::Email].isEmpty())
        text += d[Sysset::Email];
    return text;
}

QMap<QString, QString> OrganisationValues(const Sysset& d) {
    QMap<QString, QString> values;
    for (int i = 0; i < Sysset::FieldCount; ++i)
        values.insert(QString::fromLatin1(Sysset::columns()[size_t(i)]), d.values[size_t(i)]);
    return values;
}
