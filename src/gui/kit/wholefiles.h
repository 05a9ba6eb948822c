#pragma once

#include <QString>

// A vendor file is read through before a selection writes to it, which at a million items
// costs more than the rest of the selection. A file this program closed whole is remembered by
// its stamp, so it is read through again only once something else has written to it, another
// file has taken its place, or the program ended without closing it (its log is left behind).

// Whether the file is as this program left it, whole.
bool KnownWhole(const QString& path);
// After the file was closed whole: remembered unless a log of changes is still beside it.
void RememberWhole(const QString& path);
// After something found the file could not be read whole (a compaction that failed).
void ForgetWhole(const QString& path);
