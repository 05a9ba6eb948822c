/*
 * Turns data-layer failures into messages for the user and opens and closes the session's
 * databases. ChooseDataPlace, OpenSystemDb and ReportSystemDbProblem treat a failure as the end of
 * the program: they report it and unload every window. Guarded and ReportDataError report a
 * failure of one window action and let the program go on. OpenSystemDb takes the in-use marker
 * before opening sysconn, and ReportSystemDbProblem closes sysconn and releases that marker, so a
 * failed open ends with neither held.
 */
#include "connections.h"

#include "formhelpers.h"
#include "messages.h"
#include "session.h"
#include "wholefiles.h"

#include <QDir>

// The cause goes through QDir::toNativeSeparators, so a path inside it shows with the platform's
// own separators.
QString WithCause(const QString& text, const DataError& error) {
    return text + QStringLiteral(" (") + QDir::toNativeSeparators(error.reason()) +
           QStringLiteral(")");
}

// The full error text goes to the log; the user sees only the short reason in brackets.
void ReportDataError(const DataError& error) {
    qWarning("%s", qPrintable(error.text()));
    QString text = WithCause(QStringLiteral("A database could not be read or written, so this has "
                                            "not been done"),
                             error);
    // The window keeps what was typed, and the data layer connects again at the next action.
    if (error.cause() == DataError::Cause::ConnectionLost)
        text += QStringLiteral(". What you typed is kept; try again and the connection will be "
                               "made again");
    showMessage(text, QStringLiteral("Database Error"), MsgIcon::Critical);
}

// Only DataError is caught; any other exception thrown by the action passes on to the caller.
bool Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DataError& e) {
        ReportDataError(e);
        return false;
    }
}

namespace {

// ReadOnly maps to place::Access::Untouched; every other value maps to ReadWrite.
place::Access accessOf(DbAccess access) {
    return access == DbAccess::ReadOnly ? place::Access::Untouched : place::Access::ReadWrite;
}

// A server's failure is told with the host it concerns and, where the cause alone would hide
// it, the server's own words (a missing schema, say, says how to set one up).
QString serverProblem(const Session& session, const DataError& error) {
    QString text = WithCause(QStringLiteral("There is a problem with the database on %1, please "
                                            "check the server")
                                 .arg(serverconf::hostOf(session.place.connection)),
                             error);
    // For Cause::Other the bracketed reason is all the user sees; for any other cause the server's
    // full text follows after a blank line.
    if (error.cause() != DataError::Cause::Other)
        text += QStringLiteral(".\n\n") + error.text();
    return text;
}

} // namespace

bool ChooseDataPlace(Session& session, serverconf::Role role,
                     const std::function<void()>& beforeMessage) {
    try {
        // session.place is assigned only when choose returns, so on failure it keeps its earlier
        // value.
        session.place = place::choose(session.programDir, role);
        return true;
    } catch (const DataError& e) {
        qWarning("%s", qPrintable(e.text()));
        if (beforeMessage)
            beforeMessage();
        showMessage(QStringLiteral("The server settings cannot be used, please correct them (%1)")
                        .arg(e.text()),
                    appTitle(), MsgIcon::Critical);
        UnloadAllForms(session);
        return false;
    }
}

void ReportSystemDbProblem(Session& session, const DataError& error) {
    qWarning("%s", qPrintable(error.text()));
    session.sysconn.close();
    // On a server the message names the host from session.place; otherwise it speaks of the system
    // database.
    showMessage(session.place.onServer()
                    ? serverProblem(session, error)
                    : WithCause(QStringLiteral("There is a problem with the system database, "
                                               "please check the system database"),
                                error),
                appTitle(), MsgIcon::Critical);
    session.lock.release();
    UnloadAllForms(session);
}

bool OpenSystemDb(Session& session, DbAccess access, const std::function<void()>& beforeMessage) {
    try {
        // A failure in either step goes to ReportSystemDbProblem, which closes sysconn and
        // releases session.lock.
        place::markInUse(session.place, session.lock);
        place::openSystem(session.sysconn, session.place, accessOf(access));
        return true;
    } catch (const DataError& e) {
        if (beforeMessage)
            beforeMessage();
        ReportSystemDbProblem(session, e);
        return false;
    }
}

void OpenVendorDb(Session& session, const QString& code, DbAccess access) {
    // Closing first gives the earlier file its chance to be remembered as whole before vendconn is
    // reused.
    CloseVendorDb(session);
    place::openVendor(session.vendconn, session.place, code, accessOf(access));
}

void CloseVendorDb(Session& session) {
    const QString path = session.vendconn.path();
    // Both values are read before close(), because isOpen() must still be true at that point. The
    // flag is cleared on every call, so it never carries over to the next database.
    const bool whole = session.vendorKnownWhole && session.vendconn.isOpen();
    session.vendorKnownWhole = false;
    session.vendconn.close();
    if (whole)
        RememberWhole(path);
}
