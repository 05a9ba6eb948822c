/*
 * Starts one private PostgreSQL server per test process and hands out fresh databases on it. The
 * constructor finds initdb and makes a short folder under /tmp; start() initialises the cluster,
 * writes its client authentication rules, launches the server under a detached watchdog script,
 * waits for it to answer and creates the password role. The server listens only on a Unix socket
 * in that folder, which connection() names as the host. When the tests run as root, every command
 * goes through runuser as an unprivileged user. stop() asks the server to shut down and waits for
 * the watchdog to remove the folder.
 */
#include "testcluster.h"

#include "server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <libpq-fe.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {
// The watchdog script repeats 5432 literally, so both must change together.
constexpr const char* Port = "5432";

// The server runs its watchdog beside it: once the test program is gone, however it went, the
// server is stopped and its folder removed.
constexpr const char* Watchdog = R"(
"$0/postgres" -D "$1/data" -k "$1" -p 5432 -c listen_addresses= -c fsync=off \
  -c synchronous_commit=off -c full_page_writes=off -c max_connections=60 \
  -c shared_buffers=32MB >"$1/server.log" 2>&1 &
pg=$!
while [ -d "/proc/$2" ] && kill -0 $pg 2>/dev/null; do sleep 0.3; done
kill -INT $pg 2>/dev/null
wait $pg
rm -rf "$1"
)";
} // namespace

TestCluster& TestCluster::shared() {
    // Built on first use and destroyed at exit, which runs stop(); if the constructor throws, the
    // next call tries again.
    static TestCluster cluster;
    return cluster;
}

TestCluster::TestCluster() {
    bin_ = qEnvironmentVariable("QUORVEX_PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin"));
    if (!QFile::exists(QDir(bin_).filePath("initdb")))
        throw std::runtime_error(
            qPrintable(QStringLiteral("No initdb in %1: install postgresql-15 (or set "
                                      "QUORVEX_PG_BIN)")
                           .arg(bin_)));
    // A short path: the socket's full name must fit in about a hundred characters.
    QTemporaryDir tmp(QStringLiteral("/tmp/qvpg-XXXXXX"));
    // The folder must outlive this object; the watchdog removes it.
    tmp.setAutoRemove(false);
    if (!tmp.isValid())
        throw std::runtime_error("No temporary folder for the test cluster");
    dir_ = tmp.path();
    start();
}

TestCluster::~TestCluster() {
    stop();
}

QString TestCluster::run(const QStringList& command, bool* ok) const {
    QStringList args = command;
    QString program = args.takeFirst();
    if (!osUser_.isEmpty()) {
        // As root the command becomes "runuser -u <user> -- program args".
        args = QStringList{QStringLiteral("-u"), osUser_, QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(dir_);
    p.start(program, args);
    // Output and errors come back merged; a command still running after 120 s counts as failed.
    const bool finished = p.waitForFinished(120000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAll());
}

void TestCluster::start() {
    // initdb refuses to run as root: the server then runs as the system's postgres user.
    if (geteuid() == 0) {
        // The first of these users that exists takes over the folder, which initdb must be able to
        // write to.
        for (const char* name : {"postgres", "nobody"}) {
            if (const passwd* pw = getpwnam(name)) {
                osUser_ = QString::fromLatin1(name);
                if (chown(QFile::encodeName(dir_).constData(), pw->pw_uid, pw->pw_gid) != 0)
                    throw std::runtime_error("The test cluster's folder cannot be handed over");
                break;
            }
        }
        if (osUser_.isEmpty())
            throw std::runtime_error("No unprivileged user to run the test cluster as");
    }
    bool ok = false;
    // Trust authentication and -N (no sync to disk) keep setup quick.
    const QString out =
        run({QDir(bin_).filePath("initdb"), QStringLiteral("-D"), QDir(dir_).filePath("data"),
             QStringLiteral("-U"), QString::fromLatin1(Superuser), QStringLiteral("-A"),
             QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
             QStringLiteral("--locale=C"), QStringLiteral("-N")},
            &ok);
    if (!ok)
        throw std::runtime_error(qPrintable(QStringLiteral("initdb failed: %1").arg(out)));
    // One role must give its password; every other connection through the socket is trusted.
    QFile hba(QDir(dir_).filePath("data/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("The test cluster's pg_hba.conf cannot be written");
    // The first matching line wins, so PasswordRole must give its password while every other role
    // is let in.
    hba.write(QStringLiteral("local all %1 scram-sha-256\nlocal all all trust\n")
                  .arg(QString::fromLatin1(PasswordRole))
                  .toUtf8());
    hba.close();

    QStringList args{QStringLiteral("-c"), QString::fromLatin1(Watchdog), bin_, dir_,
                     QString::number(QCoreApplication::applicationPid())};
    QString program = QStringLiteral("sh");
    if (!osUser_.isEmpty()) {
        args = QStringList{QStringLiteral("-u"), osUser_, QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    // Detached, so the server and its watchdog outlive this call.
    if (!QProcess::startDetached(program, args, dir_))
        throw std::runtime_error("The test cluster's server cannot be started");

    const QByteArray ping = connection(QStringLiteral("postgres")).toUtf8();
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms; after 30 s the server log goes into the exception.
    while (PQping(ping.constData()) != PQPING_OK) {
        if (waited.elapsed() > 30000) {
            QFile log(QDir(dir_).filePath("server.log"));
            log.open(QIODevice::ReadOnly);
            throw std::runtime_error(qPrintable(QStringLiteral("The test cluster did not start: %1")
                                                    .arg(QString::fromUtf8(log.readAll()))));
        }
        QThread::msleep(50);
    }
    // The password role is made by the superuser through psql.
    psql(QStringLiteral("postgres"), QString::fromLatin1(Superuser),
         QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2';\n")
             .arg(QString::fromLatin1(PasswordRole), QString::fromLatin1(Password)),
         &ok);
    if (!ok)
        throw std::runtime_error("The test cluster's roles cannot be made");
}

void TestCluster::stop() {
    QFile pidFile(QDir(dir_).filePath("data/postmaster.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        // The first line of postmaster.pid is the server's pid; SIGINT asks it for a fast
        // shutdown.
        const pid_t pid = pid_t(pidFile.readLine().trimmed().toLongLong());
        pidFile.close();
        if (pid > 0)
            ::kill(pid, SIGINT);
    }
    // The watchdog removes the folder once the server has gone.
    QElapsedTimer waited;
    waited.start();
    // Waits at most 20 s without failing; with no pid file it only waits.
    while (QFileInfo::exists(dir_) && waited.elapsed() < 20000)
        QThread::msleep(50);
}

QString TestCluster::connection(const QString& database, const QString& user) const {
    // A folder as host makes libpq connect through the socket in it.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(dir_, QLatin1String(Port), database, user);
}

QString TestCluster::freshDatabase() {
    // pid 4242 on its third call gives "t4242_3", unique within the cluster.
    const QString name =
        QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made_);
    Database admin;
    server::open(admin, connection(QStringLiteral("postgres")), QString(), false);
    // A name of our own making; the server takes no parameter here.
    admin.execScript(QStringLiteral("CREATE DATABASE %1").arg(name));
    return name;
}

QString TestCluster::psql(const QString& database, const QString& user, const QString& script,
                          bool* ok) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips the user's psqlrc and ON_ERROR_STOP makes the first error end psql with a nonzero
    // exit; the script arrives on its standard input.
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
             connection(database, user)});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(60000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAll());
}
