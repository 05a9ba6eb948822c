#pragma once

#include <QByteArray>
#include <QString>

// How the encrypted files are keyed: the key derived from a password and a file's salt, and the
// size of their pages.
namespace cipherkeys {

// Files made now have pages of 4 KB, which the engine decrypts in a quarter of the steps that
// the 1 KB pages of older files take; compaction gives an older file the new size. The sqlcipher
// client opens a file with 4 KB pages once told "PRAGMA cipher_page_size = 4096" after its key.
inline constexpr int PageSize = 4096;
inline constexpr int OldPageSize = 1024;

// What the engine is keyed with for the file at path: when the file holds its salt, the key
// derived from the password and that salt, written as the engine's raw key (x'...'); otherwise
// the password, from which the engine derives a key with a salt of its own.
//
// Deriving takes tens of thousands of rounds of hashing, the larger part of opening a file;
// each key is derived once while the program runs, so opening the same file again (a report
// beside the open vendor, a page size tried after another) costs nothing of it.
QByteArray keyFor(const QString& path, const QString& password);

// Forgets every key derived, as a program starting afresh knows none.
void forget();

} // namespace cipherkeys
