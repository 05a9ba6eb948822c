#pragma once

#include <QString>

struct CompactOutcome {
    bool completed = false;
    QString detail; // why it failed, for the log; empty on success
};

// Writes a compacted copy of the closed database to the scratch file (same password) and moves it
// over the database in one rename. The database is never removed before the copy is in place, and
// a failure leaves it exactly as it was. A scratch file left from an earlier run is removed first.
CompactOutcome compactDatabase(const QString& dbPath, const QString& password,
                               const QString& scratchPath);
