/*
 * Reads what the file system reports about a file and turns it into one line of text and back. On
 * Unix, stat gives the size, nanosecond times, device and inode. Elsewhere QFileInfo gives
 * millisecond times scaled to nanoseconds and leaves device and inode at zero. A path that is
 * missing or not a regular file keeps size -1.
 */
#include "filestamp.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds are folded into one count: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

QString FileStamp::toText() const {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(size)
        .arg(modifiedNs)
        .arg(changedNs)
        .arg(device)
        .arg(inode);
}

FileStamp FileStamp::fromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    FileStamp stamp;
    if (parts.size() != 5)
        return stamp;
    // All five fields must parse. A single bad number yields the no-file stamp, never a
    // half-filled one.
    bool ok[5] = {};
    const FileStamp read{parts[0].toLongLong(&ok[0]), parts[1].toLongLong(&ok[1]),
                         parts[2].toLongLong(&ok[2]), parts[3].toULongLong(&ok[3]),
                         parts[4].toULongLong(&ok[4])};
    for (bool b : ok)
        if (!b)
            return stamp;
    return read;
}
