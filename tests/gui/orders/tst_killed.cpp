/*
 * Checks that killing the program outright at any point of an order export or a receipt leaves the
 * vendor database and desktop consistent once they are read again. Each test walks kill points
 * from 1 upward, resetting the order with KillDesk::fresh each time. KillDesk::killedAt then
 * closes the parent's connections, runs the step in a child process that opens the files itself
 * and may be killed at that point, and reopens before the checks. A loop ends only when the child
 * finishes unkilled, so every point before completion has been exercised.
 */
#include "childprocess.h"
#include "exportrows.h"
#include "fixture.h"
#include "orderlines.h"
#include "orderrows.h"
#include "orderstore.h"
#include "testrunner.h"

#include <QtTest>
#include <functional>

namespace {

const QString Id = "ABC1000001";
const QDate Today(2026, 6, 15);

// Vendor ABC with one order, its connections closed so a child process can work on the files.
struct KillDesk {
    TempProgram prog;
    KillDesk() {
        // Sets the default locale, which the export in the child takes through QLocale(), so
        // number formatting does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
    }
    Database& db() { return prog.session().vendconn; }
    QString headerStatus() { return orderrows::headerStatus(db(), Id); }
    QString lineStatuses() { return orderrows::lineStatuses(db(), Id); }
    QString desktop() { return prog.session().desktoppath; }
    QString file() { return QDir(desktop()).filePath(Id + ".csv"); }
    // No order and an empty desktop, for the next run.
    void fresh() {
        db().exec("DELETE FROM orderline");
        db().exec("DELETE FROM orderhead");
        // Every file, hidden ones included, is removed so leftovers from the previous kill point
        // cannot be mistaken for this run's.
        QDir desk(desktop());
        for (const QString& name : desk.entryList(QDir::Files | QDir::Hidden))
            QVERIFY(desk.remove(name));
    }
    void closeAll() {
        prog.session().vendconn.close();
        prog.session().sysconn.close();
    }
    void reopen() {
        files::openSystemDb(prog.session().sysconn, prog.dir());
        files::openVendorDb(db(), prog.dir(), "ABCvendor.mdb");
    }
    // In a child process killed at `point`: opens the files and runs `work` on the vendor's.
    childprocess::Result killedAt(
        int point,
        const std::function<void(Database& sys, Database& vendor, childprocess::Child&)>& work) {
        closeAll();
        const QString dir = prog.dir();
        // The child opens its own connections to the same directory and hands its vendor
        // connection to the child object before work runs; r.end tells whether it finished, was
        // killed or failed.
        const childprocess::Result r = childprocess::run(point, [&](childprocess::Child& child) {
            Database sys;
            Database vendor;
            files::openSystemDb(sys, dir);
            files::openVendorDb(vendor, dir, "ABCvendor.mdb");
            child.onStatements(vendor);
            work(sys, vendor, child);
        });
        // Reopened whatever happened, so the checks read what the child left on disk.
        reopen();
        return r;
    }
    // Files beside where the export goes, other than the export itself.
    QStringList leftOnTheDesktop() {
        // Hidden files are listed too, so a temporary or half-written file under another name
        // shows up.
        QStringList names = QDir(desktop()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(Id + ".csv");
        return names;
    }
};

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    // A missing or unreadable file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One seeded order line: ordered quantity, quantity already received, and line status.
struct Line {
    const char* code;
    int qty;
    int received;
    const char* status;
};

} // namespace

// Lets QList<Line> be used as a QTest data column.
Q_DECLARE_METATYPE(Line)

// A program killed outright (kill -9) at any point of an export or a receipt leaves nothing that
// disagrees once the vendor is selected again.
class KilledTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Runs before each test, skipping it where no kill point can be set.
        if (!childprocess::available())
            QSKIP("this system cannot kill a child process at a chosen point");
    }

    void anExportKilledAnywhereLeavesTheFileExactlyWhenTheOrderIsX_data() {
        QTest::addColumn<QString>("status");
        QTest::newRow("printed") << "P";
        // Sent again after its file was removed: it stays X with or without the new file.
        QTest::newRow("exported before") << "X";
    }
    void anExportKilledAnywhereLeavesTheFileExactlyWhenTheOrderIsX() {
        QFETCH(QString, status);
        int point = 1;
        QStringList seen;
        KillDesk d;
        for (;; ++point) {
            d.fresh();
            orderrows::addOrder(d.db(), Id, status, "33.50");
            for (int line = 1; line <= 3; ++line)
                orderrows::addLine(d.db(), Id, line, "AB12", line, "2.50", status);
            // The whole file the export should write, computed before any attempt, so a file left
            // afterwards can be compared byte for byte.
            const QByteArray whole = orderexport::fileContents(
                orderexport::exportRows(d.prog.session().sysconn, d.db(), Id, "Acme Supplies"));
            const childprocess::Result r =
                d.killedAt(point, [&](Database& sys, Database& vendor, childprocess::Child& c) {
                    // Each export step calls c.step(), giving the child a point where it may be
                    // killed.
                    orderexport::exportOrder(sys, vendor, d.desktop(), Id, "Acme Supplies",
                                             QDate(2026, 6, 15), QLocale(),
                                             [&](orderexport::ExportStep) { c.step(); });
                });
            // A failed child, unlike a killed or finished one, fails the test and names the point.
            QVERIFY2(r.end != childprocess::End::Failed, qPrintable(QString::number(point)));
            // What the kill left: whether the file exists, the header status and any other desktop
            // files, kept for the message if too few points are reached.
            const QString left =
                QStringLiteral("%1%2 %3").arg(QFile::exists(d.file()) ? "file " : "",
                                              d.headerStatus(), d.leftOnTheDesktop().join(','));
            seen << left;

            // The next selection of the vendor settles what was left.
            orderexport::settle(d.db(), d.desktop(), "ABC");
            const QString after = d.headerStatus();
            const QString where = QString("point %1, left %2").arg(point).arg(left);
            // A printed order must end X exactly when its file exists; one already X stays X
            // whether or not the file survived.
            if (status == "P")
                QVERIFY2(QFile::exists(d.file()) == (after == "X"), qPrintable(where));
            else
                QVERIFY2(after == "X", qPrintable(where));
            // All three lines carry the header's status letter.
            QCOMPARE(d.lineStatuses(), QString(3, after[0]));
            QCOMPARE(d.leftOnTheDesktop(), QStringList());
            // A file in place is the whole file, never a part of it.
            if (QFile::exists(d.file()))
                QCOMPARE(contentsOf(d.file()), whole);
            // Only an unkilled run ends the loop, and it must have completed the export.
            if (r.end == childprocess::End::Finished) {
                QCOMPARE(after, QString("X"));
                QVERIFY(QFile::exists(d.file()));
                break;
            }
        }
        // Every point was reached: the writing and ready names, the status, the file's own name.
        QVERIFY2(point >= 9, qPrintable(seen.join(" | ")));
    }

    void aReceiptKilledAnywhereNeverLeavesAnOrderOpenWithNothingOutstanding_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("action");
        // Rows: receiving the last outstanding line, receiving all on a part-received order with a
        // cancelled line, and starting to receive an order whose only line is cancelled.
        QTest::newRow("the last line received")
            << "S" << QList<Line>{{"AB12", 5, 5, "R"}, {"X1", 2, 0, "S"}} << "line";
        QTest::newRow("receive all")
            << "S" << QList<Line>{{"AB12", 5, 2, "S"}, {"X1", 2, 0, "S"}, {"Q7", 3, 0, "C"}}
            << "all";
        QTest::newRow("nothing to receive") << "X" << QList<Line>{{"AB12", 5, 0, "C"}} << "start";
    }
    void aReceiptKilledAnywhereNeverLeavesAnOrderOpenWithNothingOutstanding() {
        QFETCH(QString, status);
        QFETCH(QList<Line>, lines);
        QFETCH(QString, action);
        KillDesk d;
        for (int point = 1;; ++point) {
            d.fresh();
            orderrows::addOrder(d.db(), Id, status, "0.00");
            int number = 0;
            for (const Line& l : lines) {
                orderrows::addLine(d.db(), Id, ++number, l.code, l.qty, "2.50", l.status);
                // The received quantity is written directly once each line is added.
                d.db().exec("UPDATE orderline SET recvqty = ? WHERE orderid = ? AND line = ?",
                            l.received, Id, number);
            }
            // What the order window does for each.
            const childprocess::Result r =
                d.killedAt(point, [&](Database&, Database& vendor, childprocess::Child&) {
                    if (action == "line") {
                        orderlines::receiveLine(vendor, Id, "X1", 2, Today);
                        if (orderlines::receiptTotals(vendor, Id).complete())
                            orderlines::closeReceived(vendor, Id, Today);
                    } else if (action == "all") {
                        orderlines::closeReceived(vendor, Id, Today);
                    } else {
                        orderlines::startReceiving(vendor, Id, Today);
                        if (orderlines::receiptTotals(vendor, Id).complete())
                            orderlines::closeReceived(vendor, Id, Today);
                    }
                });
            QVERIFY(r.end != childprocess::End::Failed);
            const QString header = d.headerStatus();
            // Outstanding is judged by the same receipt totals the receiving code consults.
            const bool outstanding = !orderlines::receiptTotals(d.db(), Id).complete();
            const QString where =
                QString("point %1: %2 %3").arg(point).arg(header, d.lineStatuses());
            // Part received only while something is outstanding, closed only when nothing is, and
            // every line follows the header.
            if (header == "S")
                QVERIFY2(outstanding, qPrintable(where));
            if (header == "R")
                QVERIFY2(!outstanding, qPrintable(where));
            if (header == "R")
                QVERIFY2(!d.lineStatuses().contains('S'), qPrintable(where));
            // A finished run must end received, and at least points 1 and 2 must have killed the
            // child before it.
            if (r.end == childprocess::End::Finished) {
                QCOMPARE(header, QString("R"));
                QVERIFY(point > 2);
                break;
            }
        }
    }
};

QUORVEX_TEST(KilledTest)
#include "tst_killed.moc"
