/*
 * Tests the item price-list import end to end. A file is written to the temporary program's
 * Desktop and queued as the answer to the file picker. ImportItems runs, and the test checks the
 * items table, the messages shown, the upload window, the open-window count and the menu mask
 * afterwards. ImportFixture handles the setup: it opens the system, stores the organisation, adds
 * a vendor and applies that vendor's menu mask. Each test can then check that the import leaves
 * the menus as the vendor mask. The last tests drive ImportFile directly to check reading across
 * buffer edges, and check that the line counts from SurveyImportFile and CountLines agree with it.
 */
#include "drive.h"
#include "fixture.h"
#include "frmupload.h"
#include "importfile.h"
#include "orderrows.h"
#include "testrunner.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orderrows;

namespace {

// The title of the critical message shown for a refused line.
const QString IncorrectTitle = "Incorrect File format";

// Builds the expected refusal text. The path uses native separators because the message shows it
// that way on every platform.
QString incorrectMessage(const QString& path, const QString& line) {
    return "An error has been found in " + QDir::toNativeSeparators(path) + " the line " + line +
           " is incorrect, please correct this error and re-run the import";
}

QString writeFile(TempProgram& prog, const QByteArray& bytes, const QString& name = "items.csv") {
    const QString path = prog.path("Desktop/" + name);
    QFile f(path);
    // The tests cannot go on without the file, so a failed write stops the run at once.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// The text as a spreadsheet saves "Unicode text": UTF-16 with its byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian) {
    // The first two bytes are the byte-order mark for the chosen order. Each UTF-16 unit then
    // follows, high byte first for big-endian and low byte first for little-endian. For example,
    // 'A' becomes 00 41 or 41 00.
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // QString iterates over UTF-16 units, so a character beyond the basic plane is written as its
    // two surrogates, and a lone surrogate is written as it is.
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// The whole 20-character mask, as the windows apply it.
QString menuMask(Session& s) {
    return drive::menuMask(s) + "00";
}

frmupload* uploadWindow() {
    // Finds the visible upload window among the top-level widgets. nullptr means the import did
    // not open one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<frmupload*>(w); u && u->isVisible())
            return u;
    return nullptr;
}

QString label(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(name);
    // A missing label gives a marker text instead of a null dereference, so the comparison fails
    // with a readable value.
    return l ? l->text() : QString("<missing %1>").arg(name);
}

// A vendor selected with its menus, as after a vendor selection.
struct ImportFixture {
    TempProgram prog;
    ImportFixture() {
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        Session& s = prog.session();
        // The vendor's menus are applied first, so every test can expect the import to leave the
        // menu mask equal to vendmask.
        ApplyMenuMask(s, s.vendmask);
    }
    Database& db() { return prog.session().vendconn; }
    // Chooses the file in the picker and imports it, as the menu entry does.
    void import(const QString& path) {
        // Queues the path as the picker's next answer before ImportItems asks for a file. An empty
        // path stands for a picker closed without a choice.
        prog.messages().nextOpenFile(path);
        ImportItems(prog.session());
    }
    int itemCount() { return db().scalar("SELECT count(*) FROM items").toInt(); }
    // Each item becomes one string of code, description, pack and default quantities, price and
    // expiry, joined by '|' in code order. Compared as a list, it shows every difference in one
    // failure.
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
    // A fixed UK English locale before each test keeps the expected £ signs and number forms
    // steady. A test that needs another locale sets it after this.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // One line per file: either the item it gives, or nothing and the incorrect-line message.
    void lineRules_data() {
        // Each row gives the raw line, the catalogue row it should produce (empty when the line is
        // refused), and the number of expired prices the upload window should report.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("row"); // empty: the line is incorrect
        QTest::addColumn<int>("expired");
        const QByteArray code25(25, 'Z');
        const QByteArray descr55(55, 'd');
        // The code is upper-cased on import and the price is written with two decimals.
        QTest::newRow("lower-case code added") << QByteArray("ab12,Widget,10,1,2.50,31/12/2099")
                                               << "AB12|Widget|10|1|2.50|2099-12-31" << 0;
        // An expiry before the day the next row treats as today counts as expired. The price is
        // then stored as 0.00 with the expiry shown.
        QTest::newRow("expired") << QByteArray("OLD1,Old,1,1,9.99,14/06/2026")
                                 << "OLD1|Old|1|1|0.00|2020-03-11" << 1;
        QTest::newRow("expires today")
            << QByteArray("NOW1,Now,1,1,9.99,15/06/2026") << "NOW1|Now|1|1|9.99|2026-06-15" << 0;
        QTest::newRow("ISO date") << QByteArray("ISO1,Iso,1,1,1,2099-01-02")
                                  << "ISO1|Iso|1|1|1.00|2099-01-02" << 0;
        // 25 characters is the longest code allowed; the 26-character row below is refused.
        QTest::newRow("25-character code")
            << code25 + ",W,1,1,1.00,31/12/2099" << QString(code25) + "|W|1|1|1.00|2099-12-31" << 0;
        QTest::newRow("55-character description")
            << "D1," + descr55 + ",1,1,1.00,31/12/2099"
            << "D1|" + QString(descr55) + "|1|1|1.00|2099-12-31" << 0;
        {
            // Every field at its longest, the description in characters of four UTF-8 bytes and
            // the date padded with the blanks the date reading forgives.
            QString smiles;
            for (int i = 0; i < 55; ++i)
                smiles += QString::fromUcs4(U"\U0001F600");
            // 55 characters of four UTF-8 bytes make 220 bytes, yet the description is still
            // accepted: its limit is counted in characters. The 30 trailing blanks are allowed,
            // while 31 after the date are refused further down.
            QTest::newRow("longest correct line")
                << code25 + "," + smiles.toUtf8() + ",99999,99999,12345.78,31/12/2099" +
                       QByteArray(30, ' ')
                << QString(code25) + "|" + smiles + "|99999|99999|12345.78|2099-12-31" << 0;
        }
        // "12345.78" is the longest price at eight characters; "123456.78" at nine is refused.
        // 99999 is the largest quantity, and six digits are refused.
        QTest::newRow("8-character price") << QByteArray("P8,W,99999,0,12345.78,31/12/2099")
                                           << "P8|W|99999|0|12345.78|2099-12-31" << 0;
        QTest::newRow("price without whole part")
            << QByteArray("P1,W,1,1,.5,31/12/2099") << "P1|W|1|1|0.50|2099-12-31" << 0;
        // Quotes, semicolons and SQL-like text have to be stored exactly as written.
        QTest::newRow("quotes and apostrophes")
            << QByteArray("Q1,Bob's \"best\" nuts; 'x' OR 1=1--,1,1,0.10,31/12/2099")
            << "Q1|Bob's \"best\" nuts; 'x' OR 1=1--|1|1|0.10|2099-12-31" << 0;
        // Blanks around the description are kept, while a blank before a quantity makes the line
        // incorrect.
        QTest::newRow("blanks kept in description")
            << QByteArray("B1, Wide  ,1,1,1,31/12/2099") << "B1| Wide  |1|1|1.00|2099-12-31" << 0;

        // A heading line is treated like any other line and refused, since "Pack" is not a number.
        QTest::newRow("heading line")
            << QByteArray("Code,Description,Pack,Default,Price,Expiry") << "" << 0;
        // There is no quoting, so a comma inside the description makes seven fields and the line
        // is refused.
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
        // A line with nothing before its end is refused. It is shown as an empty line in the
        // message.
        QTest::newRow("blank line") << QByteArray("\r\n") << "" << 0;
        QTest::newRow("five fields") << QByteArray("F5,W,1,1,1.00") << "" << 0;
        QTest::newRow("seven fields") << QByteArray("F7,W,1,1,1.00,31/12/2099,x") << "" << 0;
        QTest::newRow("empty code") << QByteArray(",W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("hyphen in code") << QByteArray("A-1,W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("blank in code") << QByteArray("A 1,W,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("empty description") << QByteArray("E1,,1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("blank before quantity")
            << QByteArray("S1,W, 1,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("decimal quantity") << QByteArray("S2,W,1.5,1,1.00,31/12/2099") << "" << 0;
        QTest::newRow("two decimal points") << QByteArray("S3,W,1,1,1.0.0,31/12/2099") << "" << 0;
        QTest::newRow("negative price") << QByteArray("S4,W,1,1,-1.00,31/12/2099") << "" << 0;
        QTest::newRow("price without digits") << QByteArray("S5,W,1,1,.,31/12/2099") << "" << 0;
        QTest::newRow("empty date") << QByteArray("S6,W,1,1,1.00,") << "" << 0;
        // The day and month are in range on their own, but together they make no real date.
        QTest::newRow("impossible date") << QByteArray("S7,W,1,1,1.00,31/02/2099") << "" << 0;
        QTest::newRow("words for a date") << QByteArray("S8,W,1,1,1.00,soon") << "" << 0;
        QTest::newRow("date padded past any date format")
            << QByteArray("S9,W,1,1,1.00,31/12/2099") + QByteArray(31, ' ') << "" << 0;
    }
    void lineRules() {
        QFETCH(QByteArray, line);
        QFETCH(QString, row);
        QFETCH(int, expired);
        ImportFixture f;
        const QString path = writeFile(f.prog, line);

        f.import(path);

        // Whether the line is accepted or refused, the import must leave the vendor's menu mask in
        // place.
        QCOMPARE(menuMask(f.prog.session()), f.prog.session().vendmask);
        if (row.isEmpty()) {
            QCOMPARE(f.itemCount(), 0);
            QCOMPARE(f.prog.messages().shown().size(), 1);
            const auto& shown = f.prog.messages().shown().first();
            // For the blank-line case the message quotes an empty line, because the line end is
            // not part of the line.
            const QString text = line.endsWith("\r\n") ? QString() : QString::fromUtf8(line);
            QCOMPARE(shown.text, incorrectMessage(path, text));
            QCOMPARE(shown.title, IncorrectTitle);
            QCOMPARE(shown.icon, MsgIcon::Critical);
            // A refused line stops the import before the upload window opens.
            QCOMPARE(uploadWindow(), nullptr);
        } else {
            QCOMPARE(f.catalogue(), QStringList{row});
            QVERIFY(f.prog.messages().texts().isEmpty());
            frmupload* w = uploadWindow();
            QVERIFY(w);
            // The expired-price note appears only when prices were reset, and is empty otherwise.
            QCOMPARE(label(w, "lblresetprices"),
                     expired ? QString("There were %1 expired prices, these items prices have "
                                       "been set to £0.00")
                                   .arg(expired)
                             : QString());
        }
    }

    void lineEndsAndEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("secondDescr");
        const QByteArray a = "AA1,First,1,2,1.50,31/12/2099";
        const QByteArray b = "BB2,Second,3,4,2.25,31/12/2099";
        const QByteArray c = "CC3,Third,5,6,3.00,31/12/2099";
        // CR, CR LF and LF must each end a line, and a last line without an end must still be
        // read.
        QTest::newRow("CR") << a + "\r" + b + "\r" + c + "\r"
                            << "Second";
        QTest::newRow("CR LF") << a + "\r\n" + b + "\r\n" + c + "\r\n"
                               << "Second";
        QTest::newRow("LF") << a + "\n" + b + "\n" + c + "\n"
                            << "Second";
        QTest::newRow("mixed, last line unended") << a + "\n" + b + "\r" + c << "Second";
        // A UTF-8 byte-order mark is dropped, so the first code stays "AA1".
        QTest::newRow("byte-order mark")
            << "\xEF\xBB\xBF" + a + "\r\n" + b + "\r\n" + c << "Second";
        // The literal is split before "5" because a hex escape would otherwise take the following
        // hex digit into the same escape.
        QTest::newRow("UTF-8") << a + "\r\nBB2,Caf\xC3\xA9 \xE2\x82\xAC" +
                                      "5,3,4,2.25,31/12/2099\r\n" + c
                               << QString::fromUtf8("Café €5");
        // The same text in single-byte Windows-1252 must decode to the same description as the
        // UTF-8 row.
        QTest::newRow("Windows-1252")
            << a + "\r\nBB2,Caf\xE9 \x80" + "5,3,4,2.25,31/12/2099\r\n" + c
            << QString::fromUtf8("Café €5");
        // One mixed-ending text is encoded both ways; its emoji becomes a surrogate pair in
        // UTF-16.
        const QString unicode =
            QString::fromUtf8(a + "\r\nBB2,Caf\xC3\xA9 \xE2\x82\xAC" +
                              "5 \xF0\x9F\x98\x80,3,4,2.25,31/12/2099\n" + c + "\r");
        const QString shown = QString::fromUtf8("Café €5 \xF0\x9F\x98\x80");
        QTest::newRow("UTF-16 LE") << utf16(unicode, false) << shown;
        QTest::newRow("UTF-16 BE") << utf16(unicode, true) << shown;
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
        // Both counters show 3, meaning all 3 lines were read and the import reached the last of
        // them.
        QCOMPARE(label(w, "lblcount(0)"), QString("3"));
        QCOMPARE(label(w, "lblcount(1)"), QString("3"));
    }

    // Lines no price list can hold: refused at their start, shown short and readable.
    void refusedLinesAreShownShort_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QByteArray tail = ",1,1,1.00,31/12/2099";
        // The length is given so the embedded NUL is kept. In the message, NUL and tab are shown
        // as their visible symbols.
        QTest::newRow("NUL in description")
            << QByteArray("N1,Wid\0get", 10) + tail << QString::fromUtf8("N1,Wid␀get") + tail;
        QTest::newRow("tab in description")
            << "T1,Wid\tget" + tail << QString::fromUtf8("T1,Wid␉get") + tail;
        // A C1 control stays as it is in the message text.
        QTest::newRow("C1 control in description")
            << "C1,Wid\xC2\x85get" + tail << QString::fromUtf8("C1,Wid\xC2\x85get") + tail;
        // A high surrogate with no partner makes the UTF-16 text invalid, and the message shows it
        // as read.
        QTest::newRow("broken UTF-16 pair") << utf16("B1,W" + QString(QChar(0xD800)) + tail, false)
                                            << "B1,W" + QString(QChar(0xD800)) + tail;
        // A message quotes up to 200 characters whole; anything longer shows its first 200
        // followed by "…".
        QTest::newRow("200 characters shown whole") << QByteArray(200, 'A') << QString(200, 'A');
        // The first line is refused, so the valid L2 line after it is never imported, which the
        // item count of 0 confirms.
        QTest::newRow("long line cut to 200 characters")
            << "L1," + QByteArray(5000, 'x') + tail + "\r\nL2,W" + tail
            << "L1," + QString(197, 'x') + QString::fromUtf8("…");
        // Cutting counts characters, not bytes: 3000 three-byte euro signs are shown as 200 of
        // them plus "…".
        QTest::newRow("long line of multi-byte characters")
            << QString(3000, QChar(0x20AC)).toUtf8() + "\r\n"
            << QString(200, QChar(0x20AC)) + QString::fromUtf8("…");
        // 50 << 20 is 52,428,800 bytes with no line end, yet the message still shows only 200
        // characters.
        QTest::newRow("50 MB without a line end")
            << QByteArray(50 << 20, 'y') << QString(200, 'y') + QString::fromUtf8("…");
    }
    void refusedLinesAreShownShort() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        ImportFixture f;
        const QString path = writeFile(f.prog, bytes);
        // Clears the 50 MB copy in the test before the import runs.
        bytes.clear();

        f.import(path);

        QCOMPARE(f.prog.messages().texts(), QStringList{incorrectMessage(path, shown)});
        QCOMPARE(f.prog.messages().shown().first().title, IncorrectTitle);
        QCOMPARE(f.itemCount(), 0);
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(menuMask(f.prog.session()), f.prog.session().vendmask);
    }

    void fileWithoutLinesSaysSo_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Empty files, including those holding only a byte-order mark, get an information message
        // instead of the incorrect-line one.
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE");
    }
    void fileWithoutLinesSaysSo() {
        QFETCH(QByteArray, bytes);
        ImportFixture f;
        Session& s = f.prog.session();
        const QString path = writeFile(f.prog, bytes);
        f.import(path);
        QCOMPARE(f.prog.messages().texts(),
                 QStringList{"The file " + QDir::toNativeSeparators(path) +
                             " holds no lines, nothing has been imported"});
        QCOMPARE(f.prog.messages().shown().first().title, QString("Import Items"));
        QCOMPARE(f.prog.messages().shown().first().icon, MsgIcon::Information);
        QCOMPARE(uploadWindow(), nullptr);
        // No window was opened, so the open-window count stays at 0.
        QCOMPARE(s.openwindows, qint16(0));
        QCOMPARE(menuMask(s), s.vendmask);
    }

    void overwritesKnownCodesAndLastLineWins() {
        ImportFixture f;
        addItem(f.db(), "KEEP", "7.00", "Untouched");
        addItem(f.db(), "OVER", "1.00", "Before");
        addItem(f.db(), "SAME", "2.00", "Same");
        addItem(f.db(), "TERMS", "2.00", "Terms");
        // "over" is upper-cased to the existing OVER code, and codes that appear twice keep their
        // last line. NEW1 ends as "New two" at 1.99, and TERMS as 3, 4 and 2.75. KEEP is not in
        // the file and stays as added.
        f.import(writeFile(f.prog, "over,After,6,12,3.10,01/01/2030\r\n"
                                   "NEW1,New one,1,1,0.99,01/01/2030\r\n"
                                   "SAME,Same,1,1,2.00,31/12/2099\r\n"
                                   "TERMS,Terms,1,1,2.50,31/12/2099\r\n"
                                   "NEW1,New two,2,2,1.99,02/01/2030\r\n"
                                   "TERMS,Terms,3,4,2.75,30/12/2099\r\n"));
        QCOMPARE(f.catalogue(),
                 (QStringList{"KEEP|Untouched|1|1|7.00|2099-12-31",
                              "NEW1|New two|2|2|1.99|2030-01-02", "OVER|After|6|12|3.10|2030-01-01",
                              "SAME|Same|1|1|2.00|2099-12-31", "TERMS|Terms|3|4|2.75|2099-12-30"}));
    }

    void completedWindowAndExit() {
        ImportFixture f;
        Session& s = f.prog.session();
        // Two of the three expiries are before the test's current day, so two prices are reset.
        f.import(writeFile(f.prog, "A1,One,1,1,1.00,01/01/2020\r\nA2,Two,1,1,1.00,01/02/2020\r\n"
                                   "A3,Three,1,1,1.00,31/12/2099\r\n"));
        // The picker was given these two filters, in this order.
        QCOMPARE(f.prog.messages().lastDialogFilters,
                 (QStringList{"Comma Seperated Variable (*.csv)", "Text File(*.txt)"}));
        frmupload* w = uploadWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Uploading Information"));
        QCOMPARE(label(w, "lblinfo"), QString("The import has completed, please click on Exit"));
        QCOMPARE(label(w, "lblcountinfo(0)") + label(w, "lblcount(0)") + " " +
                     label(w, "lblcountinfo(1)") + " " + label(w, "lblcount(1)"),
                 QString("Importing Line 3 of 3"));
        QCOMPARE(label(w, "lblresetprices"),
                 QString("There were 2 expired prices, these items prices have been set to "
                         "£0.00"));
        // The note wraps and the window grows until every line of it shows.
        auto* note = w->findChild<QLabel*>("lblresetprices");
        QVERIFY(note->wordWrap());
        // QTRY_VERIFY waits for the layout to run, because the window grows only after the wrapped
        // note is laid out.
        QTRY_VERIFY(note->height() >= note->heightForWidth(note->width()));
        QCOMPARE(menuMask(s), s.vendmask);
        auto* exit = w->findChild<QPushButton*>("cmdexit");
        QCOMPARE(exit->text(), QString("E&xit"));
        QVERIFY(exit->isEnabled());
        // The open upload window counts as one open window until Exit closes it.
        QCOMPARE(s.openwindows, qint16(1));
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(s.openwindows, qint16(0));
        QVERIFY(f.prog.messages().texts().isEmpty());
    }

    void windowCannotCloseWhileImporting() {
        TempProgram prog;
        auto* w = new frmupload(prog.session());
        w->show();
        // While busy, the window keeps Exit disabled and refuses to close, so the open-window
        // count stays at 1.
        w->setBusy(true);
        QVERIFY(!w->findChild<QPushButton*>("cmdexit")->isEnabled());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(prog.session().openwindows, qint16(1));
        w->setBusy(false);
        QVERIFY(w->close());
        QCOMPARE(prog.session().openwindows, qint16(0));
    }

    void noFileChosenChangesOnlyTheMenus() {
        ImportFixture f;
        Session& s = f.prog.session();
        // An empty path means the picker was closed without a choice. Only the menus are restored,
        // with no window or message.
        f.import(QString());
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(menuMask(s), s.vendmask);
        QVERIFY(f.prog.messages().texts().isEmpty());
        QCOMPARE(s.openwindows, qint16(0));
    }

    void incorrectLineKeepsEarlierLinesAndSkipsRepricing() {
        ImportFixture f;
        Session& s = f.prog.session();
        addItem(f.db(), "A1", "1.00");
        addOrder(f.db(), "ABC1000000", "L", "2.00");
        addLine(f.db(), "ABC1000000", 1, "A1", 2, "1.00");
        // Enough good lines before the bad one to span several batches.
        QByteArray bytes = "A1,Dearer,1,1,5.00,31/12/2099\r\n";
        // A1 plus 12000 new codes give 12001 lines before the bad one, whose month is 13.
        for (int i = 0; i < 12000; ++i)
            bytes += "N" + QByteArray::number(i) + ",Item,1,1,1.00,31/12/2099\r\n";
        const QByteArray bad = "BAD,Item,1,1,1.00,31/13/2099";
        bytes += bad + "\r\nAFTER,Item,1,1,1.00,31/12/2099\r\n";
        const QString path = writeFile(f.prog, bytes);

        f.import(path);

        QCOMPARE(f.prog.messages().texts(), QStringList{incorrectMessage(path, bad)});
        // Every line before the bad one is kept, A1 with its new price. The AFTER line following
        // it is not read.
        QCOMPARE(f.itemCount(), 12001);
        QCOMPARE(itemPrice(f.db(), "A1"), *Money::parse("5.00"));
        QVERIFY(!f.db().scalar("SELECT 1 FROM items WHERE code = 'N11999'").isNull());
        QVERIFY(f.db().scalar("SELECT 1 FROM items WHERE code = 'AFTER'").isNull());
        // No repricing after an incorrect file.
        QCOMPARE(linePrice(f.db(), "ABC1000000", 1), *Money::parse("1.00"));
        QCOMPARE(orderTotal(f.db(), "ABC1000000"), *Money::parse("2.00"));
        QCOMPARE(uploadWindow(), nullptr);
        QCOMPARE(s.openwindows, qint16(0));
        QCOMPARE(menuMask(s), s.vendmask);
    }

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

        // A1 goes from 1.00 to 1.25. Order ABC1000000 becomes 2 × 1.25 + 2.00 = 4.50, and
        // ABC1000001 becomes 3 × 1.25 = 3.75. The order with status P keeps 1.00, so the message
        // counts 2 orders.
        f.import(writeFile(f.prog, "A1,Dearer,1,1,1.25,31/12/2099\r\n"));

        QCOMPARE(f.prog.messages().texts(), QStringList{"2 order values have been updated"});
        QCOMPARE(f.prog.messages().shown().first().title, QString("Orders update"));
        for (const char* id : {"ABC1000000", "ABC1000001"})
            QCOMPARE(orderTotal(f.db(), id), sumOfLines(f.db(), id));
        QCOMPARE(orderTotal(f.db(), "ABC1000000"), *Money::parse("4.50"));
        QCOMPARE(orderTotal(f.db(), "ABC1000001"), *Money::parse("3.75"));
        QCOMPARE(orderTotal(f.db(), "ABC1000002"), *Money::parse("1.00"));
    }

    void pricesReadTheSameUnderEveryLocale() {
        // Where "." groups digits, 1234.50 must still be one thousand two hundred and so on.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ImportFixture f;
        f.import(writeFile(f.prog, "G1,W,1,1,1234.50,31/12/2099\r\n"));
        // 1234.50 must be read with "." as the decimal point, giving 123450 cents.
        QCOMPARE(itemPrice(f.db(), "G1"), Money::fromCents(123450));
    }

    // A CR LF split over two reads must end one line, not two, after a short line and after
    // the skipped rest of a cut one.
    void readsLinesAcrossBufferEdges_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lastLines");
        QTest::addColumn<int>("lines");
        const QByteArray after = "\nsecond\r\n\r\nfourth";
        // 1 MiB of 'x' ends in a CR, and the LF at the start of "after" completes it. The line is
        // cut to MaxLineBytes, and the rest of it is skipped.
        QByteArray cut(1 << 20, 'x');
        cut[(1 << 20) - 1] = '\r';
        // The lines are the cut line, "second", an empty line and the unended "fourth", so 4 in
        // all.
        QTest::newRow("after a cut line")
            << cut + after
            << QStringList{QString(ImportFile::MaxLineBytes, 'x'), "second", "", "fourth"} << 4;
        // 10,280 lines of 102 bytes, then the CR of a 15-byte line as the last byte of the read.
        QByteArray shortLines;
        // 10280 × 102 = 1,048,560 bytes, plus the 16 bytes of the y line, makes 1,048,576: the
        // same 1 MiB at which the cut line's CR sits.
        for (int i = 0; i < 10280; ++i)
            shortLines += QByteArray(100, 'x') + "\r\n";
        shortLines += QByteArray(15, 'y') + "\r";
        // 10280 short lines, the y line, "second", the empty line and "fourth" make 10284 lines.
        QTest::newRow("after short lines")
            << shortLines + after << QStringList{QString(15, 'y'), "second", "", "fourth"} << 10284;
    }
    void readsLinesAcrossBufferEdges() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lastLines);
        QFETCH(int, lines);
        TempProgram prog;
        const QString path = prog.path("big.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        ImportFile file;
        QVERIFY(file.open(path));
        QStringList read;
        QString line;
        // next fills one line at a time until it returns false at the end of the file.
        while (file.next(line))
            read << line;
        QCOMPARE(read.size(), lines);
        // Only the last lines are compared, to avoid holding an expected list for every line.
        QCOMPARE(read.mid(lines - lastLines.size()), lastLines);
        // The survey and the line count must agree with the number of lines next returned.
        QCOMPARE(SurveyImportFile(path).lines, lines);
        QCOMPARE(CountLines(path), lines);
    }
};

QUORVEX_TEST(ImportTest)
#include "tst_import.moc"
