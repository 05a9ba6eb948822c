/*
 * Implements a lock file that holds the owner's process id and host name on two lines. acquire
 * creates the file only when none exists, and release deletes only a file this object created.
 */
#include "lockfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

LockFile::State LockFile::inspect(const QString& path, Owner* owner) {
    QFile f(path);
    if (!f.exists())
        return State::Absent;
    // A lock that cannot be read counts as held.
    if (!f.open(QIODevice::ReadOnly))
        return State::Live;
    const QList<QByteArray> lines = f.readAll().split('\n');
    Owner o;
    bool ok = false;
    if (!lines.isEmpty())
        o.pid = lines[0].trimmed().toLongLong(&ok);
    if (lines.size() > 1)
        o.host = QString::fromUtf8(lines[1].trimmed());
    if (owner)
        *owner = o;
    if (!ok || o.pid <= 0)
        return State::Live;
    // A process on another host cannot be checked from here, so its lock counts as held.
    if (o.host != thisHost())
        return State::Live;
    if (o.pid == thisProcess())
        return State::Live;
    return processRuns(o.pid) ? State::Live : State::Stale;
}

bool LockFile::acquire(const QString& path) {
    release();
    QFile f(path);
    // NewOnly fails when the file already exists, so of two processes racing, only one acquires
    // the lock.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.write(QByteArray::number(thisProcess()) + '\n' + thisHost().toUtf8() + '\n');
    f.close();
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
