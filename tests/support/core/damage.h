#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Database files as they are found after crashes, full disks and careless hands.
namespace damage {

// The ways a file can be found: "zero bytes", "truncated" (its second half gone), "damaged page"
// (two pages after the third overwritten, as a failing disk leaves them), "plain SQLite" (a
// database without encryption), "no tables" (keyed with password but holding none of the
// program's tables) and "missing".
QStringList kinds();
// Leaves the closed database file at path damaged in the given way.
void apply(const QString& path, const QString& how, const QString& password);
// The file's bytes; empty when there is no file.
QByteArray bytes(const QString& path);

} // namespace damage
