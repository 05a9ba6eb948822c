/*
 * Copies both programs into one temporary folder and checks that they exclude each other. It
 * creates a system database with one vendor, then starts one program and waits until the lock file
 * quorvex.ldb holds that program's process id. It then starts the other, which must exit with code
 * 1 and an "in use" error while the lock still names the first. It kills the first, then repeats
 * the check with the roles swapped.
 */
#include "Databasemod.h"
#include "testrunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The two real programs side by side in one folder: whichever holds the system database first,
// the other ends at once, without a window.
class CalvixProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Both programs get the same HOME and config folder. A failed start fails the calling test
    // through QVERIFY.
    void start(QProcess& p, const QString& program) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", dir_.path());
        env.insert("XDG_CONFIG_HOME", path(".config"));
        p.setProcessEnvironment(env);
        p.start(path(program), {});
        QVERIFY(p.waitForStarted());
    }

    // The lock file's first line, trimmed, should hold the owning process id. It is empty when the
    // file is missing.
    QByteArray lockOwner() const {
        QFile f(path("quorvex.ldb"));
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
    }

    void refusedWhileOtherRuns(const QString& second, const QProcess& first) {
        QProcess p;
        start(p, second);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("is in use by process"));
        // The refused program must not have taken over the lock.
        QCOMPARE(lockOwner(), QByteArray::number(first.processId()));
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::copy(QStringLiteral(QUORVEX_BINARY), path("quorvex")));
        QVERIFY(QFile::copy(QStringLiteral(CALVIX_BINARY), path("calvix")));
    }

    void eachProgramEndsWhileTheOtherRuns() {
        // A vendor to browse, so the browser has a window to stay open with.
        files::CreateSystemDb(dir_.path());
        {
            // The block ends this connection before either program starts.
            Database sys;
            files::openSystemDb(sys, dir_.path());
            sys.exec("INSERT INTO vendors (vendor, code, status) VALUES ('Acme', 'ABC', 'A')");
        }
        QProcess quorvex;
        start(quorvex, "quorvex");
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), QByteArray::number(quorvex.processId()), 20000);
        refusedWhileOtherRuns("calvix", quorvex);
        // The killed program never removes its lock itself. The next start below then takes the
        // lock anyway.
        quorvex.kill();
        QVERIFY(quorvex.waitForFinished(10000));

        QProcess calvix;
        start(calvix, "calvix");
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), QByteArray::number(calvix.processId()), 20000);
        // Waits a moment and checks the browser is still running after taking the lock, so the
        // refusal that follows is tested against a live process.
        QTest::qWait(1500);
        QCOMPARE(calvix.state(), QProcess::Running);
        refusedWhileOtherRuns("quorvex", calvix);
        calvix.kill();
        QVERIFY(calvix.waitForFinished(10000));
    }
};

QUORVEX_TEST(CalvixProcessTest)
#include "tst_calvixprocess.moc"
