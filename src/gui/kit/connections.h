#pragma once

#include "serverconf.h"

#include <QString>
#include <functional>

class DataError;
class Session;

// The order browser opens every database for reading only, so nothing it does can change one.
enum class DbAccess { ReadWrite, ReadOnly };

// Reads server.conf in the data folder: with it the session's databases are on the server it
// names for this program, without it in the files. A server.conf that cannot be used is reported
// (beforeMessage first), every window unloaded and false comes back; nothing is written.
bool ChooseDataPlace(Session& session, serverconf::Role role,
                     const std::function<void()>& beforeMessage = {});

// Opens sysconn and takes the in-use marker. When the database cannot be opened the user is
// told, every window is unloaded and false comes back. beforeMessage, when given, runs before the
// user is told (the start-up hides its splash, which would cover the message).
bool OpenSystemDb(Session& session, DbAccess access = DbAccess::ReadWrite,
                  const std::function<void()>& beforeMessage = {});
// Tells the user that the system database cannot be used and why, then ends the program: the
// connection closed, the in-use marker removed, every window unloaded.
void ReportSystemDbProblem(Session& session, const DataError& error);
// What the user is told about a database that failed: the given text, then the cause.
QString WithCause(const QString& text, const DataError& error);
// Opens vendconn on a vendor's database; any earlier vendconn is closed first. Raises DataError,
// naming the database, when it cannot be opened.
void OpenVendorDb(Session& session, const QString& code, DbAccess access = DbAccess::ReadWrite);
// Closes vendconn; a file known whole when it was selected is remembered as whole.
void CloseVendorDb(Session& session);

// Tells the user that a window action failed on a database, with the cause; the program goes on.
void ReportDataError(const DataError& error);
// Runs one window action that reads or writes a database; a failure is reported as above and
// false comes back. Each write is one transaction, so a failed action has left nothing behind.
bool Guarded(const std::function<void()>& action);
