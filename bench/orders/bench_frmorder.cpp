// Times the order window over a large vendor, driven as a person (and a scanner) would drive it:
//
//   bench_frmorder [--items 1000000] [--orders 10000] [--scans 999] [--work DIR]
//
// Over the bench vendor file (see benchvendor.h) with one more order of 999 lines, it measures:
//   - opening the window on the load list and stepping to that order, which fills the grid;
//   - stepping back through the load list, a step at a time;
//   - a scanner typing a barcode and Enter, then Enter for the quantity, every 50 ms into a new
//     order: the time each scan takes the window, and whether every scan became its line;
//   - the process's peak memory with the window open.
// Ends with one "<figure> <value>" line per figure.

#include "benchvendor.h"
#include "frmorder.h"
#include "miscmod.h"
#include "ordergrid.h"
#include "orderstore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace benchvendor;

namespace {

constexpr int ScanEveryMs = 50;

QString scanned(int n, int items) {
    return QStringLiteral("99") + itemCode((n * 7919) % items) + "7";
}

// The order the load list reaches last: status X sorts last, and it is the newest.
QString addFullOrder(Database& db, int items) {
    const QString id = orderstore::nextorder(db, Vendor);
    Transaction tx(db);
    db.exec("INSERT INTO orderhead (orderid, orderdate, status, totalval, reprintcount) "
            "VALUES (?, '2026-06-01', 'X', ?, 0)",
            id, Money::fromCents(100 * 999));
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty, recvdate) "
                                "VALUES (?, ?, ?, '2026-06-01', 'X', 1, 100, 100, 0, "
                                "'1980-07-04')");
    for (int n = 1; n <= 999; ++n) {
        line.reset();
        line.bindAll(id, n, itemCode((n * 104729) % items));
        line.run();
    }
    tx.commit();
    return id;
}

void press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Keys go where the keyboard's keys go: to whichever box has the focus when each arrives.
void type(frmorder* w, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(w->focusWidget(), c.toLatin1());
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
}

struct ScanRun {
    Spread spread;
    int late = 0; // scans that took the window longer than the scanner's pace
};

ScanRun scanInto(frmorder* w, int scans, int items) {
    std::vector<double> times;
    QElapsedTimer timer;
    QTimer scanner;
    QEventLoop done;
    int n = 0;
    QObject::connect(&scanner, &QTimer::timeout, [&] {
        timer.restart();
        type(w, scanned(++n, items));
        type(w, QString()); // the default quantity
        times.push_back(msSince(timer));
        if (n == scans)
            done.quit();
    });
    scanner.start(ScanEveryMs);
    done.exec();
    scanner.stop();
    ScanRun run;
    run.spread = spread(times, ScanEveryMs);
    run.late = run.spread.over;
    return run;
}

// Scans that did not end as their own line, with the item the barcode names.
int lostScans(Database& db, const QString& order, int scans, int items) {
    int lost = 0;
    Statement lines = db.query("SELECT line, code, qty FROM orderline WHERE orderid = ? ORDER BY "
                               "line",
                               order);
    int n = 0;
    while (lines.next()) {
        ++n;
        const QString expected = scanned(n, items).mid(2, 10);
        if (lines.toInt(0) != n || lines.text(1) != expected || lines.toInt(2) != 1)
            ++lost;
    }
    return lost + std::max(0, scans - n);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parseOptions(app.arguments());
    const int items = options.items;
    const int orders = options.orders;
    const int scans = options.scans;
    const QString& work = options.work;
    QTemporaryDir tmp;
    Session session(work.isEmpty() ? tmp.path() : work);
    session.setMasks();
    session.clock = [] { return Today; };
    session.vendorCode = Vendor;
    session.vendorName = QStringLiteral("Bench Supplies");
    Database& db = session.vendconn;
    open(db, session.programDir, items, orders);
    const QString full = addFullOrder(db, items);
    const bool peakReset = resetPeakMemory();

    // Open on the load list, then step to the full order.
    QElapsedTimer timer;
    timer.start();
    frmorder* w = ShowOrderWindow(session, QStringLiteral("LOADORDER"));
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    const double open = msSince(timer);
    timer.restart();
    press(w->navButton(frmorder::Last));
    QApplication::processEvents();
    const double load = msSince(timer);
    if (w->orderShown() != full || w->grid()->lines()->cellText(999, 1).isEmpty()) {
        std::printf("the load list did not end on the full order %s\n", qPrintable(full));
        return 1;
    }
    std::printf("opening the window on %s: %.1f ms, stepping to the 999-line order: %.1f ms\n",
                qPrintable(w->navInfo()->text()), open, load);

    // Step back through the list.
    std::vector<double> steps;
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        press(w->navButton(frmorder::Previous));
        QApplication::processEvents();
        steps.push_back(msSince(timer));
    }
    const Spread step = spread(steps, 20.0);
    std::printf("200 steps back: mean %.2f ms, 99th percentile %.2f ms, max %.2f ms\n", step.mean,
                step.p99, step.max);

    // A new order, filled by the scanner.
    press(w->cancelListButton());
    press(w->button(frmorder::NewOrder));
    press(w->startButton());
    const QString scannedOrder = w->orderShown();
    const ScanRun run = scanInto(w, scans, items);
    const int lost = lostScans(db, scannedOrder, scans, items);
    std::printf("%d scans every %d ms: mean %.2f ms, 99th percentile %.2f ms, max %.2f ms, "
                "%d late, %d lost\n",
                scans, ScanEveryMs, run.spread.mean, run.spread.p99, run.spread.max, run.late,
                lost);
    const double peak = peakMemoryMb();
    std::printf("peak memory with the window open%s: %.1f MB\n",
                peakReset ? "" : " (including building)", peak);

    w->close();
    delete w;
    restore(db, orders);

    std::printf("window-open-ms %.1f\n", open);
    std::printf("window-step-to-999-line-order-ms %.1f\n", load);
    std::printf("window-open-and-load-999-line-order-ms %.1f\n", open + load);
    std::printf("window-step-mean-ms %.2f\n", step.mean);
    std::printf("window-step-max-ms %.2f\n", step.max);
    std::printf("window-steps-over-20ms %d\n", step.over);
    std::printf("window-scan-mean-ms %.2f\n", run.spread.mean);
    std::printf("window-scan-p99-ms %.2f\n", run.spread.p99);
    std::printf("window-scan-max-ms %.2f\n", run.spread.max);
    std::printf("window-scans-over-50ms %d\n", run.late);
    std::printf("window-scans-lost %d\n", lost);
    std::printf("window-peak-memory-mb %.1f\n", peak);
    return lost == 0 ? 0 : 1;
}
