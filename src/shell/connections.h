#pragma once

#include <QString>

class Session;

// Opens sysconn and takes the in-use marker. When the database cannot be opened the user is
// told, every window is unloaded and false comes back.
bool OpenSystemDb(Session& session);
// Opens vendconn on a vendor file (code + "vendor.mdb"); any earlier vendconn is closed first.
// Raises DataError, naming the file, when it cannot be opened.
void OpenVendorDb(Session& session, const QString& fileName);
