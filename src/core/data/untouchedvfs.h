#pragma once

// The name of a file system layer for reading a database in WAL mode whose log a program that
// ended without closing it left behind, without changing anything in its folder: the log is
// opened read-only, no shared-memory index is made beside it (the connection keeps its index in
// memory, in exclusive locking mode), no lock is taken and nothing is written or removed. Only
// for a folder no other program is writing to. Registered on first use.
const char* untouchedVfsName();
