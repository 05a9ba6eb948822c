// The one place that asks the operating system about another process.
#include "lockfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>

QString LockFile::processName(qint64 pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return {};
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    const bool ok = QueryFullProcessImageNameW(h, 0, image, &size);
    CloseHandle(h);
    return ok ? QFileInfo(QString::fromWCharArray(image, int(size))).completeBaseName() : QString();
}

bool LockFile::processRuns(qint64 pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}
#else
#include <cerrno>
#include <csignal>

QString LockFile::processName(qint64 pid) {
    // Linux names every process here; elsewhere the name stays unknown and only the id counts.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll().trimmed());
}

bool LockFile::processRuns(qint64 pid) {
    if (pid <= 0)
        return false;
    // Signal 0 checks for existence only; EPERM means it runs under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
#endif
