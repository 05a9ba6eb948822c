/*
 * Tests the item import from a vendor's menu. Each test builds a temporary program with vendor ABC
 * selected, writes a file under its Desktop folder, and queues that path for the file picker. It
 * then triggers the import menu entry and checks the items table, the messages recorded, the
 * upload window's labels and the menu mask. The data-driven tests cover which single lines are
 * accepted or rejected, line endings and encodings, repeated codes, repricing of orders, the
 * locale, unreadable paths and long lines that cross the reader's buffer. `init` resets the locale
 * before every test, so one test's locale change does not leak into the next.
 */
#include "drive.h"
#include "fixture.h"
#include "frmupload.h"
#include "importfile.h"
#include "importwriter.h"
#include "orderrows.h"
#include "testrunner.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orderrows;

namespace {

// Expected title of the critical message box shown when a line is rejected.
const QString IncorrectTitle = "Incorrect File format";

// Builds the exact rejection text. The path goes through toNativeSeparators, so on Windows the
// expected text has backslashes, as the program's message does.
QString incorrectMessage(const QString& path, const QString& line) {
    return "An error has been found in " + QDir::toNativeSeparators(path) + " the line " + line +
           " is incorrect, please correct this error and re-run the import";
}

// Writes the bytes under Desktop in the program folder, truncating any earlier file of the same
// name, and returns the full path. A failed open ends the whole run through qFatal rather than
// letting a test import a stale file.
QString writeFile(TempProgram& prog, const QByteArray& bytes, const QString& name = "items.csv") {
    const QString path = prog.path("Desktop/" + name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// The whole 20-character mask, as the windows apply it.
QString menuMask(Session& s) {
    // Pads the helper's reading with two disabled positions, so the result can be compared whole
    // with the session's vendmask string.
    return drive::menuMask(s) + "00";
}

// Returns the first visible upload window among the top-level widgets. A null result means the
// import showed no upload window, or the window was closed.
frmupload* uploadWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<frmupload*>(w); u && u->isVisible())
            return u;
    return nullptr;
}

// A missing label yields a placeholder naming it instead of a null dereference, so the failing
// QCOMPARE prints what was not found.
QString label(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QString("<missing %1>").arg(name);
}

// A vendor selected with its menus, as after a vendor selection.
struct ImportFixture {
    TempProgram prog;
    // Leaves the menus exactly as vendmask sets them, so every test can check that the import
    // restores the same mask afterwards.
    ImportFixture() {
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        Session& s = prog.session();
        // Routes the import menu entry to ImportItems. The lambda holds the session by reference,
        // which is owned by prog and so lives as long as the fixture.
        mainWindow(s).setHandler("mnuimpitms", [&s] { ImportItems(s); });
        ApplyMenuMask(s, s.vendmask);
    }
    Database& db() { return prog.session().vendconn; }
    // Chooses the file in the picker and runs the menu entry.
    void import(const QString& path) {
        // The path must be queued before the trigger, because the picker is asked for it inside
        // the menu handler. An empty path is how noFileChosenChangesOnlyTheMenus runs the import
        // without a file.
        prog.messages().nextOpenFile(path);
        mainWindow(prog.session()).entry("mnuimpitms")->trigger();
    }
    int itemCount() { return db().scalar("SELECT count(*) FROM items").toInt(); }
    // Gives each item as "code|descr|packqty|defqty|price|priceexp", sorted by code. The price
    // goes through the money edit form, so a stored 2.5 reads "2.50".
    QStringList catalogue() {
        QStringList rows;
        Statement st = db().query(
            "SELECT code, descr, packqty, defqty, price, priceexp FROM items ORDER BY code");
        while (st.next())
            rows << QStringList{st.text(0),
                                st.text(1),
                                st.text(2),
                                st.text(3),
                                st.money(4).toEditString(),
                                st.text(5)}
                        .join('|');
        return rows;
    }
};

} // namespace

class ImportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. It puts back the UK English locale that
    // pricesReadTheSameUnderEveryLocale replaces with German.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // One line per file: either the item it gives, or nothing and the incorrect-line message.
    void lineRules_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("row"); // empty: the line is incorrect
        QTest::addColumn<int>("expired");
        // Codes of up to 25 and descriptions of up to 55 characters are accepted. The 26- and
        // 56-character rows below add one character to these to show the limits.
        const QByteArray code25(25, 'Z');
        const QByteArray descr55(55, 'd');
        // A lower-case code is stored upper-cased. A price of 2.50 reads back unchanged.
        QTest::newRow("lower-case code added") << QByteArray("ab12,Widget,10,1,2.50,31/12/2099")
                                               << "AB12|Widget|10|1|2.50|2099-12-31" << 0;
        // An expiry before the session's today, one day before the "expires today" row's date,
        // sets the price to 0.00 and stores the fixed expiry shown instead of the file's date. It
        // also counts once in the expired-prices label.
        QTest::newRow("expired") << QByteArray("OLD1,Old,1,1,9.99,14/06/2026")
                                 << "OLD1|Old|1|1|0.00|2020-03-11" << 1;
        // An expiry equal to today is not expired, so the price is kept.
        QTest::newRow("expires today")
            << QByteArray("NOW1,Now,1,1,9.99,15/06/2026") << "NOW1|Now|1|1|9.99|2026-06-15" << 0;
        // An ISO date is accepted as well as day/month/year. A bare "1" price is stored as 1.00.
        QTest::newRow("ISO date") << QByteArray("ISO1,Iso,1,1,1,2099-01-02")
                                  << "ISO1|Iso|1|1|1.00|2099-01-02" << 0;
        QTest::newRow("25-character code")
            << code25 + ",W,1,1,1.00,31/12/2099" << QString(code25) + "|W|1|1|1.00|2099-12-31" << 0;
        QTest::newRow("55-character description")
            << "D1," + descr55 + ",1,1,1.00,31/12/2099"
            << "D1|" + QString(descr55) + "|1|1|1.00|2099-12-31" << 0;
        // Eight characters, point included, is the longest price accepted. 99999 is the largest
        // pack quantity, and a default quantity of 0 passes.
        QTest::newRow("8-character price") << QByteArray("P8,W,99999,0,12345.78,31/12/2099")
                                           << "P8|W|99999|0|12345.78|2099-12-31" << 0;
        // A price may start at the decimal point: ".5" becomes 0.50.
        QTest::newRow("price without whole part")
            << QByteArray("P1,W,1,1,.5,31/12/2099") << "P1|W|1|1|0.50|2099-12-31" << 0;
        // Quotes, apostrophes, semicolons and dashes in a description are stored exactly as
        // written.
        QTest::newRow("quotes and apostrophes")
            << QByteArray("Q1,Bob's \"best\" nuts; 'x' OR 1=1--,1,1,0.10,31/12/2099")
            << "Q1|Bob's \"best\" nuts; 'x' OR 1=1--|1|1|0.10|2099-12-31" << 0;
        QTest::newRow("blanks kept in description")
            << QByteArray("B1, Wide  ,1,1,1,31/12/2099") << "B1| Wide  |1|1|1.00|2099-12-31" << 0;

        // A heading line is not skipped. It is rejected like any other line whose fields fail the
        // rules.
        QTest::newRow("heading line")
            << QByteArray("Code,Description,Pack,Default,Price,Expiry") << "" << 0;
        // There is no quoting, so a comma in a description makes seven fields and the line is
        // rejected.
        QTest::newRow("comma in description")
            << QByteArray("C1,Widget, large,10,1,2.50,31/12/2099") << "" << 0;
        QTest::newRow("26-character code") << code25 + "Z,W,1,1,1.00,31/12/2099"
                                           << "" << 0;
        QTest::newRow("56-character description") << "D1," + descr55 + "d,1,1,1.00,31/12/2099"
                                                  << "" << 0;
        QTest::newRow("6-digit pack quantity")
            << QByteArray("Q6,W,100000,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("6-digit default quantity")
            << QByteArray("Q6,W,1,100000,1.00,31/12/2099") << "" << 0;
        QTest::newRow("9-character price")
            << QByteArray("P9,W,1,1,123456.78,31/12/2099") << "" << 0;
        // A line with only a line end is rejected. The message then quotes an empty line, as
        // lineRules expects.
        QTest::newRow("blank line") << QByteArray("\r\n") << "" << 0;
        QTest::newRow("five fields") << QByteArray("F5,W,1,1,1.00") << "" << 0;
        QTest::newRow("seven fields") << QByteArray("F7,W,1,1,1.00,31/12/2099,x") << "" << 0;
        QTest::newRow("empty code") << QByteArray(",W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("hyphen in code") << QByteArray("A-1,W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("blank in code") << QByteArray("A 1,W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("empty description") << QByteArray("E1,,1,1,1.00,31/12/2099") << "" << 0;
        // Blanks kept inside a description are refused in number fields: " 1" is not a quantity.
        QTest::newRow("blank before quantity")
            << QByteArray("S1,W, 1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("decimal quantity") << QByteArray("S2,W,1.5,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("two decimal points") << QByteArray("S3,W,1,1,1.0.0,31/12/2099") << "" << 0;
        QTest::newRow("negative price") << QByteArray("S4,W,1,1,-1.00,31/12/2099") << "" << 0;
        QTest::newRow("price without digits") << QByteArray("S5,W,1,1,.,31/12/2099") << "" << 0;
        QTest::newRow("empty date") << QByteArray("S6,W,1,1,1.00,") << "" << 0;
        QTest::newRow("impossible date") << QByteArray("S7,W,1,1,1.00,31/02/2099") << "" << 0;
        QTest::newRow("words for a date") << QByteArray("S8,W,1,1,1.00,soon") << "" << 0;
    }
    // Imports each row's line as a whole file. It then checks either the single stored item and
    // the upload window, or no items, exactly one critical message and no upload window.
    void lineRules() {
        QFETCH(QByteArray, line);
        QFETCH(QString, row);
        QFETCH(int, expired);
        ImportFixture f;
        const QString path = writeFile(f.prog, line);

        f.import(path);

        // The menus must come back to the vendor mask whether the line was accepted or rejected.
        QCOMPARE(menuMask(f.prog.session()), f.prog.session().vendmask);
        if (row.isEmpty()) {
            QCOMPARE(f.itemCount(), 0);
            QCOMPARE(f.prog.messages().shown().size(), 1);
            const auto& shown = f.prog.messages().shown().first();
            // The reader drops the line end, so the rejected blank line is quoted as empty text.
            // Every other line is quoted as its bytes decoded from UTF-8.
            const QString text = line.endsWith("\r\n") ? QString() : QString::fromUtf8(line);
            QCOMPARE(shown.text, incorrectMessage(path, text));
            QCOMPARE(shown.title, IncorrectTitle);
            QCOMPARE(shown.icon, MsgIcon::Critical);
            QCOMPARE(uploadWindow(), nullptr);
        } else {
            QCOMPARE(f.catalogue(), QStringList{row});
            QVERIFY(f.prog.messages().texts().isEmpty());
            frmupload* w = uploadWindow();
            QVERIFY(w);
            // The expired-prices label is empty when no price expired. Otherwise it gives the
            // count from the data row.
            QCOMPARE(label(w, "lblresetprices"),
                     expired ? QString("There were %1 expired prices, these items prices have "
                                       "been set to £0.00")
                                   .arg(expired)
                             : QString());
        }
    }

    // Each row holds the same three items, differing only in line ends, a leading byte-order mark
    // or how the second description is encoded.
    void lineEndsAndEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("secondDescr");
        const QByteArray a = "AA1,First,1,2,1.50,31/12/2099";
        const QByteArray b = "BB2,Second,3,4,2.25,31/12/2099";
        const QByteArray c = "CC3,Third,5,6,3.00,31/12/2099";
        QTest::newRow("CR") << a + "\r" + b + "\r" + c + "\r"
                            << "Second";
        QTest::newRow("CR LF") << a + "\r\n" + b + "\r\n" + c + "\r\n"
                               << "Second";
        QTest::newRow("LF") << a + "\n" + b + "\n" + c + "\n"
                            << "Second";
        // Mixed LF and CR ends, and a last line with no end at all, still give three lines.
        QTest::newRow("mixed, last line unended") << a + "\n" + b + "\r" + c << "Second";
        // The UTF-8 byte-order mark must be dropped, or the first code would not read AA1.
        QTest::newRow("byte-order mark")
            << "\xEF\xBB\xBF" + a + "\r\n" + b + "\r\n" + c << "Second";
        // The hex escape ends before "5" through string splicing, because a C++ hex escape would
        // otherwise swallow the following hex digit.
        QTest::newRow("UTF-8") << a + "\r\nBB2,Caf\xC3\xA9 \xE2\x82\xAC" +
                                      "5,3,4,2.25,31/12/2099\r\n" + c
                               << QString::fromUtf8("Café €5");
        // The same description in Windows-1252 bytes must give the same text, so a file that is
        // not valid UTF-8 is read as Windows-1252.
        QTest::newRow("Windows-1252")
            << a + "\r\nBB2,Caf\xE9 \x80" + "5,3,4,2.25,31/12/2099\r\n" + c
            << QString::fromUtf8("Café €5");
    }
    void lineEndsAndEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, secondDescr);
        ImportFixture f;
        f.import(writeFile(f.prog, bytes));
        QCOMPARE(f.catalogue(), (QStringList{"AA1|First|1|2|1.50|2099-12-31",
                                             "BB2|" + secondDescr + "|3|4|2.25|2099-12-31",
                                             "CC3|Third|5|6|3.00|2099-12-31"}));
        frmupload* w = uploadWindow();
        QVERIFY(w);
        QCOMPARE(label(w, "lblcount(0)"), QString("3"));
        QCOMPARE(label(w, "lblcount(1)"), QString("3"));
    }

    // A code already present is overwritten whole, with case ignored ("over" updates OVER). A code
    // repeated in the file keeps its last line, and items not in the file stay as they were.
    void overwritesKnownCodesAndLastLineWins() {
        ImportFixture f;
        addItem(f.db(), "KEEP", "7.00", "Untouched");
        addItem(f.db(), "OVER", "1.00", "Before");
        addItem(f.db(), "SAME", "2.00", "Same");
        addItem(f.db(), "TERMS", "2.00", "Terms");
        f.import(writeFile(f.prog, "over,After,6,12,3.10,01/01/2030\r\n"
                                   "NEW1,New one,1,1,0.99,01/01/2030\r\n"
                                   "SAME,Same,1,1,2.00,31/12/2099\r\n"
                                   "TERMS,Terms,1,1,2.50,31/12/2099\r\n"
                                   "NEW1,New two,2,2,1.99,02/01/2030\r\n"
                                   "TERMS,Terms,3,4,2.75,30/12/2099\r\n"));
        // Examples: NEW1 ends as "New two" at 1.99, and TERMS takes its last line's 3|4|2.75 and
        // expiry.
        QCOMPARE(f.catalogue(),
                 (QStringList{"KEEP|Untouched|1|1|7.00|2099-12-31",
                              "NEW1|New two|2|2|1.99|2030-01-02", "OVER|After|6|12|3.10|2030-01-01",
                              "SAME|Same|1|1|2.00|2099-12-31", "TERMS|Terms|3|4|2.75|2099-12-30"}));
    }

    // Two of the three lines expire before today, so the label reports 2 and the counters end at 3
    // of 3.
    void completedWindowAndExit() {
        ImportFixture f;
        Session& s = f.prog.session();
        f.import(writeFile(f.prog, "A1,One,1,1,1.00,01/01/2020\r\nA2,Two,1,1,1.00,01/02/2020\r\n"
                                   "A3,Three,1,1,1.00,31/12/2099\r\n"));
        // The picker's filters must match exactly, spelling included.
        QCOMPARE(f.prog.messages().lastDialogFilters,
                 (QStringList{"Comma Seperated Variable (*.csv)", "Text File(*.txt)"}));
        frmupload* w = uploadWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Uploading Information"));
        QCOMPARE(label(w, "lblinfo"), QString("The import has completed, please click on Exit"));
        // Joins the four labels into one sentence, so the test checks the text as the window shows
        // it.
        QCOMPARE(label(w, "lblcountinfo(0)") + label(w, "lblcount(0)") + " " +
                     label(w, "lblcountinfo(1)") + " " + label(w, "lblcount(1)"),
                 QString("Importing Line 3 of 3"));
        QCOMPARE(label(w, "lblresetprices"),
                 QString("There were 2 expired prices, these items prices have been set to "
                         "£0.00"));
        QCOMPARE(menuMask(s), s.vendmask);
        auto* exit = w->findChild<QPushButton*>("cmdexit");
        QCOMPARE(exit->text(), QString("E&xit"));
        QVERIFY(exit->isEnabled());
        // The upload window counts as one open window until Exit closes it.
        QCOMPARE(s.openwindows, qint16(1));
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(s.openwindows, qint16(0));
        QVERIFY(f.prog.messages().texts().isEmpty());
    }

    // While busy, the Exit button is disabled and closing is refused, with the open-window count
    // unchanged. Once it is no longer busy, close succeeds and the count drops to zero.
    void windowCannotCloseWhileImporting() {
        TempProgram prog;
        auto* w = new frmupload(prog.session());
        w->show();
        w->setBusy(true);
        QVERIFY(!w->findChild<QPushButton*>("cmdexit")->isEnabled());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(prog.session().openwindows, qint16(1));
        w->setBusy(false);
        QVERIFY(w->close());
        QCOMPARE(prog.session().openwindows, qint16(0));
    }

    // Importing with an empty path shows nothing, opens no window and only resets the menus.
    void noFileChosenChangesOnlyTheMenus() {
        ImportFixture f;
        Session& s = f.prog.session();
        f.import(QString());
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(menuMask(s), s.vendmask);
        QVERIFY(f.prog.messages().texts().isEmpty());
        QCOMPARE(s.openwindows, qint16(0));
    }

    // The 12000 generated lines plus A1 make the earlier items committed before the bad line: 1
    // existing updated plus 12000 new gives 12001. The line after it is never read. An incorrect
    // file also leaves order prices alone and closes no window it did not open.
    void incorrectLineKeepsEarlierLinesAndSkipsRepricing() {
        ImportFixture f;
        Session& s = f.prog.session();
        addItem(f.db(), "A1", "1.00");
        addOrder(f.db(), "ABC1000000", "L", "2.00");
        addLine(f.db(), "ABC1000000", 1, "A1", 2, "1.00");
        // Enough good lines before the bad one to span several batches.
        QByteArray bytes = "A1,Dearer,1,1,5.00,31/12/2099\r\n";
        for (int i = 0; i < 12000; ++i)
            bytes += "N" + QByteArray::number(i) + ",Item,1,1,1.00,31/12/2099\r\n";
        // Month 13 makes this date impossible.
        const QByteArray bad = "BAD,Item,1,1,1.00,31/13/2099";
        bytes += bad + "\r\nAFTER,Item,1,1,1.00,31/12/2099\r\n";
        const QString path = writeFile(f.prog, bytes);

        f.import(path);

        QCOMPARE(f.prog.messages().texts(), QStringList{incorrectMessage(path, bad)});
        QCOMPARE(f.itemCount(), 12001);
        QCOMPARE(itemPrice(f.db(), "A1"), *Money::parse("5.00"));
        // The last good line before the bad one is stored, so no tail of the earlier lines is
        // lost.
        QVERIFY(!f.db().scalar("SELECT 1 FROM items WHERE code = 'N11999'").isNull());
        QVERIFY(f.db().scalar("SELECT 1 FROM items WHERE code = 'AFTER'").isNull());
        // No repricing after an incorrect file.
        QCOMPARE(linePrice(f.db(), "ABC1000000", 1), *Money::parse("1.00"));
        QCOMPARE(orderTotal(f.db(), "ABC1000000"), *Money::parse("2.00"));
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(s.openwindows, qint16(0));
        QCOMPARE(menuMask(s), s.vendmask);
    }

    // Orders with status L and E are repriced from the new item price, and the P order is not.
    // Worked: 2×1.25 + 2.00 = 4.50, 3×1.25 = 3.75, and the P order stays at 1.00. One message then
    // reports 2 orders.
    void importRepricesLiveOrders() {
        ImportFixture f;
        addItem(f.db(), "A1", "1.00");
        addItem(f.db(), "B2", "2.00");
        addOrder(f.db(), "ABC1000000", "L", "4.00");
        addLine(f.db(), "ABC1000000", 1, "A1", 2, "1.00");
        addLine(f.db(), "ABC1000000", 2, "B2", 1, "2.00");
        addOrder(f.db(), "ABC1000001", "E", "3.00");
        addLine(f.db(), "ABC1000001", 1, "A1", 3, "1.00");
        addOrder(f.db(), "ABC1000002", "P", "1.00");
        addLine(f.db(), "ABC1000002", 1, "A1", 1, "1.00");

        f.import(writeFile(f.prog, "A1,Dearer,1,1,1.25,31/12/2099\r\n"));

        QCOMPARE(f.prog.messages().texts(), QStringList{"2 order values have been updated"});
        QCOMPARE(f.prog.messages().shown().first().title, QString("Orders update"));
        // Each repriced order's total must equal the sum of its lines, not just the expected
        // figure.
        for (const char* id : {"ABC1000000", "ABC1000001"})
            QCOMPARE(orderTotal(f.db(), id), sumOfLines(f.db(), id));
        QCOMPARE(orderTotal(f.db(), "ABC1000000"), *Money::parse("4.50"));
        QCOMPARE(orderTotal(f.db(), "ABC1000001"), *Money::parse("3.75"));
        QCOMPARE(orderTotal(f.db(), "ABC1000002"), *Money::parse("1.00"));
    }

    // 1234.50 must give 123450 cents even with a German default locale, so prices in the file are
    // not read with the current locale.
    void pricesReadTheSameUnderEveryLocale() {
        // Where "." groups digits, 1234.50 must still be one thousand two hundred and so on.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ImportFixture f;
        f.import(writeFile(f.prog, "G1,W,1,1,1234.50,31/12/2099\r\n"));
        QCOMPARE(itemPrice(f.db(), "G1"), Money::fromCents(123450));
    }

    // A path that does not exist and a path that is a folder must both be unreadable.
    void unreadableFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "gone.csv";
        QTest::newRow("folder") << "Desktop";
    }
    void unreadableFileChangesNothing() {
        QFETCH(QString, name);
        TempProgram prog;
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        const QString path = prog.path(name);
        // The survey and the import are called directly, without the menu. Both must fail before
        // any item is written.
        const ImportFileSurvey survey = SurveyImportFile(path);
        QVERIFY(!survey.readable);
        QVERIFY(!survey.error.isEmpty());
        const ItemImportResult result =
            ImportItemFile(prog.session().vendconn, path, true, prog.session().today());
        QCOMPARE(result.outcome, ItemImportResult::Outcome::ReadFailed);
        QCOMPARE(prog.session().vendconn.scalar("SELECT count(*) FROM items").toInt(), 0);
    }

    // The first line is 2^20−1 'x' characters ending in CR, with its LF in the following bytes.
    // Lines longer than 10 characters are recorded by length, so the expected list stays short. A
    // blank line comes back as an empty string, and an unended last line is still returned.
    void readsLinesAcrossBufferEdges() {
        // A CR LF split over two reads must end one line, not two.
        TempProgram prog;
        QByteArray bytes(1 << 20, 'x');
        bytes[(1 << 20) - 1] = '\r';
        bytes += "\nsecond\r\n\r\nfourth";
        const QString path = prog.path("big.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        ImportFile file;
        QVERIFY(file.open(path));
        QStringList lines;
        QString line;
        while (file.next(line))
            lines << (line.size() > 10 ? QString::number(line.size()) : line);
        QCOMPARE(lines, (QStringList{QString::number((1 << 20) - 1), "second", "", "fourth"}));
        // The survey's line count must agree with CountLines for the same file.
        QCOMPARE(SurveyImportFile(path).lines, CountLines(path));
    }
};

QUORVEX_TEST(ImportTest)
#include "tst_import.moc"
