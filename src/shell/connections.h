#pragma once

#include <QString>

class Session;

// The order browser opens every file for reading only, so nothing it does can change one.
enum class DbAccess { ReadWrite, ReadOnly };

// Opens sysconn and takes the in-use marker. When the database cannot be opened the user is
// told, every window is unloaded and false comes back.
bool OpenSystemDb(Session& session, DbAccess access = DbAccess::ReadWrite);
// Opens vendconn on a vendor file (code + "vendor.mdb"); any earlier vendconn is closed first.
// Raises DataError, naming the file, when it cannot be opened.
void OpenVendorDb(Session& session, const QString& fileName, DbAccess access = DbAccess::ReadWrite);
