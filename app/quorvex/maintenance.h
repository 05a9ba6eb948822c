#pragma once

#include <QString>

class Session;

// Compacts a closed database file and tells the user how it went. True when it completed.
bool CompactDb(Session& session, const QString& dbPath, const QString& password);
// The two menu entries: close the connection, compact, open it again whatever happened.
void CompactSystem(Session& session);
void CompactVendor(Session& session);
