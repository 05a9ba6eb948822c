/*
 * Exercises the shared helpers on their own: the code and phone character checks, ASCII-only
 * upper-casing, line counting over every kind of line ending, the button enable mask, a file move
 * that asks before it replaces, and the file picker. Tests that use files work in a fresh
 * TempProgram folder. The object from messages() records what was shown, and it also supplies the
 * answers and dialog results that would otherwise wait for a user.
 */
#include "fixture.h"
#include "testrunner.h"

#include <QPushButton>
#include <QtTest>

class HelpersTest : public QObject {
    Q_OBJECT

private slots:
    void characterTests_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("codeWithBlanks");
        QTest::addColumn<bool>("codeNoBlanks");
        QTest::addColumn<bool>("phone");
        // An empty text passes all three checks.
        QTest::newRow("empty") << "" << true << true << true;
        QTest::newRow("code with blank") << "AB 12" << true << false << false;
        QTest::newRow("lower case") << "ab12" << false << false << false;
        QTest::newRow("hyphen") << "AB-1" << false << false << false;
        // Digits, blanks and brackets make a valid phone, but the next two rows show that a hyphen
        // or a plus sign does not.
        QTest::newRow("phone with brackets") << "(01234) 123456" << false << false << true;
        QTest::newRow("phone with hyphen") << "01234-123456" << false << false << false;
        QTest::newRow("phone with plus") << "+44 1234" << false << false << false;
        // A capital letter outside ASCII fails every check, in line with ToUpper below, which
        // leaves non-ASCII letters alone.
        QTest::newRow("accented capital") << "\u00C9T\u00C9" << false << false << false;
    }
    void characterTests() {
        QFETCH(QString, text);
        QFETCH(bool, codeWithBlanks);
        QFETCH(bool, codeNoBlanks);
        QFETCH(bool, phone);
        QCOMPARE(IsValidCode(text, true), codeWithBlanks);
        QCOMPARE(IsValidCode(text, false), codeNoBlanks);
        QCOMPARE(IsValidPhone(text), phone);
    }

    void toUpperChangesOnlyAsciiLetters() {
        QCOMPARE(ToUpper("ab-1z"), QString("AB-1Z"));
        // Only a to z are mapped: "é" stays as it is while "t" becomes "T".
        QCOMPARE(ToUpper("\u00e9t\u00e9"), QString("\u00e9T\u00e9"));
    }

    void countLinesTreatsEveryLineEndAlike_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\nc\r\n") << 3;
        QTest::newRow("lf") << QByteArray("a\nb\nc\n") << 3;
        QTest::newRow("cr") << QByteArray("a\rb\rc\r") << 3;
        // A last line without an ending still counts, and a blank line between two endings counts
        // too, so each text here gives 3.
        QTest::newRow("no end on last") << QByteArray("a\nb\nc") << 3;
        QTest::newRow("blank line") << QByteArray("a\n\nc\n") << 3;
        // An empty file gives 0, not 1.
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void countLinesTreatsEveryLineEndAlike() {
        QFETCH(QByteArray, content);
        QFETCH(int, lines);
        TempProgram prog;
        QFile f(prog.path("list.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QCOMPARE(CountLines(f.fileName()), lines);
    }

    void countLinesOfWhatCannotBeReadIsMinusOne() {
        TempProgram prog;
        QCOMPARE(CountLines(prog.path("missing.csv")), -1);
        // -1 is returned both for a path that does not exist and for a folder, which cannot be
        // read as a file.
        QCOMPARE(CountLines(prog.dir()), -1);
    }

    void buttonMaskIgnoresSurroundingBlanks() {
        QWidget w;
        QList<QAbstractButton*> buttons;
        for (int i = 0; i < 4; ++i)
            buttons << new QPushButton(&w);
        // After the surrounding blanks are dropped, each character in turn sets one button: '1'
        // enables it and '0' disables it.
        ApplyButtonMask(buttons, " 1010 ");
        QList<bool> enabled;
        for (auto* b : buttons)
            enabled << b->isEnabled();
        QCOMPARE(enabled, QList<bool>({true, false, true, false}));
    }

    void moveFileAsksBeforeReplacing() {
        TempProgram prog;
        auto write = [&](const QString& name, const QByteArray& data) {
            QFile f(prog.path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        auto read = [&](const QString& name) {
            QFile f(prog.path(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        write("new.rpt", "new");
        write("old.rpt", "old");
        // A No to the replace question makes MoveFile return false and leaves both files
        // untouched. A Yes then lets new.rpt replace old.rpt, and the count of 2 covers both
        // questions.
        prog.messages().answer(false);
        QVERIFY(!MoveFile(prog.path("new.rpt"), prog.path("old.rpt")));
        QCOMPARE(read("old.rpt"), QByteArray("old"));
        QVERIFY(QFile::exists(prog.path("new.rpt")));
        prog.messages().answer(true);
        QVERIFY(MoveFile(prog.path("new.rpt"), prog.path("old.rpt")));
        QCOMPARE(read("old.rpt"), QByteArray("new"));
        QVERIFY(!QFile::exists(prog.path("new.rpt")));
        QCOMPARE(prog.messages().shown().size(), 2);
    }

    void filePickerOffersTheFilterOfItsType_data() {
        QTest::addColumn<frmgetfile::FileType>("type");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("item list")
            << frmgetfile::FileType::ItemList
            << QStringList{"Comma Seperated Variable (*.csv)", "Text File(*.txt)"};
        QTest::newRow("report") << frmgetfile::FileType::ReportFile
                                << QStringList{"Report File (*.rpt)"};
    }
    void filePickerOffersTheFilterOfItsType() {
        QFETCH(frmgetfile::FileType, type);
        QFETCH(QStringList, filters);
        TempProgram prog;
        Session& s = prog.session();
        QFile f(prog.path("Desktop/pick.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // nextOpenFile queues the path that the open dialog returns. The picker should return it
        // as an absolute path, ask with the filters of its type from the session's desktop folder,
        // and leave openwindows at 0.
        prog.messages().nextOpenFile(f.fileName());
        QCOMPARE(frmgetfile::show(s, type), QFileInfo(f).absoluteFilePath());
        QCOMPARE(prog.messages().lastDialogFilters, filters);
        QCOMPARE(prog.messages().lastDialogTitle, QString("Open File"));
        QCOMPARE(prog.messages().lastDialogFolder, s.desktoppath);
        QCOMPARE(s.openwindows, qint16(0));

        // Cancelling chooses nothing.
        prog.messages().nextOpenFile(QString());
        QCOMPARE(frmgetfile::show(s, type), QString());

        // A file gone before it is read is reported, not chosen.
        prog.messages().nextOpenFile(prog.path("Desktop/gone.csv"));
        QCOMPARE(frmgetfile::show(s, type), QString());
        QVERIFY(prog.messages().last().startsWith("Error 53 selecting file.\r\n"));
        QCOMPARE(s.openwindows, qint16(0));
    }
};

QUORVEX_TEST(HelpersTest)
#include "tst_helpers.moc"
