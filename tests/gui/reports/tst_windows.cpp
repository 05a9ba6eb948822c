/*
 * Tests the three report windows against a temporary program with a vendor database: their
 * captions and sizes, the Outstanding Items and Order History reports read back as text from saved
 * PDFs, a missing template, the viewer's paging, zoom, printing and saving, and its Enter and
 * Escape keys. Reports are started through RunOutstandingItems, RunOrderHistory or
 * ReportWindow::show, and the open window is then found with ReportWindow::existing. cleanup
 * deletes every report window after each test, so each test starts with none open. Printing goes
 * through an installed PrintSeam, and the save dialog's answer is queued beforehand with
 * nextSaveFile.
 */
#include "drive.h"
#include "formhelpers.h"
#include "frmprintreport.h"
#include "frmrpordhist.h"
#include "frmrptoutitm.h"
#include "printseam.h"
#include "reportfixture.h"
#include "reportviewer.h"
#include "stockreports.h"
#include "testrunner.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Prints to a PDF file where the user would have chosen a printer.
struct PrintToFile : PrintSeam {
    // Output file for the next print; left empty, choosePrinter answers as the user's cancel
    // would.
    QString path;
    // Counts every call, cancelled or not, so a test can check how often a printer was asked for.
    int asked = 0;
    // Points the printer at a PDF file instead of asking the user; returning false leaves the
    // printer untouched and stops the print.
    bool choosePrinter(QPrinter& printer, QWidget*) override {
        ++asked;
        if (path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
};

// Sets how many of one order line have arrived; a line received in full, as A2 below with 2 of 2,
// drops out of Outstanding Items.
void setReceived(Database& db, const QString& orderid, int line, int qty) {
    db.exec("UPDATE orderline SET recvqty = ? WHERE orderid = ? AND line = ?", qty, orderid, line);
}

// A missing button stops the whole run with qFatal, rather than handing a null pointer to a later
// click.
QToolButton* button(QWidget* window, const char* name) {
    auto* b = window->findChild<QToolButton*>(name);
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// Saves what the window shows through its "Save as PDF" button and reads the text back.
QString savedText(ReportProgram& rp, QWidget* window, const QString& name) {
    const QString path = rp.prog.path(name);
    // Queued as the answer the save dialog gives when the button below is clicked.
    rp.prog.messages().nextSaveFile(path);
    QTest::mouseClick(button(window, "savePdf"), Qt::LeftButton);
    return pdfText(path);
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    // A report window left open would be found again by ReportWindow::existing and reused by the
    // next test, so each is deleted here.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow*>(w))
                delete w;
    }

    // The rows are matched to window types by object name in the test below.
    void windowsHaveTheirCaptionsAndSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("print") << "frmprintreport"
                               << "Print Order" << QSize(11715, 6780);
        QTest::newRow("outstanding") << "frmrptoutitm"
                                     << "Outstanding Items" << QSize(11745, 6780);
        QTest::newRow("history") << "frmrpordhist"
                                 << "Order History" << QSize(11745, 6255);
    }
    void windowsHaveTheirCaptionsAndSizes() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, twips);
        std::unique_ptr<ReportWindow> w;
        if (name == "frmprintreport")
            w.reset(new frmprintreport);
        else if (name == "frmrptoutitm")
            w.reset(new frmrptoutitm);
        else
            w.reset(new frmrpordhist);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
        // Twips are turned into pixels and rounded: at 15 twips per pixel, 11715 by 6780 twips
        // gives 781 by 452 pixels.
        const double perPixel = twipsPerPixel();
        QCOMPARE(w->size(),
                 QSize(qRound(twips.width() / perPixel), qRound(twips.height() / perPixel)));
        // Each window holds its viewer under the object name CRViewer91.
        QVERIFY(w->findChild<ReportViewer*>("CRViewer91"));
    }

    // Orders are built with lines partly received, fully received, cancelled, or under statuses
    // the report leaves out, and the saved text shows which items remain and their totals.
    void outstandingItemsListsWhatIsStillToCome() {
        ReportProgram rp;
        Database& db = rp.vendor();
        for (const char* code : {"A1", "A2", "A3", "B1", "C1", "D1", "E1", "F1"})
            orderrows::addItem(db, code, "1.00", QString("Item %1").arg(code));
        orderrows::addOrder(db, "ABC1000000", "P", "20.00");
        orderrows::addLine(db, "ABC1000000", 1, "A1", 5, "2.00", "P");
        orderrows::addLine(db, "ABC1000000", 2, "A2", 2, "3.00", "P");
        // Line status C keeps A3 off the report although none of it has arrived.
        orderrows::addLine(db, "ABC1000000", 3, "A3", 4, "1.00", "C");
        // 3 of 5 received leaves A1 with 2 outstanding, worth 2 × 2.00 = 4.00.
        setReceived(db, "ABC1000000", 1, 3);
        setReceived(db, "ABC1000000", 2, 2);
        orderrows::addOrder(db, "ABC1000001", "X", "10.00");
        orderrows::addLine(db, "ABC1000001", 1, "B1", 1, "10.00", "X");
        orderrows::addOrder(db, "ABC1000002", "S", "15.00");
        // C1: 10 ordered, 4 received below, so 6 outstanding at 1.50 = 9.00.
        orderrows::addLine(db, "ABC1000002", 1, "C1", 10, "1.50", "S");
        setReceived(db, "ABC1000002", 1, 4);
        // Orders under statuses L, R and E, one line each; none of their items may appear.
        const char* unsent[][3] = {
            {"ABC1000003", "L", "D1"}, {"ABC1000004", "R", "E1"}, {"ABC1000005", "E", "F1"}};
        for (const auto& o : unsent) {
            orderrows::addOrder(db, o[0], o[1], "1.00");
            orderrows::addLine(db, o[0], 1, o[2], 1, "1.00", o[1]);
        }
        rp.shipped("outitms.rpt");

        RunOutstandingItems(rp.prog.session(), nullptr);
        auto* window = ReportWindow::existing<frmrptoutitm>();
        QVERIFY(window && window->isVisible());
        QString text = savedText(rp, window, "outstanding.pdf");
        QVERIFY(text.contains(QRegularExpression(
            "Outstanding value by order status.*Printed\\s+Exported\\s+Part received.*Code",
            QRegularExpression::DotMatchesEverythingOption)));
        // The two spaces match a code standing as its own column in the extracted text.
        for (const char* code : {"A1", "B1", "C1"})
            QVERIFY2(text.contains(QString(code) + "  "), qPrintable(text));
        for (const char* code : {"A2", "A3", "D1", "E1", "F1"})
            QVERIFY2(!text.contains(QString(code) + "  "), qPrintable(code));
        QVERIFY(text.contains(QRegularExpression("A1\\s+Item A1\\s+5\\s+3\\s+2\\s+2.00\\s+4.00")));
        QVERIFY(text.contains(QRegularExpression("C1\\s+Item C1\\s+10\\s+4\\s+6\\s+1.50\\s+9.00")));
        // Totals over the three orders left: 2 + 1 + 6 = 9 items, worth 4.00 + 10.00 + 9.00 =
        // 23.00.
        QVERIFY(text.contains(QRegularExpression("All 3 orders\\s+9\\s+23.00")));

        // Running it again reloads the same window; then another vendor's file is read.
        setReceived(db, "ABC1000002", 1, 10);
        RunOutstandingItems(rp.prog.session(), nullptr);
        QCOMPARE(ReportWindow::existing<frmrptoutitm>(), window);
        text = savedText(rp, window, "again.pdf");
        QVERIFY(!text.contains("C1  "));
        // With C1 received in full its order drops out: 2 orders, 2 + 1 = 3 items, 4.00 + 10.00 =
        // 14.00.
        QVERIFY(text.contains(QRegularExpression("All 2 orders\\s+3\\s+14.00")));
        // A vendor with no orders; the run after it must read that vendor's data and find nothing
        // outstanding.
        rp.prog.addVendor("XYZ", "Other Supplies");
        RunOutstandingItems(rp.prog.session(), nullptr);
        text = savedText(rp, window, "other.pdf");
        QVERIFY(text.contains("Nothing is outstanding"));
        QVERIFY(text.contains("Vendor XYZ"));
        // None of the three runs showed a message box.
        QVERIFY(rp.prog.messages().shown().isEmpty());
    }

    void orderHistoryIsNewestFirstWithMonthTotals() {
        ReportProgram rp;
        Database& db = rp.vendor();
        orderrows::addOrder(db, "ABC1000000", "R", "100.00");
        orderrows::addOrder(db, "ABC1000001", "P", "20.50");
        orderrows::addOrder(db, "ABC1000002", "C", "0.00");
        // The three orders fall in two months: the first alone in the earlier one, the other two
        // together in the later one, which also gets print and reprint details.
        db.exec("UPDATE orderhead SET orderdate = '2026-05-20' WHERE orderid = 'ABC1000000'");
        db.exec("UPDATE orderhead SET orderdate = '2026-06-02', printdate = '2026-06-03', "
                "reprintdate = '2026-06-09', reprintcount = 2 WHERE orderid = 'ABC1000001'");
        db.exec("UPDATE orderhead SET orderdate = '2026-06-05' WHERE orderid = 'ABC1000002'");
        rp.shipped("vendhist.rpt");

        RunOrderHistory(rp.prog.session(), nullptr);
        auto* window = ReportWindow::existing<frmrpordhist>();
        QVERIFY(window);
        const QString text = savedText(rp, window, "history.pdf");
        // The chart of the last twelve months opens the report, its months oldest first.
        const qsizetype chart = text.indexOf("Order value by month");
        QVERIFY2(chart >= 0, qPrintable(text));
        // Each month name is searched from where the previous one was found, so finding all twelve
        // after the chart heading proves they run in order.
        qsizetype month = chart;
        for (int m = 0; m < 12; ++m) {
            const QString name = QLocale().toString(QDate(2025, 7, 1).addMonths(m), "MMMM");
            month = text.indexOf(name, month);
            QVERIFY2(month > chart, qPrintable(name));
        }
        const qsizetype table = text.indexOf("Reprints");
        QVERIFY(table > month);
        // The table lists the later month before the earlier one.
        const qsizetype june = text.indexOf("June 2026", table);
        const qsizetype may = text.indexOf("May 2026", table);
        QVERIFY2(june >= 0 && may > june, qPrintable(text));
        QVERIFY(text.indexOf("ABC1000002") < text.indexOf("ABC1000001"));
        QVERIFY(text.indexOf("ABC1000001") < may && may < text.indexOf("ABC1000000"));
        QVERIFY(text.contains(QRegularExpression(
            "ABC1000001\\s+02/06/2026\\s+Printed\\s+03/06/2026\\s+2\\s+09/06/2026\\s+20.50")));
        // The later month holds 20.50 + 0.00 = 20.50 over 2 orders; all three make 100.00 + 20.50
        // + 0.00 = 120.50.
        QVERIFY(text.contains(QRegularExpression("June 2026: 2 orders\\s+20.50")));
        QVERIFY(text.contains(QRegularExpression("May 2026: 1 orders\\s+100.00")));
        QVERIFY(text.contains(QRegularExpression("All 3 orders\\s+120.50")));
    }

    void aMissingTemplateIsReportedAndNothingShown() {
        // No template is written, so the report fails before any window opens.
        ReportProgram rp;
        RunOrderHistory(rp.prog.session(), nullptr);
        QVERIFY(!ReportWindow::existing<frmrpordhist>());
        QCOMPARE(rp.prog.messages().shown().size(), 1);
        const auto& shown = rp.prog.messages().shown().first();
        QCOMPARE(shown.text, QString("The report template %1 does not exist.")
                                 .arg(QDir::toNativeSeparators(rp.prog.path("vendhist.rpt"))));
        QCOMPARE(shown.title, QString("Order History"));
        QCOMPARE(shown.icon, MsgIcon::Critical);
    }

    void viewerPagesZoomsPrintsAndSaves() {
        ReportProgram rp;
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "1.00");
        // 150 lines on one order give at least three pages.
        for (int i = 1; i <= 150; ++i) {
            orderrows::addItem(rp.vendor(), QString("K%1").arg(i), "1.00");
            orderrows::addLine(rp.vendor(), "ABC1000000", i, QString("K%1").arg(i), 1, "1.00");
        }
        auto& window = ReportWindow::show<frmprintreport>(
            nullptr, runReport(rp.orderForm(rp.shipped("ordform.rpt"), "ABC1000000")));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ReportViewer* viewer = window.viewer();
        const int pages = viewer->pageCount();
        QVERIFY(pages >= 3);
        auto* label = window.findChild<QLabel*>("pageNumber");
        QCOMPARE(label->text(), QString("Page 1 of %1").arg(pages));
        // On the first page there is nothing to go back to.
        QVERIFY(!button(&window, "previousPage")->isEnabled());
        QTest::mouseClick(button(&window, "nextPage"), Qt::LeftButton);
        QCOMPARE(label->text(), QString("Page 2 of %1").arg(pages));
        QTest::mouseClick(button(&window, "lastPage"), Qt::LeftButton);
        // currentPage counts from zero, so the last page is pages − 1 while the label counts from
        // one.
        QCOMPARE(viewer->currentPage(), pages - 1);
        QVERIFY(!button(&window, "nextPage")->isEnabled());
        QTest::mouseClick(button(&window, "firstPage"), Qt::LeftButton);
        QCOMPARE(label->text(), QString("Page 1 of %1").arg(pages));

        auto* zoom = window.findChild<QComboBox*>("zoom");
        QCOMPARE(zoom->currentText(), QString("Fit width"));
        // A new window fits the page width; setting 1.0 gives the zoom buttons a known start.
        viewer->setZoom(1.0);
        QTest::mouseClick(button(&window, "zoomIn"), Qt::LeftButton);
        // The buttons step by a quarter: 1.0 → 1.25, then down twice → 0.75.
        QCOMPARE(viewer->zoom(), 1.25);
        QCOMPARE(zoom->currentText(), QString("125%"));
        QTest::mouseClick(button(&window, "zoomOut"), Qt::LeftButton);
        QTest::mouseClick(button(&window, "zoomOut"), Qt::LeftButton);
        QCOMPARE(viewer->zoom(), 0.75);

        PrintToFile printer;
        installPrintSeam(&printer);
        QTest::mouseClick(button(&window, "print"), Qt::LeftButton); // cancelled
        printer.path = rp.prog.path("printed.pdf");
        QTest::mouseClick(button(&window, "print"), Qt::LeftButton);
        installPrintSeam(nullptr);
        // Both clicks asked for a printer; only the second got a file name.
        QCOMPARE(printer.asked, 2);
        const QString printed = pdfText(printer.path);
        QVERIFY(printed.contains("K150"));
        // The printed copy runs to the last order line and the last page number.
        QVERIFY(printed.contains(QString("Page %1 of %1").arg(pages)));

        rp.prog.messages().nextSaveFile(QString()); // the user cancels: nothing is written
        QTest::mouseClick(button(&window, "savePdf"), Qt::LeftButton);
        QVERIFY(rp.prog.messages().shown().isEmpty());
        // A file in a folder that does not exist: the save fails with a message titled with the
        // window's caption.
        const QString nowhere = rp.prog.path("no such folder/order.pdf");
        rp.prog.messages().nextSaveFile(nowhere);
        QTest::mouseClick(button(&window, "savePdf"), Qt::LeftButton);
        QCOMPARE(rp.prog.messages().last(),
                 QString("%1 cannot be written: its folder does not exist.")
                     .arg(QDir::toNativeSeparators(nowhere)));
        QCOMPARE(rp.prog.messages().shown().last().title, QString("Print Order"));
        // A name typed without its ending gets ".pdf".
        rp.prog.messages().nextSaveFile(rp.prog.path("typed"));
        QTest::mouseClick(button(&window, "savePdf"), Qt::LeftButton);
        QVERIFY(pdfText(rp.prog.path("typed.pdf")).contains("ABC1000000"));
    }

    // Enter on a focused button of the viewer presses it; a saved file is confirmed for a few
    // seconds in the main window's status bar, or, in a window of a program without one, on
    // the window's own status line; Escape closes the window, which has no Cancel.
    void enterSavesEscapeClosesAndTheSaveIsNoted_data() {
        // Whether the window is shown over the main frame or with no parent.
        QTest::addColumn<bool>("overMain");
        QTest::addRow("over the main window") << true;
        QTest::addRow("on its own") << false;
    }
    void enterSavesEscapeClosesAndTheSaveIsNoted() {
        QFETCH(bool, overMain);
        ReportProgram rp;
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "1.00");
        StandInFrame& main = rp.prog.frame();
        auto& window = ReportWindow::show<frmprintreport>(
            overMain ? &main : nullptr,
            runReport(rp.orderForm(rp.shipped("ordform.rpt"), "ABC1000000")));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        drive::activate(&window);
        auto* ownLine = window.findChild<QStatusBar*>("sbStatusBar");
        // A window over the main frame has no status bar of its own; a window on its own has
        // sbStatusBar.
        QCOMPARE(ownLine == nullptr, overMain);

        const QString path = rp.prog.path("enter.pdf");
        rp.prog.messages().nextSaveFile(path);
        QToolButton* save = button(&window, "savePdf");
        save->setFocus();
        // Return on the focused save button presses it.
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY(pdfText(path).contains("ABC1000000"));
        const QString note = "Saved " + QDir::toNativeSeparators(path);
        if (overMain) {
            QCOMPARE(main.note(), note);
        } else {
            QCOMPARE(ownLine->currentMessage(), note);
            QCOMPARE(main.note(), QString());
            // The window's own note clears itself after MainFrame::NoteMs; the wait allows two
            // seconds more.
            QTRY_COMPARE_WITH_TIMEOUT(ownLine->currentMessage(), QString(),
                                      MainFrame::NoteMs + 2000);
        }

        // A failed save is reported and noted nowhere.
        rp.prog.messages().nextSaveFile(rp.prog.path("no such folder/x.pdf"));
        // Key_Enter presses the button too; the failed save shows the one message box, the good
        // save having shown none.
        QTest::keyClick(save, Qt::Key_Enter);
        QCOMPARE(rp.prog.messages().shown().size(), 1);
        // The stand-in keeps the last note it was given: still that of the good save.
        QCOMPARE(overMain ? main.note() : ownLine->currentMessage(), overMain ? note : QString());

        QTest::keyClick(save, Qt::Key_Escape);
        // Escape hides the window and lets go of its report.
        QVERIFY(!window.isVisible());
        QVERIFY(!window.viewer()->report());
    }
};

QUORVEX_TEST(WindowsTest)
#include "tst_windows.moc"
