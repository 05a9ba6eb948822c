#include "startup.h"

#include "frmMain.h"
#include "miscmod.h"
#include "sysset.h"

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

DataError markerError(const DataPlace& where) {
    const QStorageInfo volume(where.dir);
    // A volume with less room than a page of the database cannot take a start at all.
    if (volume.isValid() && volume.bytesAvailable() < 64 * 1024)
        return DataError(QStringLiteral("The in-use marker could not be written"),
                         DataError::Cause::DiskFull);
    return DataError(
        QStringLiteral("The in-use marker %1 could not be written").arg(place::lockName(where)));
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
    auto hideSplash = [&] { splash.hide(); };
    if (!ChooseDataPlace(session, serverconf::Role::Quorvex, hideSplash))
        return false;
    const DataPlace& where = session.place;

    const bool present = place::systemPresent(where);
    LockFile::Owner owner;
    const bool inUse = place::inUse(where, &owner);
    if (inUse)
        std::fprintf(stderr, "Quorvex: the system database %s is in use by process %lld on %s.\n",
                     qPrintable(place::systemName(where)), owner.pid, qPrintable(owner.host));
    bool shown = false;

    // A server is checked before anything is written here: one that cannot be used ends the
    // start with the folder as it was.
    if (where.onServer()) {
        progress(QStringLiteral("Opening the database..."));
        if (!OpenSystemDb(session, DbAccess::ReadWrite, hideSplash))
            return false;
    }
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
        if (!place::markInUse(where, session.lock)) {
            if (QFile::exists(place::lockName(where))) {
                std::fprintf(stderr,
                             "Quorvex: the system database is being opened by another program.\n");
            } else {
                // No one else holds it: the marker itself could not be written.
                hideSplash();
                ReportSystemDbProblem(session, markerError(where));
            }
            return false;
        }
        // A compaction cut short leaves its copy behind; the database itself is whole.
        place::clearLeftovers(where);
        copyTemplates(session);
    }
    std::optional<DataError> creationFailed;
    if (!present && !inUse) {
        pauseFor(session.startupPauseMs);
        progress(QStringLiteral("Creating database..."));
        try {
            place::createSystem(where);
        } catch (const DataError& e) {
            creationFailed = e;
        }
        progress(QStringLiteral("Creating database defaults..."));
        session.dbcreated = true;
    }
    if (!inUse) {
        session.desktoppath = desktopFolder();
        if (!session.sysconn.isOpen())
            progress(QStringLiteral("Opening the database..."));
        if (creationFailed) {
            hideSplash();
            ReportSystemDbProblem(session, *creationFailed);
        } else if (session.sysconn.isOpen() ||
                   OpenSystemDb(session, DbAccess::ReadWrite, hideSplash)) {
            try {
                // A server set up afresh holds no organisation yet: a first start, as with a
                // new file.
                if (where.onServer())
                    session.dbcreated = !HasOrganisation(session.sysconn);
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
