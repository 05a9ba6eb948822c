#include "startup.h"

#include "frmMain.h"
#include "miscmod.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cstdio>
#include <optional>

namespace {

QString desktopFolder() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!location.isEmpty())
        return location;
    return QDir(QDir::homePath()).filePath("Desktop");
}

DataError markerError(const QString& dir) {
    const QStorageInfo volume(dir);
    // A volume with less room than a page of the database cannot take a start at all.
    if (volume.isValid() && volume.bytesAvailable() < 64 * 1024)
        return DataError(QStringLiteral("The in-use marker could not be written"),
                         DataError::Cause::DiskFull);
    return DataError(QStringLiteral("The in-use marker %1 could not be written")
                         .arg(QDir::toNativeSeparators(files::lockFilePath(dir))));
}

// A missing template is reported where it is used; the start goes on without it.
void copyTemplates(const Session& session) {
    if (session.shippedTemplates.isEmpty())
        return;
    const files::TemplateCopies done =
        files::copyShippedTemplates(session.shippedTemplates, session.programDir);
    for (const QString& name : done.kept)
        qInfo("Keeping your own %s; the one shipped with this release differs", qPrintable(name));
    for (const QString& problem : done.failed)
        qWarning("A report template could not be copied into the data folder: %s",
                 qPrintable(problem));
}

} // namespace

bool RunStartup(Session& session, const std::function<void(const QString&)>& onProgress) {
    session.setMasks();
    StartupSplash splash(onProgress);
    auto progress = [&](const QString& text) { splash.progress(text); };
    progress(QStringLiteral("Checking system database..."));

    const bool present = files::existsExactly(session.programDir, files::SystemDbName);
    LockFile::Owner owner;
    const bool inUse = files::databaseInUse(session.programDir, &owner);
    if (inUse)
        std::fprintf(stderr, "Quorvex: the system database %s is in use by process %lld on %s.\n",
                     qPrintable(QDir::toNativeSeparators(files::systemDbPath(session.programDir))),
                     owner.pid, qPrintable(owner.host));
    bool shown = false;
    auto hideSplash = [&] { splash.hide(); };

    if (!inUse) {
        // An installed program's data folder is the user's own, made on the first start there.
        if (!QDir().mkpath(session.programDir)) {
            hideSplash();
            ReportSystemDbProblem(
                session, DataError(QStringLiteral("The data folder %1 could not be made")
                                       .arg(QDir::toNativeSeparators(session.programDir))));
            return false;
        }
        // Taken before anything is created, so two starts at once cannot both create the file.
        if (!session.lock.acquire(files::lockFilePath(session.programDir))) {
            if (QFile::exists(files::lockFilePath(session.programDir))) {
                std::fprintf(stderr,
                             "Quorvex: the system database is being opened by another program.\n");
            } else {
                // No one else holds it: the marker itself could not be written.
                hideSplash();
                ReportSystemDbProblem(session, markerError(session.programDir));
            }
            return false;
        }
        // A compaction cut short leaves its copy behind; the database itself is whole.
        files::removeDatabaseFile(files::scratchPath(session.programDir));
        copyTemplates(session);
    }
    std::optional<DataError> creationFailed;
    if (!present && !inUse) {
        pauseFor(session.startupPauseMs);
        progress(QStringLiteral("Creating database..."));
        try {
            files::CreateSystemDb(session.programDir);
        } catch (const DataError& e) {
            creationFailed = e;
        }
        progress(QStringLiteral("Creating database defaults..."));
        session.dbcreated = true;
    }
    if (!inUse) {
        session.desktoppath = desktopFolder();
        progress(QStringLiteral("Opening the database..."));
        if (creationFailed) {
            hideSplash();
            ReportSystemDbProblem(session, *creationFailed);
        } else if (OpenSystemDb(session, DbAccess::ReadWrite, hideSplash)) {
            try {
                pauseFor(session.startupPauseMs);
                InstallMenus(session);
                mainWindow(session).show();
                shown = true;
            } catch (const DataError& e) {
                hideSplash();
                ReportSystemDbProblem(session, e);
                shown = false;
            }
        }
    }
    if (inUse)
        UnloadAllForms(session);
    return shown;
}
