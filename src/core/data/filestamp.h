#pragma once

#include <QString>

// What the file system says of a file: its size, when its contents and its entry last changed,
// and which file it is. Anything that writes to the file, replaces it or copies another over it
// changes one of these; the change time cannot be set back by hand.
struct FileStamp {
    qint64 size = -1; // -1: no such file
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static FileStamp of(const QString& path);
    bool exists() const { return size >= 0; }
    // A line of text, and back; a text that is not one gives a stamp of no file.
    QString toText() const;
    static FileStamp fromText(const QString& text);
    bool operator==(const FileStamp&) const = default;
};
