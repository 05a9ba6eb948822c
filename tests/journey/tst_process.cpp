/*
 * Starts the real program three times from a temporary home to check its single-instance lock. A
 * second start while the first runs ends with exit code 1 and leaves the lock with the first. A
 * start after the first is killed takes the lock over. The owner is read from the first line of
 * the lock file.
 */
#include "Databasemod.h"
#include "testrunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The real program, started as a user would, beside its own copy of the databases.
class ProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString binary() const { return QDir(dir_.path()).filePath("quorvex"); }

    void start(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", dir_.path());
        env.insert("XDG_CONFIG_HOME", QDir(dir_.path()).filePath(".config"));
        p.setProcessEnvironment(env);
        p.start(binary(), {});
        QVERIFY(p.waitForStarted());
    }

    // Returns an empty array while the lock file does not exist yet, so the polling comparisons
    // keep waiting.
    QByteArray lockOwner() const {
        QFile f(QDir(dir_.path()).filePath("quorvex.ldb"));
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(QFile::copy(QStringLiteral(QUORVEX_BINARY), binary())); }

    void secondStartEndsWhileTheFirstRuns() {
        QProcess first;
        start(first);
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), QByteArray::number(first.processId()), 20000);
        // The database must exist too, so the first start has finished setting up before the
        // second begins.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dir_.path()).filePath("quorvex.mdb")), 20000);

        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("is in use by process"));
        // The refused start must leave the lock naming the first process.
        QCOMPARE(lockOwner(), QByteArray::number(first.processId()));

        // A crash leaves its lock behind; the next start clears it and runs.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QProcess third;
        start(third);
        // The leftover lock now names the third process, which is still running.
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), QByteArray::number(third.processId()), 20000);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        QVERIFY(third.waitForFinished(10000));
    }
};

QUORVEX_TEST(ProcessTest)
#include "tst_process.moc"
