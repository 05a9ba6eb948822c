/*
 * Writes the server's system schema and each vendor's schema out as database files in a folder.
 * All reads on the server run in one repeatable-read transaction. The files are built in a
 * temporary folder inside the target, and only after every file has been committed are they synced
 * and renamed into place. The failed lambda is the single exit for errors: it reports, removes the
 * temporary folder, and removes the target folder again when this run created it. When a stop has
 * been asked through keepGoing, any failure is reported as an interruption.
 */
#include "admin.h"
#include "figures.h"
#include "files.h"
#include "server.h"
#include "transfer.h"
#include "tuning.h"
#include "wholefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace admin {

namespace {

// Gives the files made in `from` their names in `to`, never over a file there, all or none.
QString putInPlace(const QString& from, const QString& to, const QStringList& names) {
    // Each file is on the disk before it has a name that counts, whatever its settings left to
    // the system while it was written.
    for (const QString& name : names) {
        // Each staged file is opened only to get a handle for syncFile; if it cannot be opened,
        // the open error becomes the reason instead.
        QFile file(QDir(from).filePath(name));
        const QString why = file.open(QIODevice::ReadOnly) ? wholefile::syncFile(file.handle())
                                                           : file.errorString();
        if (!why.isEmpty())
            return QStringLiteral("%1 could not be put on the disk: %2").arg(name, why);
    }
    // placed keeps the names already renamed, in order, so that a later failed rename can remove
    // them again.
    QStringList placed;
    for (const QString& name : names) {
        const QString why = wholefile::rename(QDir(from).filePath(name), QDir(to).filePath(name));
        if (why.isEmpty()) {
            placed << name;
            continue;
        }
        // A failed rename removes every file already moved into `to`, so `to` keeps none of this
        // run's files.
        for (const QString& done : placed)
            files::removeDatabaseFile(QDir(to).filePath(done));
        return QStringLiteral("%1 could not be put in %2: %3")
            .arg(name, QDir::toNativeSeparators(to), why);
    }
    // An empty string means every name was synced and placed.
    return {};
}

} // namespace

int exportTo(const QString& dir, const QString& connection, const Output& out) {
    const QString shownDir = QDir::toNativeSeparators(dir);
    const QFileInfo info(dir);
    bool madeDir = false;
    // An existing non-folder is refused before the server is touched.
    if (info.exists() && !info.isDir()) {
        out.complain(QStringLiteral("%1 is not a folder; nothing was written").arg(shownDir));
        return Failed;
    }
    if (!info.exists()) {
        if (!QDir().mkdir(dir)) {
            out.complain(
                QStringLiteral("the folder %1 cannot be made; nothing was written").arg(shownDir));
            return Failed;
        }
        // madeDir lets the failure path remove a folder that this run created.
        madeDir = true;
    }
    // The files are made whole in a folder of their own beside their places, and given their
    // names only once every one of them is complete and checked.
    std::optional<QTemporaryDir> making;
    // On failure the folder is left as it was found: without this run's files, and gone again
    // when this run made it.
    auto failed = [&](const QString& why) {
        out.complain(why);
        out.complain(QStringLiteral("nothing was written into %1").arg(shownDir));
        // Resetting the optional destroys the QTemporaryDir, which removes the staging folder and
        // its contents.
        making.reset();
        // rmdir only removes an empty folder, which is why the staging folder is reset first.
        if (madeDir)
            QDir().rmdir(dir);
        return int(Failed);
    };

    QElapsedTimer timer;
    timer.start();
    try {
        Database source;
        server::open(source, connection, QLatin1String(server::SystemSchema), true,
                     server::expectSystemLayout());
        // Registers keepGoing as the connection's progress check, so a requested stop can end
        // server work.
        source.setProgressCheck(keepGoing);
        // Every table is read as it stood at one moment, however long the copy takes and
        // whatever the workstations change meanwhile.
        Transaction snapshot(source);
        // PostgreSQL accepts the isolation level only before the transaction's first query, so
        // this must stay the first statement after snapshot opens.
        source.execScript(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));

        QStringList codes;
        // Vendors are taken in rowid order, and names follows that order after the system file.
        Statement rows = source.query(QStringLiteral("SELECT code FROM vendors ORDER BY rowid"));
        while (rows.next())
            codes << rows.text(0);
        QStringList names{QLatin1String(files::SystemDbName)};
        for (const QString& code : codes) {
            // A listed vendor whose schema is absent stops the export before any file is made.
            if (!server::vendorExists(source, code))
                return failed(QStringLiteral("the server lists vendor %1 but holds no schema %2")
                                  .arg(code.trimmed(), server::vendorSchema(code)));
            names << files::vendorFileName(code);
        }
        QStringList present;
        for (const QString& name : names)
            if (QFileInfo::exists(QDir(dir).filePath(name)))
                present << name;
        // Only files carrying one of the export's own names block the run; other files already in
        // the folder are allowed.
        if (!present.isEmpty())
            return failed(QStringLiteral("%1 already holds %2; export never writes over a file: "
                                         "name an empty folder")
                              .arg(shownDir, present.join(QStringLiteral(", "))));
        out.say(QStringLiteral("Writing %1 and %2 vendor file(s) from %3 into %4.")
                    .arg(QLatin1String(files::SystemDbName))
                    .arg(codes.size())
                    .arg(serverOf(source), shownDir));

        // The XXXXXX template gives a uniquely named hidden folder inside dir, so the final
        // renames stay within dir's own tree.
        making.emplace(QDir(dir).filePath(QStringLiteral(".quorvex-export-XXXXXX")));
        if (!making->isValid())
            return failed(
                QStringLiteral("%1 cannot be written to: %2").arg(shownDir, making->errorString()));
        {
            // The braces end the system file's Database and transaction before the vendor loop
            // starts.
            files::CreateSystemDb(making->path());
            Database file;
            files::openSystemDb(file, making->path());
            file.setProgressCheck(keepGoing);
            Transaction tx(file);
            const QList<transfer::TableFigures> figures = transfer::copyTables(
                {source, QString()}, {file, QString()}, DbKind::System, keepGoing);
            tx.commit();
            out.say(QStringLiteral("%1: %2; counts and money totals checked.")
                        .arg(QLatin1String(files::SystemDbName), describe(figures)));
        }
        for (const QString& code : codes) {
            QElapsedTimer vendorTimer;
            vendorTimer.start();
            out.say(QStringLiteral("Vendor %1: writing %2...")
                        .arg(code.trimmed(), files::vendorFileName(code)));
            files::CreateVendorDb(making->path(), code);
            Database file;
            files::openVendorDb(file, making->path(), files::vendorFileName(code));
            file.setProgressCheck(keepGoing);
            const LargePageCache cache(file);
            Transaction tx(file);
            const QList<transfer::TableFigures> figures = transfer::copyTables(
                {source, vendorTables(code)}, {file, QString()}, DbKind::Vendor, keepGoing);
            tx.commit();
            out.say(QStringLiteral("Vendor %1: %2; counts and money totals checked (%3).")
                        .arg(code.trimmed(), describe(figures), took(vendorTimer)));
        }
        // The read snapshot ends only after every file's transaction has committed.
        snapshot.commit();
        // A stop that arrives after the last copy still prevents the rename step.
        if (!keepGoing())
            return failed(QStringLiteral("the run was interrupted"));
        // Only now do the files get their final names.
        const QString why = putInPlace(making->path(), dir, names);
        if (!why.isEmpty())
            return failed(why);
        out.say(QStringLiteral("Done: %1 and %2 vendor file(s) written into %3 in %4.")
                    .arg(QLatin1String(files::SystemDbName))
                    .arg(codes.size())
                    .arg(shownDir, took(timer)));
        return Done;
    } catch (const DataError& e) {
        // When a stop has been asked, the DataError is reported as an interruption rather than
        // with its own text.
        return failed(keepGoing() ? e.text() : QStringLiteral("the run was interrupted"));
    }
}

} // namespace admin
