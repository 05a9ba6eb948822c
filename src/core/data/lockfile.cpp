/*
 * Reads and writes the in-use marker, a file of three lines: the holder's process id, its host
 * name and its process name. inspect parses a marker and decides between Absent, Live and Stale,
 * choosing Live whenever it cannot show the holder gone. acquire creates the marker only when no
 * file is there and keeps its path, so that release and the destructor remove it.
 */
#include "lockfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

LockFile::State LockFile::inspect(const QString& path, Owner* owner) {
    QFile f(path);
    if (!f.exists())
        return State::Absent;
    if (!f.open(QIODevice::ReadOnly))
        return State::Live;
    // A missing line leaves its field empty; a first line that is not a positive number makes the
    // marker Live.
    const QList<QByteArray> lines = f.readAll().split('\n');
    Owner o;
    bool ok = false;
    if (!lines.isEmpty())
        o.pid = lines[0].trimmed().toLongLong(&ok);
    if (lines.size() > 1)
        o.host = QString::fromUtf8(lines[1].trimmed());
    if (lines.size() > 2)
        o.program = QString::fromUtf8(lines[2].trimmed());
    // The owner is filled in before the verdict, so a caller can name the holder of a Live marker
    // too.
    if (owner)
        *owner = o;
    if (!ok || o.pid <= 0)
        return State::Live;
    if (o.host != thisHost())
        return State::Live;
    if (o.pid == thisProcess())
        return State::Live;
    if (!processRuns(o.pid))
        return State::Stale;
    const QString running = processName(o.pid);
    // When the running process's name cannot be read, the marker counts as Live.
    return running.isEmpty() || mayOwn(running, o.program) ? State::Live : State::Stale;
}

bool LockFile::mayOwn(const QString& running, const QString& named) {
    if (!named.isEmpty())
        return running == named;
    return running.compare(QLatin1String("quorvex"), Qt::CaseInsensitive) == 0 ||
           running.compare(QLatin1String("calvix"), Qt::CaseInsensitive) == 0;
}

bool LockFile::acquire(const QString& path) {
    // Any marker this object already held is removed first, even if the new one then cannot be
    // made.
    release();
    QFile f(path);
    // NewOnly makes the open fail when the file exists, so when two programs start together only
    // one gets the marker.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = f.write(QByteArray::number(thisProcess()) + '\n' + thisHost().toUtf8() +
                                 '\n' + processName(thisProcess()).toUtf8() + '\n') > 0 &&
                         f.flush();
    f.close();
    // A marker that could not be written (a full disk) would read as someone else's for ever.
    if (!written || f.error() != QFileDevice::NoError) {
        QFile::remove(path);
        return false;
    }
    path_ = path;
    return true;
}

void LockFile::release() {
    if (path_.isEmpty())
        return;
    QFile::remove(path_);
    path_.clear();
}

QString LockFile::thisHost() {
    return QSysInfo::machineHostName();
}

qint64 LockFile::thisProcess() {
    return QCoreApplication::applicationPid();
}
