#include "connections.h"

#include "formhelpers.h"
#include "messages.h"
#include "session.h"
#include "wholefiles.h"

#include <QDir>

QString WithCause(const QString& text, const DataError& error) {
    return text + QStringLiteral(" (") + QDir::toNativeSeparators(error.reason()) +
           QStringLiteral(")");
}

void ReportDataError(const DataError& error) {
    qWarning("%s", qPrintable(error.text()));
    showMessage(WithCause(QStringLiteral("A database could not be read or written, so this has "
                                         "not been done"),
                          error),
                QStringLiteral("Database Error"), MsgIcon::Critical);
}

bool Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DataError& e) {
        ReportDataError(e);
        return false;
    }
}

void ReportSystemDbProblem(Session& session, const DataError& error) {
    qWarning("%s", qPrintable(error.text()));
    session.sysconn.close();
    showMessage(WithCause(QStringLiteral("There is a problem with the system database, please "
                                         "check the system database"),
                          error),
                appTitle(), MsgIcon::Critical);
    session.lock.release();
    UnloadAllForms(session);
}

bool OpenSystemDb(Session& session, DbAccess access, const std::function<void()>& beforeMessage) {
    try {
        if (!session.lock.held())
            session.lock.acquire(files::lockFilePath(session.programDir));
        if (access == DbAccess::ReadOnly)
            files::openSystemDbReadOnly(session.sysconn, session.programDir);
        else
            files::openSystemDb(session.sysconn, session.programDir);
        return true;
    } catch (const DataError& e) {
        if (beforeMessage)
            beforeMessage();
        ReportSystemDbProblem(session, e);
        return false;
    }
}

void OpenVendorDb(Session& session, const QString& fileName, DbAccess access) {
    CloseVendorDb(session);
    if (access == DbAccess::ReadOnly)
        files::openVendorDbReadOnly(session.vendconn, session.programDir, fileName);
    else
        files::openVendorDb(session.vendconn, session.programDir, fileName);
}

void CloseVendorDb(Session& session) {
    const QString path = session.vendconn.path();
    const bool whole = session.vendorKnownWhole && session.vendconn.isOpen();
    session.vendorKnownWhole = false;
    session.vendconn.close();
    if (whole)
        RememberWhole(path);
}
