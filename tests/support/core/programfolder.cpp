/*
 * Builds a program folder for tests: the programfiles functions write the rows the program would
 * write, and ProgramFolder owns a temporary directory, a settable date and two connections. Each
 * database lives either as a file in the folder or as a schema in a fresh server database, decided
 * by testengine::onServer() when the system is opened. An empty server_ means files throughout.
 * openSystem() must run before addVendor(), which uses the system connection and server_ set
 * there.
 */
#include "programfolder.h"

#include "server.h"
#include "testengine.h"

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

void addVendor(Database& sysconn, const DataPlace& where, const QString& code,
               const QString& name) {
    // The vendor's row and its database are kept together, as adding a vendor keeps them.
    Transaction tx(sysconn);
    sysconn.exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,'A')", name, code);
    place::createVendor(where, code, sysconn);
    tx.commit();
    // The detail record is written through a separate connection to the new vendor database, after
    // the commit.
    Database db;
    place::openVendor(db, where, code);
    storeVendorDetails(db, where.dir, code);
}

void storeVendorDetails(Database& db, const QString& dir, const QString& code) {
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?,?,?,?,?,?,?,?)",
            code, QString("CUST1"), QString("1 Trade Park"), QString("Essex"), QString("CM1 2BB"),
            QString("Sam Rep"), 1000000, QDir(dir).filePath("ordform.rpt"));
}

} // namespace programfiles

ProgramFolder::ProgramFolder(QDate today) : today_(today) {
    // Desktop exists from construction, so desktop() names a real folder.
    QDir(tmp_.path()).mkpath("Desktop");
}

QString ProgramFolder::path(const QString& name) const {
    return QDir(tmp_.path()).filePath(name);
}

void ProgramFolder::openSystem() {
    if (testengine::onServer()) {
        // A server database is made once per folder; later calls reopen the same one.
        if (server_.isEmpty())
            server_ = testengine::freshServer();
        server::open(sysconn_, server_, QString::fromLatin1(server::SystemSchema), false,
                     server::expectSystemLayout());
        return;
    }
    // The system file is created only when missing, so calling openSystem again keeps its rows.
    if (!QFile::exists(files::systemDbPath(dir())))
        files::CreateSystemDb(dir());
    files::openSystemDb(sysconn_, dir());
}

void ProgramFolder::addVendor(const QString& code, const QString& name, bool select) {
    programfiles::addVendor(sysconn_, DataPlace{dir(), server_}, code, name);
    if (select)
        openVendor(vendconn_, code);
}

void ProgramFolder::openVendor(Database& db, const QString& code, bool readOnly) {
    // Closing first lets the same Database be reused for another vendor or mode.
    db.close();
    if (!server_.isEmpty())
        server::open(db, readOnly ? testengine::readerOf(server_) : server_,
                     server::vendorSchema(code), readOnly, server::expectVendorLayout());
    else if (readOnly)
        files::openVendorDbReadOnly(db, dir(), files::vendorFileName(code));
    else
        files::openVendorDb(db, dir(), files::vendorFileName(code));
}
