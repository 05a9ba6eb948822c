#include "wholefile.h"

#include "dataerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Why a write did not go through: a full disk by what it has room for, which every system can
// tell, whatever error number it gave; otherwise the system's own words.
QString causeOf(const QFile& file, qint64 stillToWrite) {
    const QStorageInfo disk(QFileInfo(file.fileName()).absolutePath());
    if (file.error() == QFileDevice::ResourceError ||
        (disk.isValid() && disk.bytesAvailable() < stillToWrite))
        return DataError::reasonText(DataError::Cause::DiskFull);
    const QString text = file.errorString();
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        return QStringLiteral("the file could not be written whole");
    return text;
}

} // namespace

namespace wholefile {

QString writeNew(const QString& path, const QByteArray& contents,
                 const std::function<void()>& created) {
    QFile file(path);
    // Unbuffered: each write reaches the system now and its failure is seen now, not in a
    // buffer's flush that nothing checks.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QFileInfo::exists(path) ? QStringLiteral("a file of that name is already there")
                                       : causeOf(file, contents.size());
    auto fail = [&](const QString& why) {
        file.close();
        QFile::remove(path);
        return why;
    };
    if (created)
        created();
    qint64 written = 0;
    // A short write is no failure yet: the rest is written again, and the failure that stopped
    // it, if any, shows then with its cause.
    while (written < contents.size()) {
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0)
            return fail(causeOf(file, contents.size() - written));
        written += n;
    }
    if (!file.flush())
        return fail(causeOf(file, 0));
    if (const QString why = syncFile(file.handle()); !why.isEmpty())
        return fail(why);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(causeOf(file, 0));
    if (QFileInfo(path).size() != contents.size())
        return fail(QStringLiteral("the file on the disk is not the size that was written"));
    return {};
}

QString rename(const QString& from, const QString& to) {
    if (QFileInfo::exists(to))
        return QStringLiteral("a file of that name is already there");
    QFile file(from);
    if (!file.rename(to))
        return QFileInfo::exists(to) ? QStringLiteral("a file of that name is already there")
                                     : causeOf(file, 0);
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}

} // namespace wholefile
