#pragma once

#include <QString>

// The "in use" marker beside the system database: it names the process that has the database
// open and the host it runs on, so a marker left by a crash can be told from a live one.
class LockFile {
public:
    enum class State { Absent, Live, Stale };

    struct Owner {
        qint64 pid = 0;
        QString host;
        QString program; // the owner's process name; empty in markers that name none
    };

    // A marker whose process still runs on this host, or that comes from another host (which we
    // cannot check), is Live. Unreadable markers count as Live too: better to refuse a start than
    // to let two programs write one file. A process id that now belongs to another program (ids
    // are reused after a crash and a reboot) leaves the marker Stale.
    static State inspect(const QString& path, Owner* owner = nullptr);

    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Writes the marker for this process; false when another process got there first.
    bool acquire(const QString& path);
    void release();
    bool held() const { return !path_.isEmpty(); }

    static QString thisHost();
    static qint64 thisProcess();
    static bool processRuns(qint64 pid);
    // The name the operating system gives a running process ("quorvex"), or empty when it cannot
    // tell.
    static QString processName(qint64 pid);
    // Whether a process of this name may hold the marker: the one named in it, or, for a marker
    // that names none, one of the two programs of the family.
    static bool mayOwn(const QString& running, const QString& named);

private:
    QString path_;
};
