#include "drive.h"
#include "fixture.h"
#include "maindrive.h"
#include "startup.h"
#include "testrunner.h"
#include "workingwindow.h"

#include <QAction>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

// A system database whose pages go bad under the running program, as a failing disk leaves them:
// every menu that reads it says so and the program stays usable.
class DamagedWhileRunningTest : public QObject {
    Q_OBJECT

private slots:
    void menusReportTheDamageAndTheProgramGoesOn_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+S, switch vendor") << int(Qt::Key_S);
        QTest::newRow("Ctrl+V, add or edit vendors") << int(Qt::Key_V);
    }
    void menusReportTheDamageAndTheProgramGoesOn() {
        QFETCH(int, key);
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        Session& s = prog.session();
        // Enough vendors that their rows lie in pages of their own at the end of the file.
        for (int i = 0; i < 300; ++i)
            s.sysconn.exec("INSERT INTO vendors (vendor, code, status) VALUES (?, ?, 'A')",
                           QString("Vendor number %1 of a long list").arg(i),
                           QString::number(100 + i));
        InstallMenus(s);
        frmMain& main = mainWindow(s);
        main.show();
        drive::activate(&main);
        QTRY_COMPARE(maindrive::menuMask(s), s.novendmask.left(18));

        s.sysconn.close();
        const QString path = files::systemDbPath(prog.dir());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray contents = file.readAll();
        QRandomGenerator noise(7);
        for (qsizetype i = contents.size() / 2; i < contents.size(); ++i)
            contents[i] = char(noise.bounded(256));
        file.seek(0);
        file.write(contents);
        file.close();
        // Opened again without the start's checks, as the file was when it went bad.
        s.sysconn.open(path, files::SystemPassword);

        const QString damaged = "Database Error|A database could not be read or written, so this "
                                "has not been done (the file is damaged)";
        QTest::keyClick(&main, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(drive::shown(prog), QStringList{damaged});
        // No half-made window is left behind, and the menus are those of no vendor.
        QCOMPARE(s.openwindows, qint16(0));
        QTRY_VERIFY(main.findChildren<WorkingWindow*>().isEmpty());
        QCOMPARE(maindrive::menuMask(s), s.novendmask.left(18));

        // Again, and then the program is left as usual.
        QTest::keyClick(&main, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(drive::shown(prog), QStringList({damaged, damaged}));
        main.entry("mnuFileExit")->trigger();
        QVERIFY(!s.sysconn.isOpen());
    }
};

QUORVEX_TEST(DamagedWhileRunningTest)
#include "tst_damagedwhilerunning.moc"
