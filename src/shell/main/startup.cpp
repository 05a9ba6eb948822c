/*
 * Runs the program's start-up with a splash window. It checks for the system database in the
 * program folder and reports on stderr when another process holds it. Otherwise it takes a lock
 * file, creates the database when it is missing, opens it, installs the menus and shows the main
 * window. The result is true only when the main window was shown.
 */
#include "startup.h"

#include "frmMain.h"
#include "miscmod.h"

#include <QDir>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstdio>

namespace {

// The desktop Qt reports, or the Desktop folder under the home directory when Qt reports none.
QString desktopFolder() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!location.isEmpty())
        return location;
    return QDir(QDir::homePath()).filePath("Desktop");
}

} // namespace

bool RunStartup(Session& session, const std::function<void(const QString&)>& onProgress) {
    // QPointer turns null if the splash is destroyed elsewhere, so the progress calls and the
    // closing checks skip it then.
    QPointer<frmsplash> splash = new frmsplash;
    auto progress = [&](const QString& text) {
        if (splash)
            splash->setProgress(text);
        if (onProgress)
            onProgress(text);
    };
    session.setMasks();
    splash->setShowAsSplash(true);
    splash->show();
    splash->repaint();
    progress(QStringLiteral("Checking system database..."));

    // Both are read before the lock is taken; when the database is in use, nothing is locked,
    // created or opened.
    const bool present = files::existsExactly(session.programDir, files::SystemDbName);
    LockFile::Owner owner;
    const bool inUse = files::databaseInUse(session.programDir, &owner);
    if (inUse)
        std::fprintf(stderr, "Quorvex: the system database %s is in use by process %lld on %s.\n",
                     qPrintable(QDir::toNativeSeparators(files::systemDbPath(session.programDir))),
                     owner.pid, qPrintable(owner.host));
    bool shown = false;

    if (!inUse) {
        // Taken before anything is created, so two starts at once cannot both create the file.
        if (!session.lock.acquire(files::lockFilePath(session.programDir))) {
            std::fprintf(stderr,
                         "Quorvex: the system database is being opened by another program.\n");
            if (splash)
                splash->close();
            delete splash;
            return false;
        }
    }
    // A creation error is only logged: dbcreated is still set, and the open below decides whether
    // start-up goes on.
    if (!present && !inUse) {
        pauseFor(session.startupPauseMs);
        progress(QStringLiteral("Creating database..."));
        try {
            files::CreateSystemDb(session.programDir);
        } catch (const DataError& e) {
            qWarning("%s", qPrintable(e.text()));
        }
        progress(QStringLiteral("Creating database defaults..."));
        session.dbcreated = true;
    }
    if (!inUse) {
        session.desktoppath = desktopFolder();
        progress(QStringLiteral("Opening the database..."));
        if (OpenSystemDb(session)) {
            pauseFor(session.startupPauseMs);
            InstallMenus(session);
            mainWindow(session).show();
            shown = true;
        }
    }
    if (inUse)
        UnloadAllForms(session);
    if (splash)
        splash->close();
    // False when the database is in use, the lock is refused or the open fails.
    return shown;
}
