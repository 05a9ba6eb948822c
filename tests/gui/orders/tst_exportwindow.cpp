/*
 * Tests order export from the order window. Picking an order in the export list exports it at
 * once, while exporting the order on screen first asks a question, whose reply is queued on the
 * message recorder before the click. Each test starts a fresh Desk and adds orders directly with
 * orderrows. It then checks the recorded messages, the window's status and info texts, the stored
 * statuses and the CSV file on the session's desktop path.
 */
#include "orderwindow.h"
#include "testrunner.h"

using namespace orderwindow;

namespace {

// Messages are in the "title|text" form that Desk::shown gives, and both concern the single order
// every test adds.
const QString Exported =
    "Export Complete|The order ABC1000001 has been exported to the desktop sucessfully";
const QString Exists = "File Exists|The export file already exists on your desktop, please "
                       "remove this file before exporting the order again";

QString exportFile(Desk& d) {
    // The file is named after the order number, so a second export of that order finds the file
    // already there.
    return QDir(d.s().desktoppath).filePath("ABC1000001.csv");
}

} // namespace

// Export as the user meets it in the order window: from the export list or for the order shown.
class ExportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void orderPickedFromTheListIsExportedAtOnce() {
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "P", "12.50");
        orderrows::addLine(d.db(), "ABC1000001", 1, "AB12", 5, "2.50", "P");
        W* w = d.open("EXPORDER");
        click(w->navButton(W::Select));

        QCOMPARE(d.shown(), QStringList{Exported});
        QCOMPARE(d.prog.messages().shown().last().icon, MsgIcon::None);
        QCOMPARE(w->header(W::Status)->text(), QString("X - EXPORTED"));
        QCOMPARE(w->info()->text(), QString("Order exported"));
        QCOMPARE(d.headerStatus("ABC1000001"), QString("X"));
        QCOMPARE(d.lineStatuses("ABC1000001"), QString("X"));
        QVERIFY(QFile::exists(exportFile(d)));
        QVERIFY(w->button(W::ExportOrder)->isEnabled());

        // Asked again for the order shown, the file left on the desktop refuses it.
        d.prog.messages().answer(true);
        click(w->button(W::ExportOrder));
        QCOMPARE(
            d.shown().mid(1),
            QStringList({"Export order?|Are you sure you want to export this order?", Exists}));
        // Unlike the completion message, the refusal carries an exclamation icon.
        QCOMPARE(d.prog.messages().shown().last().icon, MsgIcon::Exclamation);
        QCOMPARE(w->info()->text(), QString("Order export failed"));
        QCOMPARE(w->header(W::Status)->text(), QString("X - EXPORTED"));
        QCOMPARE(d.headerStatus("ABC1000001"), QString("X"));
    }

    void printedOrderShownIsExportedAfterTheQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void printedOrderShownIsExportedAfterTheQuestion() {
        QFETCH(bool, yes);
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "P", "12.50");
        W* w = d.open("LOADORDER");
        click(w->navButton(W::Select));
        // The reply is queued before the click so the export question receives it.
        d.prog.messages().answer(yes);
        click(w->button(W::ExportOrder));
        QCOMPARE(d.headerStatus("ABC1000001"), QString(yes ? "X" : "P"));
        QCOMPARE(QFile::exists(exportFile(d)), yes);
        QCOMPARE(w->info()->text(), QString(yes ? "Order exported" : "Print or export this order"));
    }

    void desktopThatCannotBeWrittenIsNamed() {
        Desk d;
        orderrows::addOrder(d.db(), "ABC1000001", "P", "12.50");
        {
            // A plain file takes the place of a folder, and it is closed at the end of this block,
            // before the window runs.
            QFile blocker(d.prog.path("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // The desktop path now lies under that file, so its folder cannot be created.
        d.s().desktoppath = d.prog.path("blocker/Desktop");
        W* w = d.open("EXPORDER");
        click(w->navButton(W::Select));
        QCOMPARE(d.shown(), QStringList{"Export Failed|The order could not be exported to " +
                                        QDir::toNativeSeparators(d.s().desktoppath) +
                                        ": the folder could not be created. The order has not been "
                                        "changed."});
        QCOMPARE(w->info()->text(), QString("Order export failed"));
        QCOMPARE(d.headerStatus("ABC1000001"), QString("P"));
    }
};

QUORVEX_TEST(ExportWindowTest)
#include "tst_exportwindow.moc"
