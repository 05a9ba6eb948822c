/*
 * Runs test work in a forked child process on POSIX, so the child can be killed with SIGKILL at an
 * exact counted point while the test reads back what it reported. Child counts points: step() adds
 * one and kills the process when the count reaches killAt, and onStatements makes each SQL
 * statement the connection starts a point. run() links parent and child with a pipe: say() writes
 * into it, and the parent reads until every write end is closed before it waits for the child and
 * classifies how it ended. mountFull is for the child: it gives it a private tmpfs filled to the
 * last byte.
 */
#include "childprocess.h"

#include "database.h"

#include <QDir>
#include <QFile>
#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif
#endif

namespace childprocess {

void Child::step() {
#ifdef Q_OS_UNIX
    // passed_ is already 1 at the first step, so killAt 0 never matches and 3 kills on the third
    // point.
    if (++passed_ == killAt_)
        ::raise(SIGKILL);
#endif
}

void Child::onStatements(Database& db) {
    // With SQLITE_TRACE_STMT the callback runs as each statement starts; `this` rides along as its
    // context, so the Child must outlive every statement the connection runs.
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* child, void*, void*) {
            static_cast<Child*>(child)->step();
            return 0;
        },
        this);
}

void Child::say(const QByteArray& text) {
#ifdef Q_OS_UNIX
    for (qsizetype done = 0; done < text.size();) {
        // write may take only part of the text; the loop resumes at `done`, and an error or a zero
        // write drops the rest.
        const ssize_t n = ::write(out_, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
#else
    Q_UNUSED(text);
#endif
}

bool available() {
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

Result run(int killAt, const std::function<void(Child&)>& work) {
    Result result;
#ifdef Q_OS_UNIX
    // The pipe is made before fork so both processes hold its two ends.
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    // The child closes its read end, and the parent closes its write end further down; otherwise
    // the parent's read would never see end of file.
    if (pid == 0) {
        ::close(fds[0]);
        Child child(killAt, fds[1]);
        int code = 0;
        try {
            work(child);
        } catch (...) {
            // A thrown exception ends the child with code 3, which the parent counts as Failed.
            code = 3;
        }
        // Nothing of the test's own may run here: no destructors, no handlers.
        ::_exit(code);
    }
    ::close(fds[1]);
    char buffer[4096];
    // Reads until end of file, which comes once the child has exited or been killed, or until a
    // read error.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // SIGKILL gives Killed and exit code 0 gives Finished; a failed pipe or fork, code 3 or any
    // other signal stays Failed.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        result.end = End::Killed;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        result.end = End::Finished;
#else
    Q_UNUSED(killAt);
    Q_UNUSED(work);
#endif
    return result;
}

bool mountFull(const QString& folder, int kilobytes, QString* why) {
#ifdef Q_OS_LINUX
    // Root may make a mount of its own; anyone else in a user namespace, where the system
    // allows them.
    const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    // A user namespace is needed before an unprivileged process may unshare its mounts.
    if (::unshare(flags) != 0) {
        *why = QStringLiteral("no mount namespace: %1").arg(qt_error_string(errno));
        return false;
    }
    // Making "/" recursively private first keeps the tmpfs from spreading to the parent's mounts;
    // kilobytes 64 becomes "size=64k".
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                QStringLiteral("size=%1k").arg(kilobytes).toLatin1().constData()) != 0) {
        *why = QStringLiteral("no tmpfs: %1").arg(qt_error_string(errno));
        return false;
    }
    // Unbuffered, so each write reaches the file system and its failure shows at once.
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *why = filler.errorString();
        return false;
    }
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks until one no longer fits, then single bytes to take whatever is left
    // below a block.
    while (filler.write(block) > 0) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) > 0) {
    }
    return true;
#else
    Q_UNUSED(folder);
    Q_UNUSED(kilobytes);
    *why = QStringLiteral("only Linux makes a file system for one process");
    return false;
#endif
}

} // namespace childprocess
