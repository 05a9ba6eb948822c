// The one place that asks the operating system about another process.
#include "lockfile.h"

#ifdef _WIN32
#include <windows.h>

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

bool LockFile::processRuns(qint64 pid) {
    if (pid <= 0)
        return false;
    // Signal 0 checks for existence only; EPERM means it runs under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
#endif
