/*
 * Drives the order window's print path from start to finish. Each test builds a PrintDesk, which
 * ships the order form template and seeds one order with two live lines and one cancelled line.
 * The order is then printed from the PRINTORDER list, or from an order being entered, and the test
 * checks the header and line statuses, the print tracking columns, the window state string and the
 * report window. A good print marks the order P and stamps its tracking columns. A form that
 * cannot be used, or a print stopped with Escape, must leave statuses and tracking as they were
 * and show one message.
 */
#include "frmprintreport.h"
#include "orderwindow.h"
#include "reportfiles.h"
#include "reportviewer.h"
#include "sysset.h"
#include "testrunner.h"

#include <QTimer>
#include <QToolButton>

using namespace orderwindow;

namespace {

// The whole state string that stateOf gives for a printed order; tests compare it as one string,
// so any changed field fails the comparison.
const QString Printed = "nav=0 items=0 rcv=0 start=- edit=- cancel=1 header=locked code=locked "
                        "modes=1 gridtab=0";

struct PrintDesk : Desk {
    // Seeds the same order for every print test, so each test starts from header status E with
    // line statuses E, C, E.
    PrintDesk() {
        // Copies the form into the program directory under the name the print looks for; the
        // failure tests overwrite or remove this copy.
        reportfiles::ship(prog.dir(), "ordform.rpt");
        // The header total is stored as given here; the PDF check looks for it after "Total", so
        // it proves the stored header total reaches the page.
        orderrows::addOrder(db(), "ABC1000001", "E", "33.50");
        orderrows::addLine(db(), "ABC1000001", 1, "AB12", 3, "2.50", "E");
        // The cancelled middle line: printing leaves it C, and the form must leave it out.
        orderrows::addLine(db(), "ABC1000001", 2, "X1", 2, "10.00", "C");
        orderrows::addLine(db(), "ABC1000001", 3, "Q7", 5, "0.99", "E");
    }
    // printdate, reprintdate and reprintcount as stored, dates in ISO.
    QString tracking(const QString& id) {
        // NULL columns read as '-', so an order never printed reads "- - 0", and a first print
        // reads the print date followed by "- 0".
        return text("SELECT coalesce(printdate, '-') || ' ' || coalesce(reprintdate, '-') || ' ' "
                    "|| coalesce(reprintcount, '-') FROM orderhead WHERE orderid = ?",
                    id);
    }
    // Prints from the print list: the order chosen is printed without a question.
    W* printFromList(const QString& id) {
        W* w = open("PRINTORDER");
        // Steps Next until the wanted order shows. Stopping when Next is disabled keeps an unknown
        // id from looping forever; in that case the last order listed is selected.
        while (w->orderShown() != id && w->navButton(W::Next)->isEnabled())
            click(w->navButton(W::Next));
        // Select on the print list prints at once, which is why these tests expect no question.
        click(w->navButton(W::Select));
        return w;
    }
};

} // namespace

class OrderPrintTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function. Deleting leftover report and order windows keeps
    // ReportWindow::existing from returning a window from an earlier test, and keeps the
    // visible-window count in the reprint test to this test's own windows.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow*>(w) || qobject_cast<frmorder*>(w))
                delete w;
    }

    void firstPrintMarksTheOrderAndShowsItsForm() {
        PrintDesk d;
        W* w = d.printFromList("ABC1000001");
        // No message at all: a print chosen from the list asks nothing.
        QCOMPARE(d.shown(), QStringList());
        // Statuses in line order: the cancelled middle line keeps C while the other two become P.
        QCOMPARE(d.headerStatus("ABC1000001") + " " + d.lineStatuses("ABC1000001"),
                 QString("P PCP"));
        // First print: the print date is the desk's today, there is no reprint date, and the count
        // is still 0.
        QCOMPARE(d.tracking("ABC1000001"), QString("2026-06-15 - 0"));
        QCOMPARE(w->header(W::Status)->text(), QString("P - PRINTED"));
        QCOMPARE(w->info()->text(), QString("Order Printed"));
        QCOMPARE(stateOf(w), Printed);

        auto* shownIn = ReportWindow::existing<frmprintreport>();
        QVERIFY(shownIn && shownIn->isVisible());
        QCOMPARE(shownIn->windowTitle(), QString("Print Order"));
        const QString pdf = d.prog.path("printed.pdf");
        // The file the save dialog will answer is queued before the click, because the click opens
        // the dialog straight away.
        d.prog.messages().nextSaveFile(pdf);
        QTest::mouseClick(shownIn->findChild<QToolButton*>("savePdf"), Qt::LeftButton);
        const QString text = reportfiles::pdfText(pdf);
        QVERIFY2(text.contains("ABC1000001"), qPrintable(text));
        QVERIFY(
            reportfiles::leftBlock(text, "From").contains(ReadSysset(d.s().sysconn)->values[0]));
        QVERIFY(text.contains("AB12") && text.contains("Q7"));
        // The cancelled X1 line must not be on the form; the space after the code narrows the
        // match to the code as printed in a line.
        QVERIFY(!text.contains("X1 ")); // cancelled
        QVERIFY(text.contains(QRegularExpression("Total\\s+33.50")));
        // The apostrophe and double quotes must reach the page as typed, not as entity text.
        QVERIFY(text.contains("Bob's \"best\" nails"));
    }

    void reprintCountsAndStampsTheDay() {
        PrintDesk d;
        d.printFromList("ABC1000001");
        const QDate later(2026, 6, 20);
        // Moving today on shows which columns each reprint restamps.
        d.prog.setToday(later);
        W* w = d.printFromList("ABC1000001");
        QCOMPARE(d.headerStatus("ABC1000001") + " " + d.lineStatuses("ABC1000001"),
                 QString("P PCP"));
        // The reprint moves the print date as well as setting the reprint date, and raises the
        // count from 0 to 1; a third print raises it to 2 with the same day.
        QCOMPARE(d.tracking("ABC1000001"), QString("2026-06-20 2026-06-20 1"));
        d.printFromList("ABC1000001");
        QCOMPARE(d.tracking("ABC1000001"), QString("2026-06-20 2026-06-20 2"));
        // One window of its kind, holding the latest print.
        int windows = 0;
        // Counts visible print-report windows: the three prints must have reused one window rather
        // than opening a new one each time.
        for (QWidget* x : QApplication::topLevelWidgets())
            windows += qobject_cast<frmprintreport*>(x) && x->isVisible();
        QCOMPARE(windows, 1);
        QCOMPARE(w->info()->text(), QString("Order Printed"));
    }

    void anOrderBeingEnteredPrintsAfterTheQuestion() {
        PrintDesk d;
        // This order, ABC1000000, is being entered, unlike the seeded ABC1000001, so printing it
        // asks first.
        W* w = startedOrder(d);
        scanLine(w, "AB12", "2");
        scanLine(w, "X1", "1");
        QCOMPARE(d.headerStatus("ABC1000000"), QString("L"));
        // The answer is queued before the click, because the question is shown during the click.
        d.prog.messages().answer(true);
        click(w->button(W::PrintOrder));
        QCOMPARE(d.shown(), QStringList{"Print order?|Are you sure you want to print this order?"});
        // Both scanned lines print as P, and so does the header, which was L while entering.
        QCOMPARE(d.headerStatus("ABC1000000") + " " + d.lineStatuses("ABC1000000"),
                 QString("P PP"));
        QCOMPARE(d.tracking("ABC1000000"), QString("2026-06-15 - 0"));
        QCOMPARE(stateOf(w), Printed);
    }

    void aFormThatCannotBeUsedChangesNothing_data() {
        QTest::addColumn<QByteArray>("form"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "The report template FILE does not exist.";
        QTest::newRow("syntax") << QByteArray("<p>\n{{#lines}}</p>")
                                << "The report template FILE has an error on line 2: Unclosed "
                                   "section \"lines\".";
        QTest::newRow("unknown column")
            << QByteArray("<query name=\"lines\">SELECT colour FROM orderline</query>")
            << "The report template FILE has an error in the query \"lines\" on line 1: no such "
               "column: colour.";
        QTest::newRow("writes") << QByteArray("<query name=\"x\">DELETE FROM orderline</query>")
                                << "The report template FILE has an error in the query \"x\" on "
                                   "line 1: it may only read the database.";
        // Once it printed memory the engine was never given onto the form.
        QTest::newRow("memory function")
            << QByteArray("<query name=\"n\">SELECT rtreenode(2, X'00000100') AS n</query>{{#n}}"
                          "{{n}}{{/n}}")
            << "The report template FILE has an error in the query \"n\" on line 1: it calls the "
               "function rtreenode, which a report may not use.";
        // Once it took the program down with it.
        QTest::newRow("nested 20,000 deep")
            << QByteArray("<p>\n") + QByteArray("{{#ordnum}}").repeated(20000)
            << "The report template FILE has an error on line 2: sections are nested more than "
               "16 deep here.";
    }
    void aFormThatCannotBeUsedChangesNothing() {
        QFETCH(QByteArray, form);
        QFETCH(QString, message);
        PrintDesk d;
        d.printFromList("ABC1000001");
        // Puts the header back to E after the first print, so a second print that went through
        // would show as P; the lines keep P, C, P from the first print.
        d.db().exec("UPDATE orderhead SET status = 'E' WHERE orderid = 'ABC1000001'");
        const QString path = d.prog.path("ordform.rpt");
        QFile::remove(path);
        // An empty form leaves the file removed, which is the missing-template case.
        if (!form.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(form);
        }
        // Clears the messages from the first print, so only this print's message is compared.
        d.prog.messages().clear();
        // A new day, so any restamping of the tracking columns would show.
        d.prog.setToday(QDate(2026, 7, 1));
        W* w = d.printFromList("ABC1000001");
        // Exactly one message: FILE is replaced by the native path, and the sentence about the
        // order is added.
        QCOMPARE(d.prog.messages().texts(),
                 QStringList{message.replace("FILE", QDir::toNativeSeparators(path)) +
                             " The order has not been printed."});
        QCOMPARE(d.prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(d.headerStatus("ABC1000001") + " " + d.lineStatuses("ABC1000001"),
                 QString("E PCP"));
        // Tracking still holds the first print: no new date and no higher count.
        QCOMPARE(d.tracking("ABC1000001"), QString("2026-06-15 - 0"));
        QVERIFY(w->info()->text() != "Order Printed");
        // All three lines are still there, so the DELETE in the "writes" form never ran.
        QCOMPARE(d.text("SELECT count(*) FROM orderline"), QString("3"));
    }

    // A form whose query never ends offers "Stop" after a moment; stopped, nothing is printed.
    void aFormThatTakesTooLongCanBeStopped() {
        PrintDesk d;
        const QString path = d.prog.path("ordform.rpt");
        // The shipped form is replaced by one whose query never finishes.
        QFile::remove(path);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<query name=\"c\">WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                    "FROM c) SELECT count(*) AS n FROM c</query>{{#c}}{{n}}{{/c}}");
        }
        // Every 200 ms the timer presses Escape once the report window is visible and still
        // making. It can only fire inside printFromList if making the report keeps processing
        // events.
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [] {
            auto* window = ReportWindow::existing<frmprintreport>();
            if (window && window->isVisible() && window->isMaking())
                QTest::keyClick(window, Qt::Key_Escape);
        });
        stopper.start(200);
        d.printFromList("ABC1000001");
        // Stopped straight after the print, so no later Escape reaches another window.
        stopper.stop();
        QCOMPARE(d.prog.messages().texts(),
                 QStringList{QString("The report %1 was stopped before it was finished. The "
                                     "order has not been printed.")
                                 .arg(QDir::toNativeSeparators(path))});
        // The order was never printed, so the seeded statuses and the "- - 0" tracking stay as
        // they were.
        QCOMPARE(d.headerStatus("ABC1000001") + " " + d.lineStatuses("ABC1000001"),
                 QString("E ECE"));
        QCOMPARE(d.tracking("ABC1000001"), QString("- - 0"));
        // Stopping the report also removes its window.
        QVERIFY(!ReportWindow::existing<frmprintreport>());
    }
};

QUORVEX_TEST(OrderPrintTest)
#include "tst_orderprint.moc"
