#include "programfolder.h"

#include <QDir>

namespace programfiles {

void storeOrganisation(Database& sysconn) {
    sysconn.exec(
        "INSERT INTO Sysset (location, department, add1, add2, add3, county, postcode, contact, "
        "telephone, fax, email) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
        QString("Acme Ltd"), QString("Stores"), QString("1 High St"), QString("Upper Town"),
        QString(""), QString("Kent"), QString("CT1 1AA"), QString("Jo Bloggs"),
        QString("(01234) 567890"), QString(""), QString("jo@acme.test"));
}

void addVendor(Database& sysconn, const QString& dir, const QString& code, const QString& name) {
    files::CreateVendorDb(dir, code);
    sysconn.exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,'A')", name, code);
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(code));
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?,?,?,?,?,?,?,?)",
            code, QString("CUST1"), QString("1 Trade Park"), QString("Essex"), QString("CM1 2BB"),
            QString("Sam Rep"), 1000000, QDir(dir).filePath("ordform.rpt"));
}

} // namespace programfiles

ProgramFolder::ProgramFolder(QDate today) : today_(today) {
    QDir(tmp_.path()).mkpath("Desktop");
}

QString ProgramFolder::path(const QString& name) const {
    return QDir(tmp_.path()).filePath(name);
}

void ProgramFolder::openSystem() {
    if (!QFile::exists(files::systemDbPath(dir())))
        files::CreateSystemDb(dir());
    files::openSystemDb(sysconn_, dir());
}

void ProgramFolder::addVendor(const QString& code, const QString& name, bool select) {
    programfiles::addVendor(sysconn_, dir(), code, name);
    if (select) {
        vendconn_.close();
        files::openVendorDb(vendconn_, dir(), files::vendorFileName(code));
    }
}
