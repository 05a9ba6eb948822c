#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Files written whole or not at all, for files the user relies on (the export sent to a vendor):
// a failure anywhere is noticed, the part written goes, and the cause is named.
namespace wholefile {

// Makes a new file at `path` (never over one that is there) holding `contents`, and sees it on
// the disk: every write and the flush are checked, the file is synced and its size compared with
// what was written. Returns an empty text when it is there whole; otherwise the file is removed
// and the text says why, in the user's words ("the disk is full"). `created` runs once the file
// exists, before anything is written to it.
QString writeNew(const QString& path, const QByteArray& contents,
                 const std::function<void()>& created = {});

// Gives a file a new name in the same folder, never over a file that is there, and syncs the
// folder so the new name survives a power cut. Returns why it failed, or an empty text.
QString rename(const QString& from, const QString& to);

// Syncs what a file holds to the disk (the one place that asks the system to); the cause when it
// could not be.
QString syncFile(int handle);
// Syncs a folder's entries, so names just made or changed in it are on the disk; systems that
// keep names safe on their own need nothing.
void syncFolder(const QString& folder);

} // namespace wholefile
