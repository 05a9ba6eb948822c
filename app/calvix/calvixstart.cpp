/*
 * Starts the browser. It shows a splash, settles where the data lives through ChooseDataPlace, and
 * then checks whether the system database there is present and whether another process holds it.
 * Only a database that is present and free is marked as in use through the session's lock, opened
 * read-only and given to a new frmcalvix, which is deleted again if loading fails. A DataError
 * while loading hides the splash and is reported. The result is true only when the browser window
 * was shown.
 */
#include "calvixstart.h"

#include "browse.h"
#include "frmcalvix.h"
#include "miscmod.h"

#include <QDir>
#include <cstdio>

bool RunCalvix(Session& session, const std::function<void(const QString&)>& onProgress) {
    setAppTitle(QStringLiteral("Calvix"));
    StartupSplash splash(onProgress, frmsplash::versionLine(QStringLiteral("Quorvex Calvix")));
    splash.progress(QStringLiteral("Checking system database..."));
    auto hideSplash = [&] { splash.hide(); };
    if (!ChooseDataPlace(session, serverconf::Role::Calvix, hideSplash))
        return false;
    const DataPlace& where = session.place;

    const bool present = place::systemPresent(where);
    LockFile::Owner owner;
    bool inUse = place::inUse(where, &owner);
    if (inUse)
        std::fprintf(stderr, "Calvix: the system database %s is in use by process %lld on %s.\n",
                     qPrintable(place::systemName(where)), owner.pid, qPrintable(owner.host));
    else if (!present)
        std::fprintf(stderr, "Calvix: there is no system database %s.\n",
                     qPrintable(place::systemName(where)));
    // The marker is taken only for a database that is there: the browser never makes one.
    if (present && !inUse && !place::markInUse(where, session.lock)) {
        // Losing the race for the marker is handled like finding the database in use: nothing is
        // opened, and the forms are unloaded below.
        std::fprintf(stderr, "Calvix: the system database is being opened by another program.\n");
        inUse = true;
    }

    // Each path that does not reach browser->show() leaves this false, and the caller ends the
    // program on false.
    bool shown = false;
    if (present && !inUse) {
        splash.progress(QStringLiteral("Opening the database..."));
        if (OpenSystemDb(session, DbAccess::ReadOnly, hideSplash)) {
            pauseFor(session.startupPauseMs);
            try {
                // The browser's only start-up message is for an empty vendor list.
                if (browse::vendorEntries(session.sysconn).empty())
                    hideSplash();
                auto* browser = new frmcalvix(session);
                if (browser->load()) {
                    browser->show();
                    shown = true;
                } else {
                    // A browser that fails to load is deleted here, so only a shown browser
                    // outlives this call.
                    delete browser;
                }
            } catch (const DataError& e) {
                hideSplash();
                ReportSystemDbProblem(session, e);
            }
        }
    }
    // When the database was busy, the session's forms are unloaded before false is returned.
    if (inUse)
        UnloadAllForms(session);
    return shown;
}
