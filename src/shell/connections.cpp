#include "connections.h"

#include "formhelpers.h"
#include "messages.h"
#include "session.h"

#include <QDir>

bool OpenSystemDb(Session& session) {
    try {
        if (!session.lock.held())
            session.lock.acquire(files::lockFilePath(session.programDir));
        files::openSystemDb(session.sysconn, session.programDir);
        return true;
    } catch (const DataError& e) {
        qWarning("%s", qPrintable(e.text()));
        showMessage(
            QStringLiteral(
                "There is a problem with the system database, please check the system database"),
            appTitle(), MsgIcon::Critical);
        session.lock.release();
        UnloadAllForms(session);
        return false;
    }
}

void OpenVendorDb(Session& session, const QString& fileName) {
    session.vendconn.close();
    files::openVendorDb(session.vendconn, session.programDir, fileName);
}
