/*
 * Tests where files:: puts the program's data folder and how it copies shipped report templates
 * into that folder. Each test works in a temporary folder that init empties and recreates. Inside
 * it the tests build program, shipped and data folders, and they point XDG_DATA_HOME or HOME into
 * it through an EnvGuard, which puts the variable back when the test ends. The data folder is the
 * program's own folder, except when a share/quorvex/templates folder lies beside it or it can't be
 * written. copyShippedTemplates sorts the .rpt files into copied, kept and failed lists. A later
 * run replaces a copy left as shipped, restores one the user removed, and keeps one the user
 * changed or that was there first.
 */
#include "Databasemod.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folder first. A failed open ends only this helper, but it still marks the
// test failed.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    // A missing file reads as "<missing>", so a failed compare shows that the file is absent
    // rather than empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Restores an environment variable the test changes.
class EnvGuard {
public:
    // had_ records whether the variable was set, so the destructor can either restore the old
    // value, even an empty one, or unset it.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_)
            value_ = qgetenv(name);
    }
    ~EnvGuard() {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString at(const QString& relative) const { return QDir(tmp_.path()).filePath(relative); }

private slots:
    // Qt runs init before every test function and every data row, so each starts in an empty
    // folder.
    void init() { QVERIFY(QDir(tmp_.path()).removeRecursively() && QDir().mkpath(tmp_.path())); }

    void dataFolderFollowsWhereTheProgramLies_data() {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a build folder") << "build/app" << false << "build/app";
        QTest::newRow("a folder the user copied it into")
            << "My Programs/quorvex" << false << "My Programs/quorvex";
        // Even where the user may write, as root may in /usr/bin.
        QTest::newRow("installed") << "usr/bin" << true << "xdg/quorvex";
        QTest::newRow("installed elsewhere") << "opt/q/bin" << true << "xdg/quorvex";
    }
    void dataFolderFollowsWhereTheProgramLies() {
        QFETCH(QString, programDir);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        EnvGuard xdg("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", at("xdg").toUtf8());
        QVERIFY(QDir().mkpath(at(programDir)));
        // A share/quorvex/templates folder beside the program's folder is what marks the program
        // as installed.
        if (installed)
            QVERIFY(QDir().mkpath(at(programDir + "/../share/quorvex/templates")));
        QCOMPARE(files::dataFolder(at(programDir)), at(expected));
        // When installed, the templates folder is the cleaned path with "/.." resolved; otherwise
        // it is the program's own folder.
        QCOMPARE(files::shippedTemplatesFolder(at(programDir)),
                 installed ? QDir::cleanPath(at(programDir + "/../share/quorvex/templates"))
                           : at(programDir));
        // Asking leaves nothing behind in the program's folder.
        QCOMPARE(
            QDir(at(programDir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void withoutXdgDataHomeTheFolderIsUnderHome() {
        EnvGuard xdg("XDG_DATA_HOME");
        EnvGuard home("HOME");
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", at("home").toUtf8());
        QVERIFY(QDir().mkpath(at("home")));
        QVERIFY(QDir().mkpath(at("usr/share/quorvex/templates")) && QDir().mkpath(at("usr/bin")));
        // With XDG_DATA_HOME unset, the folder falls back to .local/share/quorvex under HOME.
        QCOMPARE(files::dataFolder(at("usr/bin")), at("home/.local/share/quorvex"));
    }

    void aFolderThatCannotBeWrittenIsNotTheDataFolder() {
        EnvGuard xdg("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", at("xdg").toUtf8());
        const QString locked = at("locked");
        QVERIFY(QDir().mkpath(locked));
        // Write permission is removed, then a probe file checks whether this user, root for
        // example, can write anyway. The data folder is checked only when the probe fails.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(QDir(locked).filePath("probe"));
        const bool writesAnyway = probe.open(QIODevice::WriteOnly);
        probe.remove();
        if (!writesAnyway)
            QCOMPARE(files::dataFolder(locked), at("xdg/quorvex"));
        // Write permission comes back before any skip, so the next init can remove the folder.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (writesAnyway)
            QSKIP("this user writes even where the folder forbids it");
    }

    void firstStartCopiesEveryTemplate() {
        write(at("shipped/ordform.rpt"), "order form");
        write(at("shipped/prtord.rpt"), "reprint");
        write(at("shipped/readme.txt"), "not a template");
        QVERIFY(QDir().mkpath(at("data")));
        const files::TemplateCopies done = files::copyShippedTemplates(at("shipped"), at("data"));
        // Only .rpt files are copied, and the lists name them in sorted order.
        QCOMPARE(done.copied, QStringList({"ordform.rpt", "prtord.rpt"}));
        QCOMPARE(done.kept, QStringList());
        QCOMPARE(done.failed, QStringList());
        QCOMPARE(read(at("data/ordform.rpt")), QByteArray("order form"));
        QCOMPARE(read(at("data/prtord.rpt")), QByteArray("reprint"));
        QVERIFY(!QFile::exists(at("data/readme.txt")));
        // A second start finds nothing to do.
        const files::TemplateCopies again = files::copyShippedTemplates(at("shipped"), at("data"));
        QCOMPARE(again.copied, QStringList());
        QCOMPARE(again.kept, QStringList());
    }

    // Each row: the copy's history before a newer release ships a changed template.
    void aNewerReleaseReplacesOnlyUnchangedCopies_data() {
        QTest::addColumn<QByteArray>("userEdit"); // empty: untouched; "-": removed
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unchanged copy") << QByteArray() << QByteArray("form v2") << false;
        QTest::newRow("the user's changed copy")
            << QByteArray("our own form") << QByteArray("our own form") << true;
        QTest::newRow("removed by the user") << QByteArray("-") << QByteArray("form v2") << false;
    }
    // Ships v1, applies the row's user change, then ships v2. The copy is replaced unless the user
    // changed it; a removed copy comes back.
    void aNewerReleaseReplacesOnlyUnchangedCopies() {
        QFETCH(QByteArray, userEdit);
        QFETCH(QByteArray, expected);
        QFETCH(bool, kept);
        write(at("shipped/ordform.rpt"), "form v1");
        QVERIFY(QDir().mkpath(at("data")));
        files::copyShippedTemplates(at("shipped"), at("data"));
        if (userEdit == "-")
            QVERIFY(QFile::remove(at("data/ordform.rpt")));
        else if (!userEdit.isEmpty())
            write(at("data/ordform.rpt"), userEdit);
        write(at("shipped/ordform.rpt"), "form v2");

        const files::TemplateCopies done = files::copyShippedTemplates(at("shipped"), at("data"));
        QCOMPARE(read(at("data/ordform.rpt")), expected);
        QCOMPARE(done.kept, kept ? QStringList{"ordform.rpt"} : QStringList());
        QCOMPARE(done.copied, kept ? QStringList() : QStringList{"ordform.rpt"});
        // A release after that still knows the user's copy from its own.
        write(at("shipped/ordform.rpt"), "form v3");
        files::copyShippedTemplates(at("shipped"), at("data"));
        QCOMPARE(read(at("data/ordform.rpt")), kept ? expected : QByteArray("form v3"));
    }

    void aCopyFoundThereBeforeIsTheUsers() {
        write(at("shipped/ordform.rpt"), "shipped form");
        // A file already in the data folder before the first copy counts as the user's and is
        // kept.
        write(at("data/ordform.rpt"), "a form from elsewhere");
        const files::TemplateCopies done = files::copyShippedTemplates(at("shipped"), at("data"));
        QCOMPARE(done.kept, QStringList{"ordform.rpt"});
        QCOMPARE(read(at("data/ordform.rpt")), QByteArray("a form from elsewhere"));
    }

    void oneFolderForBothIsLeftAlone() {
        write(at("app/ordform.rpt"), "form");
        // "app/../app" names the program's folder by another spelling, so nothing is copied,
        // nothing fails and no extra file appears.
        const files::TemplateCopies done = files::copyShippedTemplates(at("app"), at("app/../app"));
        QCOMPARE(done.copied, QStringList());
        QCOMPARE(done.failed, QStringList());
        QCOMPARE(QDir(at("app")).entryList(QDir::Files | QDir::Hidden), QStringList{"ordform.rpt"});
    }

    void aMissingShippedFolderIsReported() {
        QVERIFY(QDir().mkpath(at("data")));
        // A missing shipped folder yields one failure entry that names the cause, not an
        // exception.
        const files::TemplateCopies done = files::copyShippedTemplates(at("gone"), at("data"));
        QCOMPARE(done.failed.size(), 1);
        QVERIFY(done.failed.first().contains("no such folder"));
    }
};

QUORVEX_TEST(DataFolderTest)
#include "tst_datafolder.moc"
