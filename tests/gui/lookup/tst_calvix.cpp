/*
 * Drives the read-only order browser end to end over folders that BrowseFolder writes: picking
 * vendors, stepping through and finding orders, line texts and colours, printing to the report
 * window, export dates, keyboard handling and start-up. The helpers build a three-order vendor,
 * answer the find list from a timer queued before the click that opens it, save the print window
 * to PDF and read its text, and read the stored print-tracking columns. listing records each
 * file's name, size and MD5 so that a test can show the folder was left exactly as it was.
 */
#include "browsefixture.h"
#include "calvixstart.h"
#include "drive.h"
#include "exportrows.h"
#include "frmprintreport.h"
#include "orderstore.h"
#include "reportengine.h"
#include "reportfiles.h"
#include "testrunner.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QToolButton>

namespace {

// A file that cannot be opened gives empty bytes, so it hashes the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of the folder with its size and a digest of what it holds.
QStringList listing(const QString& dir) {
    QStringList out;
    // Entries are sorted by name, so two listings of an unchanged folder compare equal line by
    // line.
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        out << QString("%1 %2 %3")
                   .arg(file.fileName())
                   .arg(file.size())
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash(bytesOf(file.filePath()), QCryptographicHash::Md5)
                           .toHex()));
    return out;
}

// Three orders of vendor ABC: the second has lines in every colour and a line whose item is gone.
void threeOrders(BrowseFolder& f) {
    Database& db = f.addVendor("ABC", "Acme Supplies");
    orderrows::addItem(db, "BOLT", "1.25", "Hex bolt");
    orderrows::addItem(db, "NUT", "0.10", "Nut");
    orderrows::addOrder(db, "ABC1000000", "P", "10.00");
    orderrows::addOrder(db, "ABC1000001", "S", "20.00");
    orderrows::addOrder(db, "ABC1000002", "R", "30.00");
    db.exec("UPDATE orderhead SET reference = 'PO-7', name = 'Jo', orderdate = '2026-05-20' "
            "WHERE orderid = 'ABC1000001'");
    orderrows::addLine(db, "ABC1000001", 1, "BOLT", 4, "1.25", "S");
    orderrows::addLine(db, "ABC1000001", 2, "GONE", 1, "3.00", "C");
    orderrows::addLine(db, "ABC1000001", 3, "NUT", 10, "0.10", "R");
    db.exec("UPDATE orderline SET recvdate = ? WHERE orderid = 'ABC1000001'", QDate(1980, 7, 4));
    db.exec("UPDATE orderline SET recvqty = 10, recvdate = ? WHERE line = 3", QDate(2026, 6, 3));
}

// Answers the find list once it is open: types the text and presses Enter.
void pickInFindList(const QString& typed) {
    // The timer fires the next time events are processed, which is expected to happen while the
    // find list opened by the caller's next click is showing. If no visible window named frmfind
    // exists at that moment, the test fails.
    QTimer::singleShot(0, [typed] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmfind" && w->isVisible()) {
                auto* box = w->findChild<QLineEdit*>("txtfind");
                QTest::keyClicks(box, typed);
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
        QFAIL("no find list open");
    });
}

// Saves what the print window shows as a PDF, as the user would from its viewer, and reads it.
QString savedPrint(BrowseFolder& f) {
    auto* shownIn = ReportWindow::existing<frmprintreport>();
    // Returns empty text when no print window is showing, so a check for an order number fails
    // cleanly.
    if (!shownIn || !shownIn->isVisible())
        return QString();
    const QString pdf = f.prog.path("printed.pdf");
    // Any earlier PDF is removed first so that an old file is never read, and nextSaveFile then
    // gives the save dialog its answer.
    QFile::remove(pdf);
    f.prog.messages().nextSaveFile(pdf);
    QTest::mouseClick(shownIn->findChild<QToolButton*>("savePdf"), Qt::LeftButton);
    return reportfiles::pdfText(pdf);
}

// printdate, reprintdate and reprintcount as stored, read from the browser's own connection.
QString tracking(BrowseFolder& f, const QString& orderid) {
    // Reads through the session's vendor connection, the one the browser uses. Missing values
    // print as "-", so an order that was never printed reads "- - 0" in the print test.
    return f.prog.session()
        .vendconn
        .scalar("SELECT coalesce(printdate, '-') || ' ' || coalesce(reprintdate, '-') || ' ' || "
                "coalesce(reprintcount, '-') FROM orderhead WHERE orderid = ?",
                orderid)
        .toString();
}

} // namespace

class CalvixTest : public QObject {
    Q_OBJECT

private slots:
    // A vendor with status D is listed as "code - name - D". After Go, its status box reads
    // Deactivated on red and the list is locked. Select Another unlocks the list, clears the box
    // back to green and closes the vendor connection.
    void deactivatedVendorShowsOnRed() {
        BrowseFolder f;
        f.addVendor("ABC", "Acme Supplies");
        f.addVendor("OLD", "Old Traders", "D");
        f.open();
        auto* list = f.part<QComboBox>("cmbvendors");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(1), QString("OLD - Old Traders - D"));
        QVERIFY(!f.part("txtvend(0)")->isVisible());
        f.go("OLD");
        auto* status = f.part<QLineEdit>("txtvenstat");
        QCOMPARE(status->text(), QString("Deactivated"));
        QCOMPARE(status->palette().color(QPalette::Base), QColor(255, 0, 0));
        QCOMPARE(f.part<QLineEdit>("txtvend(0)")->text(), QString("CUST1"));
        QCOMPARE(f.part<QLineEdit>("txtvend(13)")->text(), QString("1000003"));
        QVERIFY(f.part("txtvend(0)")->isVisible());
        QVERIFY(!list->isEnabled());
        QVERIFY(f.part<QPushButton>("cmdselvend(1)")->isEnabled());
        // The vendor has no orders, so loading it should end with this message.
        QCOMPARE(f.prog.messages().last(), QString("There are no orders to load with this vendor"));
        QCOMPARE(f.prog.messages().shown().last().title, QString("No Orders"));

        QTest::mouseClick(f.part<QPushButton>("cmdselvend(1)"), Qt::LeftButton);
        QVERIFY(list->isEnabled());
        QCOMPARE(status->text(), QString());
        QCOMPARE(status->palette().color(QPalette::Base), QColor(0, 255, 0));
        QVERIFY(!f.prog.session().vendconn.isOpen());
        f.go("ABC");
        QCOMPARE(status->text(), QString("Active"));
    }

    // With one order, Print is the only navigation button enabled, the find buttons 0 to 2 stay
    // disabled, and button 8 stays enabled.
    void oneOrderAllowsOnlyPrint() {
        BrowseFolder f;
        Database& db = f.addVendor("ONE", "Single Order Ltd");
        orderrows::addOrder(db, "ONE1000000", "E", "12.50");
        f.open();
        f.go("ONE");
        QCOMPARE(f.navigation(), QString("00100"));
        for (int i = 0; i <= 2; ++i)
            QVERIFY(!f.button(i)->isEnabled());
        QVERIFY(f.button(8)->isEnabled());
        QCOMPARE(f.part<QLabel>("lblnavinfo")->text(), QString("Order 1 of 1"));
        QCOMPARE(f.head(0), QString("ONE1000000"));
        // The order date is shown as dd/MM/yyyy.
        QCOMPARE(f.head(1), QString("01/06/2026"));
        QCOMPARE(f.head(4), QString("E"));
        QCOMPARE(f.head(5), QString("12.50"));
    }

    // Going by navigation(), which reads buttons 3 to 7, button 6 is > and button 7 is >|. The
    // last order has no lines, so cell(1,1) is empty there. Back on the first order through |<,
    // the find buttons are enabled, unlike with a single order.
    void steppingThroughThreeOrders() {
        BrowseFolder f;
        threeOrders(f);
        f.open();
        f.go("ABC");
        QCOMPARE(f.navigation(), QString("00111"));
        QTest::mouseClick(f.button(6), Qt::LeftButton);
        QCOMPARE(f.navigation(), QString("11111"));
        QCOMPARE(f.part<QLabel>("lblnavinfo")->text(), QString("Order 2 of 3"));
        QCOMPARE(f.head(0), QString("ABC1000001"));
        QCOMPARE(f.head(3), QString("PO-7"));
        QTest::mouseClick(f.button(7), Qt::LeftButton);
        QCOMPARE(f.navigation(), QString("11100"));
        QCOMPARE(f.head(0), QString("ABC1000002"));
        QCOMPARE(f.cell(1, 1), QString());
        QTest::mouseClick(f.button(3), Qt::LeftButton);
        QCOMPARE(f.head(0), QString("ABC1000000"));
        for (int i = 0; i <= 2; ++i)
            QVERIFY(f.button(i)->isEnabled());
    }

    void linesWithTheirTextsAndColours() {
        BrowseFolder f;
        threeOrders(f);
        f.open();
        f.go("ABC");
        QTest::mouseClick(f.button(6), Qt::LeftButton);
        // Row indexes follow line numbers. Row 999 is numbered although it holds no line, and 5.00
        // in column 5 is 4 × 1.25.
        QCOMPARE(f.cell(1, 0), QString("1"));
        QCOMPARE(f.cell(999, 0), QString("999"));
        QCOMPARE(f.cell(1, 1), QString("BOLT"));
        QCOMPARE(f.cell(1, 2), QString("Hex bolt"));
        QCOMPARE(f.cell(1, 3), QString("4"));
        QCOMPARE(f.cell(1, 4), QString("1.25"));
        QCOMPARE(f.cell(1, 5), QString("5.00"));
        QCOMPARE(f.cell(1, 6), QString("01/06/2026"));
        QCOMPARE(f.cell(1, 7), QString("0"));
        QCOMPARE(f.cell(1, 8), QString("NULL"));
        QCOMPARE(f.cell(1, 9), QString("S"));
        // Item GONE has no item record, so the description falls back to this fixed text.
        QCOMPARE(f.cell(2, 2), QString("No Item Description Found"));
        QCOMPARE(f.cell(3, 7), QString("10"));
        QCOMPARE(f.cell(3, 8), QString("03/06/2026"));
        // Status S shows yellow in the item and status cells, the cancelled line C shows red, the
        // received line R shows green, and a row without a line stays white.
        QCOMPARE(f.cellColour(1, 1), QColor(255, 255, 0));
        QCOMPARE(f.cellColour(1, 9), QColor(255, 255, 0));
        QCOMPARE(f.cellColour(2, 5), QColor(255, 0, 0));
        QCOMPARE(f.cellColour(3, 2), QColor(0, 255, 0));
        QCOMPARE(f.cellColour(4, 2), QColor(255, 255, 255));
    }

    void lineNumberedAboveTheGridIsStillShown() {
        BrowseFolder f;
        Database& db = f.addVendor("BIG", "Big Orders");
        orderrows::addOrder(db, "BIG1000000", "E", "0.00");
        // Lines numbered 1000 and 1001 grow the grid to 1002 rows counting row 0. The grid should
        // then scroll so that the last line is in view and the first visible row is 900 or later.
        orderrows::addLine(db, "BIG1000000", 1000, "X1", 1, "1.00");
        orderrows::addLine(db, "BIG1000000", 1001, "X2", 2, "1.00");
        f.open();
        f.go("BIG");
        auto* grid = f.part<QTableView>("flxlines");
        QCOMPARE(grid->model()->rowCount(), 1002);
        QCOMPARE(f.cell(1001, 1), QString("X2"));
        QCOMPARE(f.cell(1001, 0), QString("1001"));
        // The last line is in view.
        const QRect last = grid->visualRect(grid->model()->index(1001, 1));
        QVERIFY(grid->viewport()->rect().contains(last.center()));
        QVERIFY(grid->rowAt(0) >= 900);
    }

    void findsLandOnTheChosenOrder_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("order");
        // Finding by number ignores case, finding by reference accepts typed text with a dash in
        // it, and a date typed as dd/MM finds the order with that date.
        QTest::newRow("by number") << 0 << "abc1000002"
                                   << "ABC1000002";
        QTest::newRow("by reference with a dash") << 1 << "po-"
                                                  << "ABC1000001";
        QTest::newRow("by date as the user writes it") << 2 << "01/06"
                                                       << "ABC1000000";
    }
    void findsLandOnTheChosenOrder() {
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(QString, order);
        BrowseFolder f;
        threeOrders(f);
        // Orders without a reference are given ZZ so that every order has one to list.
        f.vendorDb().exec("UPDATE orderhead SET reference = 'ZZ' WHERE reference IS NULL");
        f.open();
        f.go("ABC");
        // The test starts on the last order, so landing on the chosen order shows that the find
        // moved the browser.
        QTest::mouseClick(f.button(7), Qt::LeftButton);
        pickInFindList(typed);
        QTest::mouseClick(f.button(button), Qt::LeftButton);
        QCOMPARE(f.head(0), order);
        QCOMPARE(f.prog.session().findResult, QString());
        QVERIFY(f.prog.messages().texts().filter("not found").isEmpty());
    }

    void findListShowsDatesAsTheUserWritesThem() {
        BrowseFolder f;
        threeOrders(f);
        f.open();
        f.go("ABC");
        // The date list is expected to start with order two, its date written dd/MM/yyyy before
        // the order number. Rejecting the list cancels the find, so the browser stays on the first
        // order.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* find = qobject_cast<frmfind*>(w); find && find->isVisible()) {
                    QCOMPARE(find->model()->entry(0), QString("20/05/2026-ABC1000001"));
                    find->reject();
                }
        });
        QTest::mouseClick(f.button(2), Qt::LeftButton);
        QCOMPARE(f.head(0), QString("ABC1000000"));
    }

    void printShowsTheOrderOnTheGenericFormAndMarksNothing() {
        BrowseFolder f;
        threeOrders(f);
        f.addOrganisation();
        reportfiles::ship(f.prog.dir(), "prtord.rpt");
        // The stored print dates and count are set beforehand so that the test can show printing
        // leaves them unchanged.
        f.vendorDb().exec("UPDATE orderhead SET printdate = ?, reprintdate = ?, reprintcount = 2 "
                          "WHERE orderid = 'ABC1000001'",
                          QDate(2026, 5, 21), QDate(2026, 5, 28));
        f.open();
        f.go("ABC");
        QTest::mouseClick(f.button(6), Qt::LeftButton);
        // Print on order two should open a separate window titled Print Order and show no message.
        QTest::mouseClick(f.button(5), Qt::LeftButton);
        QVERIFY(f.prog.messages().shown().isEmpty());
        auto* shownIn = ReportWindow::existing<frmprintreport>();
        QVERIFY(shownIn && shownIn->isVisible() && shownIn->isWindow());
        QCOMPARE(shownIn->windowTitle(), QString("Print Order"));

        const QString text = savedPrint(f);
        QVERIFY2(text.contains("ABC1000001"), qPrintable(text));
        QVERIFY(text.contains("Acme Supplies"));
        // The business's details a line each, the empty ones left out.
        QCOMPARE(reportfiles::leftBlock(text, "From"),
                 QStringList({"From", "Acme Ltd", "1 High St", "CT1 1AA", "Contact: Jo Bloggs",
                              "jo@acme.test"}));
        QVERIFY(text.contains("BOLT") && text.contains("NUT"));
        // Line GONE has status C, so the printed order leaves it out.
        QVERIFY(!text.contains("GONE")); // cancelled
        QCOMPARE(tracking(f, "ABC1000001"), QString("2026-05-21 2026-05-28 2"));
        QCOMPARE(tracking(f, "ABC1000000"), QString("- - 0"));
        QCOMPARE(f.head(0), QString("ABC1000001"));
        QCOMPARE(f.navigation(), QString("11111"));
    }

    // prtord.rpt is not in the folder, so Print should name the missing template by its native
    // path under the Print Order title, open no window, and leave the mask as it is on the first
    // order.
    void printWithoutItsFormSaysSoAndShowsNothing() {
        BrowseFolder f;
        threeOrders(f);
        f.open();
        f.go("ABC");
        QTest::mouseClick(f.button(5), Qt::LeftButton);
        const QString form = QDir::toNativeSeparators(f.prog.path("prtord.rpt"));
        QCOMPARE(f.prog.messages().last(),
                 QString("The report template %1 does not exist.").arg(form));
        QCOMPARE(f.prog.messages().shown().last().title, QString("Print Order"));
        QVERIFY(!ReportWindow::existing<frmprintreport>());
        QCOMPARE(f.navigation(), QString("00111"));
    }

    // Once the browser printed memory the engine was never given onto the form.
    void aFormCallingAMemoryFunctionIsRefused() {
        BrowseFolder f;
        threeOrders(f);
        {
            QFile form(f.prog.path("prtord.rpt"));
            QVERIFY(form.open(QIODevice::WriteOnly));
            // The template's query calls a function that the report engine refuses. The message
            // names the query, its line in the template and the function, and no print window
            // opens.
            form.write("<p>{{ordnum}}</p>\n<query name=\"n\">SELECT rtreenode(2, X'00000100') "
                       "AS node</query>{{#n}}{{node}}{{/n}}");
        }
        f.open();
        f.go("ABC");
        QTest::mouseClick(f.button(5), Qt::LeftButton);
        QCOMPARE(f.prog.messages().last(),
                 QString("The report template %1 has an error in the query \"n\" on line 2: it "
                         "calls the function rtreenode, which a report may not use.")
                     .arg(QDir::toNativeSeparators(f.prog.path("prtord.rpt"))));
        QVERIFY(!ReportWindow::existing<frmprintreport>());
    }

    void missingVendorFileIsNamedAndTheListStaysUsable() {
        BrowseFolder f;
        f.addVendor("ABC", "Acme Supplies");
        f.addVendor("GON", "Gone Ltd");
        // The files are closed first so that GON's file can be removed.
        f.closeFiles();
        QVERIFY(QFile::remove(f.prog.path("GONvendor.mdb")));
        f.open();
        // Go on the deleted file should report the full native path and the word "missing". The
        // vendor list stays enabled and the detail boxes stay hidden, so ABC can still be chosen.
        f.go("GON");
        QVERIFY(f.prog.messages().last().contains(
            QDir::toNativeSeparators(f.prog.path("GONvendor.mdb"))));
        QVERIFY(f.prog.messages().last().contains("missing"));
        QVERIFY(f.part("cmbvendors")->isEnabled());
        QVERIFY(!f.part("txtvend(0)")->isVisible());
        f.go("ABC");
        QCOMPARE(f.part<QLineEdit>("txtvenstat")->text(), QString("Active"));
    }

    void noVendorsEndsTheBrowser() {
        BrowseFolder f;
        f.open();
        // A system file with no vendors makes load() return false, so the window is never shown,
        // and the closing message carries the Exclamation icon.
        QVERIFY(!f.loaded());
        QCOMPARE(f.prog.messages().last(),
                 QString("There are no vendors to select, Calvix will now close"));
        QCOMPARE(f.prog.messages().shown().last().title, QString("No Vendors"));
        QCOMPARE(f.prog.messages().shown().last().icon, MsgIcon::Exclamation);
    }

    // Enter presses the focused button, "Go" and "Select Another" included; Escape, with no
    // Cancel in the browser, presses "E&xit", and in the print window closes that window alone.
    void enterPressesTheFocusedButtonAndEscapeExits() {
        BrowseFolder f;
        threeOrders(f);
        f.addOrganisation();
        reportfiles::ship(f.prog.dir(), "prtord.rpt");
        frmcalvix& w = f.open();
        drive::activate(&w);
        auto* list = f.part<QComboBox>("cmbvendors");
        // The vendor is chosen by index instead of with go() so that Go can be pressed from the
        // keyboard below.
        list->setCurrentIndex(list->findText("ABC", Qt::MatchStartsWith));
        auto press = [](QPushButton* b, Qt::Key key = Qt::Key_Return) {
            b->setFocus();
            QTest::keyClick(b, key);
        };
        press(f.part<QPushButton>("cmdselvend(0)"));
        QCOMPARE(f.head(0), QString("ABC1000000"));
        QVERIFY(!list->isEnabled());
        // Enter on the keypad works like Return.
        press(f.button(6), Qt::Key_Enter);
        QCOMPARE(f.head(0), QString("ABC1000001"));
        press(f.part<QPushButton>("cmdselvend(1)"));
        QVERIFY(list->isEnabled());
        QCOMPARE(f.head(0), QString());
        press(f.part<QPushButton>("cmdselvend(0)"));
        QCOMPARE(f.head(0), QString("ABC1000000"));

        press(f.button(5));
        auto* printed = ReportWindow::existing<frmprintreport>();
        QVERIFY(printed && printed->isVisible());
        drive::activate(printed);
        // Escape in the print window should hide only that window and leave the browser showing.
        QTest::keyClick(printed->findChild<QToolButton*>("savePdf"), Qt::Key_Escape);
        QVERIFY(!printed->isVisible());
        QVERIFY(w.isVisible());

        drive::activate(&w);
        // Escape in the browser should hide it and close the vendor connection without showing any
        // message.
        QTest::keyClick(f.button(6), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!f.prog.session().vendconn.isOpen());
        QVERIFY(f.prog.messages().shown().isEmpty());
    }

    // An export dates the order: the order history lists the date under "Exported" and the
    // browser shows it in "Export Date".
    void theExportDateIsShownInTheHistoryAndTheBrowser() {
        BrowseFolder f;
        threeOrders(f);
        f.addOrganisation();
        Database& db = f.vendorDb();
        {
            Database sys;
            files::openSystemDb(sys, f.prog.dir());
            // exportOrder is called directly with a fixed date, and the test then checks that only
            // ABC1000000 stores an export date.
            const orderexport::Outcome out = orderexport::exportOrder(
                sys, db, f.prog.path("Desktop"), "ABC1000000", "Acme Supplies", QDate(2026, 6, 12));
            QCOMPARE(out.kind, orderexport::Outcome::Kind::Exported);
        }
        QCOMPARE(orderstore::readheader(db, "ABC1000000")->exportdate, QDate(2026, 6, 12));
        QCOMPARE(orderstore::readheader(db, "ABC1000001")->exportdate, QDate());

        ReportRequest history;
        history.templatePath = reportfiles::ship(f.prog.dir(), "vendhist.rpt");
        history.databasePath = db.path();
        history.password = QString::fromLatin1(files::VendorPassword);
        history.today = f.prog.session().today();
        const QString pdf = f.prog.path("history.pdf");
        // The history report is run on the vendor file and saved as PDF. The pattern uses \s+
        // between fields, so any spacing in the extracted text is accepted.
        runReport(history)->savePdf(pdf);
        const QString text = reportfiles::pdfText(pdf);
        // Order, date, status, no reprints and the export date, then the total.
        QVERIFY2(text.contains(QRegularExpression("ABC1000000\\s+01/06/2026\\s+Exported\\s+0\\s+"
                                                  "12/06/2026\\s+10.00")),
                 qPrintable(text));

        f.open();
        f.go("ABC");
        QCOMPARE(f.part<QLabel>("lblorderh(9)")->text(), QString("Export Date"));
        QCOMPARE(f.head(0), QString("ABC1000000"));
        // head(9) shows the export date in long form, and it empties on order two, which was never
        // exported.
        QCOMPARE(f.head(9), QString("Friday, 12 June 2026"));
        QTest::mouseClick(f.button(6), Qt::LeftButton);
        QCOMPARE(f.head(9), QString());
    }

    // A read-only browser leaves the folder as it found it: no log or shared-memory file made
    // beside a file closed cleanly, and none changed beside one whose program was killed; the
    // orders in that log are shown all the same.
    void browsingAndPrintingLeaveTheFolderAsFound_data() {
        QTest::addColumn<bool>("logLeft");
        QTest::newRow("files closed cleanly") << false;
        QTest::newRow("a log left by a killed program") << true;
    }
    void browsingAndPrintingLeaveTheFolderAsFound() {
        QFETCH(bool, logLeft);
        BrowseFolder f;
        threeOrders(f);
        f.addOrganisation();
        reportfiles::ship(f.prog.dir(), "prtord.rpt");
        // With automatic checkpoints off, the new order stays in the -wal file. The three files'
        // bytes are captured while open and written back after closing, which undoes the clean
        // close folding the log into the database.
        if (logLeft) {
            // The files as a program killed after its last commit leaves them.
            Database& db = f.vendorDb();
            db.execScript("PRAGMA wal_autocheckpoint = 0");
            orderrows::addOrder(db, "ABC1000003", "X", "40.00");
            const QStringList names{"ABCvendor.mdb", "ABCvendor.mdb-wal", "ABCvendor.mdb-shm"};
            QList<QByteArray> kept;
            for (const QString& name : names)
                kept << bytesOf(f.prog.path(name));
            f.closeFiles();
            for (int i = 0; i < names.size(); ++i) {
                QFile file(f.prog.path(names[i]));
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(kept[i]);
            }
        }
        f.closeFiles();
        const QStringList before = listing(f.prog.dir());
        // The -wal file must be there only in the killed-program row.
        QCOMPARE(before.filter("-wal").size(), logLeft ? 1 : 0);
        f.open();
        f.go("ABC");
        QCOMPARE(f.part<QLabel>("lblnavinfo")->text(),
                 QString("Order 1 of %1").arg(logLeft ? 4 : 3));
        QTest::mouseClick(f.button(6), Qt::LeftButton);
        pickInFindList("po");
        QTest::mouseClick(f.button(1), Qt::LeftButton);
        QTest::mouseClick(f.button(5), Qt::LeftButton);
        QVERIFY(savedPrint(f).contains("ABC1000001"));
        QFile::remove(f.prog.path("printed.pdf"));
        QTest::mouseClick(f.button(7), Qt::LeftButton);
        QCOMPARE(f.head(0), QString(logLeft ? "ABC1000003" : "ABC1000002"));
        QTest::mouseClick(f.part<QPushButton>("cmdselvend(1)"), Qt::LeftButton);
        f.go("ABC");
        // After button 8 the vendor connection must be closed. The system connection and the lock
        // are then released by hand, so the final listing can be compared with the one taken
        // before opening.
        QTest::mouseClick(f.button(8), Qt::LeftButton);
        QVERIFY(!f.prog.session().vendconn.isOpen());
        f.prog.session().sysconn.close();
        f.prog.session().lock.release();
        QCOMPARE(listing(f.prog.dir()), before);
    }

    void startUpNeverCreatesAndShowsItsVersion() {
        TempProgram prog;
        QStringList steps;
        // In an empty folder, RunCalvix stops after its first step, creates neither the system
        // file nor its lock file, and shows no message.
        QVERIFY(!RunCalvix(prog.session(), [&](const QString& s) { steps << s; }));
        QVERIFY(!QFile::exists(prog.path("quorvex.mdb")));
        QVERIFY(!QFile::exists(prog.path("quorvex.ldb")));
        QCOMPARE(steps, QStringList{"Checking system database..."});
        QVERIFY(prog.messages().shown().isEmpty());
        QCOMPARE(frmsplash::versionLine("Quorvex Calvix"), QString("Quorvex Calvix v1.0"));
    }

    void startUpOpensAndHoldsTheLock() {
        BrowseFolder f;
        f.addVendor("ABC", "Acme Supplies");
        f.closeFiles();
        QStringList steps;
        // With a system file present, both steps run, the lock file exists, and the folder reports
        // the database as in use.
        QVERIFY(RunCalvix(f.prog.session(), [&](const QString& s) { steps << s; }));
        QCOMPARE(steps, (QStringList{"Checking system database...", "Opening the database..."}));
        QVERIFY(QFile::exists(f.prog.path("quorvex.ldb")));
        QVERIFY(files::databaseInUse(f.prog.dir()));
        frmcalvix* browser = nullptr;
        // QTRY_VERIFY polls until a visible browser appears among the top-level windows, because
        // start-up shows it later.
        QTRY_VERIFY((browser = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<frmcalvix*>(w); b && b->isVisible())
                    return b;
            return static_cast<frmcalvix*>(nullptr);
        }()));
        QCOMPARE(browser->windowTitle(), QString("Calvix"));
    }
};

QUORVEX_TEST(CalvixTest)
#include "tst_calvix.moc"
