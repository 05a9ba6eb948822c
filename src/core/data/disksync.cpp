// The one place that asks the operating system to put what was written on the disk.
#include "dataerror.h"
#include "wholefile.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>

namespace wholefile {

QString syncFile(int handle) {
    if (_commit(handle) == 0)
        return {};
    return QStringLiteral("the file could not be put on the disk");
}

// NTFS keeps a folder's names in its own journal.
void syncFolder(const QString&) {}

} // namespace wholefile
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace wholefile {

QString syncFile(int handle) {
    if (::fsync(handle) == 0)
        return {};
    // Space is taken only now on some file systems, so a full disk may first show here.
    if (errno == ENOSPC || errno == EDQUOT)
        return DataError::reasonText(DataError::Cause::DiskFull);
    return qt_error_string(errno);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    // A folder that cannot be synced keeps its names all the same unless the power fails.
    ::fsync(fd);
    ::close(fd);
}

} // namespace wholefile
#endif
