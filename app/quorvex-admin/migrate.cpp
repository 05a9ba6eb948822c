/*
 * Copies a folder of database files onto the server: the system file's organisation row, and each
 * vendor file into a schema of its own. The folder is checked first, for a present system file and
 * no other user. Then refusals checks every vendor, and nothing is written unless all of them
 * pass. Writing runs as quorvex_user, with one transaction for the organisation row and one for
 * each vendor. Added records what has committed, so that a later failure can be undone in one
 * transaction, and vendor files the system file does not list are reported and skipped.
 */
#include "admin.h"
#include "figures.h"
#include "files.h"
#include "server.h"
#include "transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

namespace admin {

namespace {

// One row of the system file's vendors table; the file name is derived from the code alone, and
// shown() trims the code for messages.
struct FileVendor {
    QString name;
    QString code;
    QString status;
    QString fileName() const { return files::vendorFileName(code); }
    QString shown() const { return QStringLiteral("%1 (%2)").arg(code.trimmed(), name); }
};

// Whatever this run makes on the server belongs to quorvex_user, as if Quorvex had made it: the
// program indexes and tidies its tables at run time, and only what that role makes may Calvix's
// role read. A superuser (or a member of the role) acts as it.
void actAsUser(Database& db) {
    // Does nothing when already connected as the role; otherwise SET ROLE switches for the rest of
    // the session, and a refusal is rethrown with advice.
    const QString user = db.scalar(QStringLiteral("SELECT CAST(current_user AS text)")).toString();
    if (user == QLatin1String(server::UserRole))
        return;
    try {
        db.execScript(QStringLiteral("SET ROLE %1").arg(QLatin1String(server::UserRole)));
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("migrate works as %1, which %2 may not act as (%3); connect "
                                       "as %1 or as a superuser")
                            .arg(QLatin1String(server::UserRole), user, e.text()));
    }
}

// What this run has kept on the server so far, so that a failure can take it away again.
struct Added {
    // Codes whose own transaction has committed, in copy order.
    QStringList codes;
    // Set only after the Sysset copy has committed.
    bool organisation = false;
};

// Deletes each added vendor's row and drops its schema, then the Sysset rows, all in one
// transaction. Deleting every Sysset row removes only the copied one, because that copy runs only
// when the server had none.
void undo(Database& db, const Added& added) {
    Transaction tx(db);
    for (const QString& code : added.codes) {
        db.exec(QStringLiteral("DELETE FROM vendors WHERE code = ?1"), code);
        server::dropVendor(db, code);
    }
    if (added.organisation)
        db.exec(QStringLiteral("DELETE FROM Sysset"));
    tx.commit();
}

// Everything that would stop the copy part way, looked for before anything is written: a
// vendor the server holds already, two vendors that would share a schema, a vendor file that is
// missing, unreadable or damaged. Each found is one line.
QStringList refusals(Database& target, const QList<FileVendor>& vendors, const QString& dir,
                     const Output& out) {
    QStringList found;
    QSet<QString> schemas;
    for (const FileVendor& v : vendors) {
        QString schema;
        try {
            // A code that vendorSchema rejects is a refusal and skips the remaining checks for
            // that vendor.
            schema = server::vendorSchema(v.code);
        } catch (const DataError& e) {
            found << QStringLiteral("vendor %1: %2").arg(v.shown(), e.text());
            continue;
        }
        // When two codes map to one schema, the later vendor is refused but still checked further,
        // so all its problems are listed.
        if (schemas.contains(schema))
            found << QStringLiteral("vendor %1: another vendor in %2 has the same code")
                         .arg(v.shown(), QLatin1String(files::SystemDbName));
        schemas.insert(schema);
        // Refused when the vendor's schema exists, when a server row's code equals the trimmed
        // file code ignoring case, or when the names match.
        if (server::vendorExists(target, v.code) ||
            target
                .scalar(QStringLiteral("SELECT 1 FROM vendors WHERE upper(code) = upper(?1) OR "
                                       "vendor = ?2"),
                        v.code.trimmed(), v.name)
                .isValid())
            found << QStringLiteral("the server already holds vendor %1").arg(v.shown());
        // A missing file is refused without the integrity check.
        if (!files::existsExactly(dir, v.fileName())) {
            found << QStringLiteral("vendor %1: there is no %2 in %3")
                         .arg(v.shown(), v.fileName(), QDir::toNativeSeparators(dir));
            continue;
        }
        out.say(QStringLiteral("Checking %1...").arg(v.fileName()));
        // Each present file is opened read-only and checked. A DataError becomes a refusal line
        // instead of ending the scan, so one run lists every problem.
        try {
            Database file;
            files::openVendorDbReadOnly(file, dir, v.fileName());
            file.setProgressCheck(keepGoing);
            files::checkIntact(file);
        } catch (const DataError& e) {
            found << QStringLiteral("vendor %1: %2").arg(v.shown(), e.text());
        }
    }
    return found;
}

// Vendor files in the folder that the system file does not list: Quorvex never shows them, so
// they are left behind, and said to be.
QStringList unlisted(const QString& dir, const QList<FileVendor>& vendors) {
    // Names ending in vendor.mdb are matched exactly against the names derived from the listed
    // codes.
    QSet<QString> listed;
    for (const FileVendor& v : vendors)
        listed.insert(v.fileName());
    QStringList left;
    for (const QString& name :
         QDir(dir).entryList({QStringLiteral("*vendor.mdb")}, QDir::Files, QDir::Name))
        if (!listed.contains(name))
            left << name;
    return left;
}

} // namespace

int migrate(const QString& dir, const QString& connection, const Output& out) {
    const QString shownDir = QDir::toNativeSeparators(dir);
    // The folder checks come before any connection, so a wrong DIR never reaches the server.
    if (!QFileInfo(dir).isDir()) {
        out.complain(QStringLiteral("%1 is not a folder; nothing was copied").arg(shownDir));
        return Failed;
    }
    if (!files::existsExactly(dir, QLatin1String(files::SystemDbName))) {
        out.complain(QStringLiteral("%1 holds no system database %2; nothing was copied")
                         .arg(shownDir, QLatin1String(files::SystemDbName)));
        return Failed;
    }
    LockFile::Owner owner;
    // A folder that another process has in use is refused, naming that process and its host.
    if (files::databaseInUse(dir, &owner)) {
        out.complain(QStringLiteral("the files in %1 are in use by process %2 on %3: close that "
                                    "program first; nothing was copied")
                         .arg(shownDir)
                         .arg(owner.pid)
                         .arg(owner.host));
        return Failed;
    }

    QElapsedTimer timer;
    timer.start();
    Database system;
    Database target;
    QList<FileVendor> vendors;
    try {
        // Vendors are read in rowid order; the copy and the undo list follow that order.
        files::openSystemDbReadOnly(system, dir);
        system.setProgressCheck(keepGoing);
        Statement rows =
            system.query(QStringLiteral("SELECT vendor, code, status FROM vendors ORDER BY rowid"));
        while (rows.next())
            vendors.append(FileVendor{rows.text(0), rows.text(1), rows.text(2)});

        server::open(target, connection, QLatin1String(server::SystemSchema), false,
                     server::expectSystemLayout());
        target.setProgressCheck(keepGoing);
        // The role is switched before any check or write, so everything the run makes belongs to
        // the user role.
        actAsUser(target);
        out.say(QStringLiteral("Copying %1 and %2 vendor file(s) from %3 to %4.")
                    .arg(QLatin1String(files::SystemDbName))
                    .arg(vendors.size())
                    .arg(shownDir, serverOf(target)));
        for (const QString& name : unlisted(dir, vendors))
            out.say(QStringLiteral("%1 is left out: %2 does not list its vendor.")
                        .arg(name, QLatin1String(files::SystemDbName)));
        // refusals queries the target but writes nothing; any refusal ends the run with every
        // reason listed.
        const QStringList refused = refusals(target, vendors, dir, out);
        if (!refused.isEmpty()) {
            for (const QString& line : refused)
                out.complain(line);
            out.complain(QStringLiteral("nothing was copied"));
            return Failed;
        }
    } catch (const DataError& e) {
        // When a stop has been asked, the error is reported as an interruption rather than with
        // its own text.
        out.complain(keepGoing() ? e.text() : QStringLiteral("the run was interrupted"));
        out.complain(QStringLiteral("nothing was copied"));
        return Failed;
    }

    // From here on, a failure leads to undoing what has committed rather than just a report.
    Added added;
    // current names what was being copied when a failure came, for the message.
    QString current = QStringLiteral("the organisation's details");
    try {
        const transfer::Place systemFile{system, QString()};
        const transfer::Place systemServer{target, QString()};
        // The organisation's details are one row; a server that has its own keeps them.
        if (transfer::measure(systemServer, DbKind::System, QStringLiteral("Sysset")).rows == 0 &&
            transfer::measure(systemFile, DbKind::System, QStringLiteral("Sysset")).rows > 0) {
            Transaction tx(target);
            transfer::copyTable(systemFile, systemServer, DbKind::System, QStringLiteral("Sysset"));
            tx.commit();
            // Recorded only after commit, so undo covers only a committed organisation row.
            added.organisation = true;
            out.say(QStringLiteral("Organisation details copied."));
        } else {
            out.say(QStringLiteral("Organisation details: the server's own are kept."));
        }

        for (const FileVendor& v : vendors) {
            current = QStringLiteral("vendor %1").arg(v.shown());
            // A stop between vendors is raised as a DataError so it takes the same undo path as
            // any failure.
            if (!keepGoing())
                throw DataError(QStringLiteral("stopped"));
            QElapsedTimer vendorTimer;
            vendorTimer.start();
            out.say(QStringLiteral("Vendor %1: copying %2...").arg(v.shown(), v.fileName()));
            Database file;
            files::openVendorDbReadOnly(file, dir, v.fileName());
            file.setProgressCheck(keepGoing);
            // The vendor's row, its schema and every row of its tables are kept together or not
            // at all.
            Transaction tx(target);
            target.exec(
                QStringLiteral("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, ?)"),
                v.name, v.code, v.status);
            // The schema is made inside the same transaction as the vendor's row, before its
            // tables are copied.
            server::createVendor(target, v.code);
            const QList<transfer::TableFigures> figures = transfer::copyTables(
                {file, QString()}, {target, vendorTables(v.code)}, DbKind::Vendor, keepGoing);
            tx.commit();
            // Added only after commit, so undo only ever covers vendors whose own transaction
            // committed.
            added.codes << v.code;
            out.say(QStringLiteral("Vendor %1: %2; counts and money totals checked (%3).")
                        .arg(v.shown(), describe(figures), took(vendorTimer)));
        }
        out.say(QStringLiteral("Done: %1 and %2 vendor(s) copied from %3 to %4 in %5.")
                    .arg(added.organisation ? QStringLiteral("the organisation's details")
                                            : QStringLiteral("no organisation details"))
                    .arg(vendors.size())
                    .arg(shownDir, serverOf(target), took(timer)));
        return Done;
    } catch (const DataError& e) {
        out.complain(
            QStringLiteral("%1 could not be copied: %2")
                .arg(current, keepGoing() ? e.text() : QStringLiteral("the run was interrupted")));
    }
    // When nothing had committed, there is nothing to undo.
    if (!added.organisation && added.codes.isEmpty()) {
        out.complain(QStringLiteral("nothing was copied; the server is as it was"));
        return Failed;
    }
    try {
        // Taking the copies away again is not to be stopped half done.
        target.setProgressCheck({});
        // The whole undo runs in one transaction; if it fails, the list below tells the user what
        // to remove by hand.
        undo(target, added);
        out.complain(QStringLiteral("what this run had copied was taken off the server again; "
                                    "the server is as it was"));
    } catch (const DataError& e) {
        // The organisation comes first in the list, followed by the vendor codes in copy order.
        QStringList remaining = added.codes;
        if (added.organisation)
            remaining.prepend(QStringLiteral("the organisation's details"));
        out.complain(QStringLiteral("what this run had copied could not be taken off the server "
                                    "again (%1): %2 remain there; remove them before migrating "
                                    "again")
                         .arg(e.text(), remaining.join(QStringLiteral(", "))));
    }
    // A migrate that needed undoing is Failed whether or not the undo worked.
    return Failed;
}

} // namespace admin
