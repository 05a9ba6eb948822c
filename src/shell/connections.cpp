/*
 * Opens a session's two database connections: the system one after taking the in-use lock, and a
 * vendor one that replaces any earlier vendor connection.
 */
#include "connections.h"

#include "formhelpers.h"
#include "messages.h"
#include "session.h"

#include <QDir>

bool OpenSystemDb(Session& session, DbAccess access) {
    try {
        // The lock is taken only once per session, so opening the system database again does not
        // acquire it a second time.
        if (!session.lock.held())
            session.lock.acquire(files::lockFilePath(session.programDir));
        if (access == DbAccess::ReadOnly)
            session.sysconn.openReadOnly(files::systemDbPath(session.programDir),
                                         QString::fromLatin1(files::SystemPassword));
        else
            files::openSystemDb(session.sysconn, session.programDir);
        return true;
    } catch (const DataError& e) {
        qWarning("%s", qPrintable(e.text()));
        showMessage(
            QStringLiteral(
                "There is a problem with the system database, please check the system database"),
            appTitle(), MsgIcon::Critical);
        // On failure the lock is released before every window is unloaded, so the program ends
        // without holding it.
        session.lock.release();
        UnloadAllForms(session);
        return false;
    }
}

void OpenVendorDb(Session& session, const QString& fileName, DbAccess access) {
    session.vendconn.close();
    if (access == DbAccess::ReadOnly)
        session.vendconn.openReadOnly(files::vendorDbPath(session.programDir, fileName),
                                      QString::fromLatin1(files::VendorPassword));
    else
        files::openVendorDb(session.vendconn, session.programDir, fileName);
}
