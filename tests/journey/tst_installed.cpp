/*
 * Copies both built programs and the shipped report templates into a temporary tree laid out as an
 * install. It then starts each program with HOME inside that tree and checks where each one
 * writes. initTestCase builds the tree once and both tests share it. The test that expects no data
 * folder is declared first, so it runs before the other test creates that folder.
 */
#include "testrunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Both programs laid out as the package installs them (bin/, share/quorvex/templates/) and
// started by a user with a new home: their data goes to the user's folder, never beside them,
// even though this test, like root under /usr/bin, may write there.
class InstalledTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    // Every path the test uses is built here, relative to the temporary root.
    QString at(const QString& relative) const { return QDir(root_.path()).filePath(relative); }
    QString dataFolder() const { return at("home/.local/share/quorvex"); }

    // The offscreen platform lets the programs start without a display. XDG_DATA_HOME is removed
    // so the data location falls back to HOME/.local/share, which is the folder dataFolder names.
    void start(QProcess& p, const QString& program) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", at("home"));
        env.remove("XDG_DATA_HOME");
        env.insert("XDG_CONFIG_HOME", at("home/.config"));
        p.setProcessEnvironment(env);
        p.start(at("usr/bin/" + program), {});
        QVERIFY(p.waitForStarted());
    }

    // Hidden files are listed too, sorted by name, so a stray dot-file written beside the programs
    // would show up in the comparisons.
    static QStringList entries(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(at("usr/bin")) && QDir().mkpath(at("usr/share/quorvex/templates")) &&
                QDir().mkpath(at("home")));
        QVERIFY(QFile::copy(QStringLiteral(QUORVEX_BINARY), at("usr/bin/quorvex")));
        QVERIFY(QFile::copy(QStringLiteral(CALVIX_BINARY), at("usr/bin/calvix")));
        const QDir shipped(QStringLiteral(QUORVEX_TEMPLATES));
        for (const QString& name : shipped.entryList({"*.rpt"}, QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), at("usr/share/quorvex/templates/" + name)));
    }

    void calvixLooksInTheUsersFolderAndMakesNothing() {
        QProcess calvix;
        start(calvix, "calvix");
        QVERIFY(calvix.waitForFinished(20000));
        // Exit code 1, with a message naming the database path under the user's folder, shows
        // where it looked. The folder must still not exist afterwards.
        QCOMPARE(calvix.exitCode(), 1);
        QVERIFY(calvix.readAllStandardError().contains(
            "there is no system database " +
            QDir::toNativeSeparators(QDir(dataFolder()).filePath("quorvex.mdb")).toUtf8()));
        QVERIFY(!QFileInfo::exists(dataFolder()));
    }

    void quorvexKeepsItsDataInTheUsersFolder() {
        QProcess quorvex;
        start(quorvex, "quorvex");
        const QDir data(dataFolder());
        // The database and its lock file both appear once the program has set up. The check polls
        // for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(data.exists("quorvex.mdb") && data.exists("quorvex.ldb"), 20000);
        QCOMPARE(quorvex.state(), QProcess::Running);
        const QStringList shipped = entries(at("usr/share/quorvex/templates"));
        QVERIFY(!shipped.isEmpty());
        // Each shipped template must have been copied byte for byte into the data folder.
        for (const QString& name : shipped) {
            QFile original(at("usr/share/quorvex/templates/" + name));
            QFile copy(data.filePath(name));
            QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
        }
        // The program is killed, not closed. The checks that follow only look at the install
        // folders.
        quorvex.kill();
        QVERIFY(quorvex.waitForFinished(10000));
        // Nothing was written where the programs lie.
        QCOMPARE(entries(at("usr/bin")), QStringList({"calvix", "quorvex"}));
        QCOMPARE(entries(at("usr/share/quorvex/templates")), shipped);
    }
};

QUORVEX_TEST(InstalledTest)
#include "tst_installed.moc"
