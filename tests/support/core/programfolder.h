#pragma once

#include "Databasemod.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// The rows a program folder gets when the organisation's details are saved and a vendor is
// added, written straight into its files as the program would have left them.
namespace programfiles {

// A complete organisation row in the system file.
void storeOrganisation(Database& sysconn);
// The vendor's database with its detail record, and its active row in the system database.
void addVendor(Database& sysconn, const DataPlace& where, const QString& code, const QString& name);
// The detail record a vendor is added with.
void storeVendorDetails(Database& vendconn, const QString& dir, const QString& code);

} // namespace programfiles

// A program folder of its own for tests below the windows: the system file and the vendor files
// made in it as the program makes them, the desktop inside it, and a fixed today. On the server
// engine (testengine.h) the databases are a fresh database's schemas on the test cluster
// instead, made as the program makes them there.
class ProgramFolder {
public:
    explicit ProgramFolder(QDate today = QDate(2026, 6, 15));

    QString dir() const { return tmp_.path(); }
    QString path(const QString& name) const;
    QString desktop() const { return path(QStringLiteral("Desktop")); }
    QDate today() const { return today_; }
    void setToday(QDate day) { today_ = day; }

    Database& sysconn() { return sysconn_; }
    // The vendor file addVendor opened last.
    Database& vendconn() { return vendconn_; }

    // Creates the system file when there is none and opens it.
    void openSystem();
    void storeOrganisation() { programfiles::storeOrganisation(sysconn_); }
    // Adds the vendor and, when `select` is set, opens its file as vendconn.
    void addVendor(const QString& code, const QString& name, bool select = true);
    // Opens a vendor's database on its own: for writing, or for reading only as Calvix does.
    void openVendor(Database& db, const QString& code, bool readOnly = false);
    // The server's connection string as quorvex_user; empty on files.
    const QString& server() const { return server_; }

private:
    QTemporaryDir tmp_;
    QDate today_;
    QString server_;
    Database sysconn_;
    Database vendconn_;
};
