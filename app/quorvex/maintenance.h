#pragma once

class Session;

// The two menu entries, on the system database and on the selected vendor's: files are
// compacted (the connection closed and opened again whatever happened), a server runs its own
// vacuum and analyse; the user is told how it went.
void CompactSystem(Session& session);
void CompactVendor(Session& session);
