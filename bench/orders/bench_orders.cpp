// Times the order model over a large vendor: what a scanner waits for per line, opening a full
// order, and stepping through a long selection list.
//
//   bench_orders [--items 1000000] [--orders 10000] [--work DIR]
//
// Builds (or reuses, from --work) a vendor file with that many items, one barcode rule and that
// many orders of ten lines each, then measures:
//   - scan to line: 999 scanned barcodes, each reduced by the rule to an item code, looked up by
//     key, written as a line of a new order with its header total, committed durably; then the
//     same again without waiting for the disk at each commit, to part the model's own time from
//     the disk's;
//   - loading the 999-line order's lines with their items;
//   - stepping a selection list of every order: move, read the header, load its lines;
//   - the process's peak memory after the vendor file is built.
// Ends with one "<figure> <value>" line per figure.

#include "orderitems.h"
#include "orderlines.h"
#include "orderstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const QString Vendor = QStringLiteral("BEN");
const QDate Today(2026, 6, 15);

QString itemCode(int k) {
    return QStringLiteral("IT%1").arg(k, 8, 10, QLatin1Char('0'));
}

void fillVendor(Database& db, int items, int orders) {
    Transaction tx(db);
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?, 'CUST1', '1 Trade Park', 'Essex', 'CM1 2BB', 'Sam Rep', ?, "
            "'ordform.rpt')",
            Vendor, 1000000 + orders);
    Statement item = db.prepare("INSERT INTO items (code, descr, packqty, defqty, price, "
                                "priceexp) VALUES (?, ?, 6, 1, ?, '2099-12-31')");
    for (int k = 0; k < items; ++k) {
        item.reset();
        item.bindAll(itemCode(k), QStringLiteral("Bench item %1").arg(k),
                     Money::fromCents(100 + k % 5000));
        item.run();
    }
    barcodestore::Add(db, "99", 2, 1);
    const char* const statuses[] = {"L", "E", "P", "X", "S"};
    Statement head = db.prepare("INSERT INTO orderhead (orderid, orderdate, status, totalval, "
                                "reprintcount) VALUES (?, '2026-06-01', ?, ?, 0)");
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty, recvdate) "
                                "VALUES (?, ?, ?, '2026-06-01', ?, 2, 100, 200, 0, '1980-07-04')");
    for (int o = 0; o < orders; ++o) {
        const QString id = Vendor + QString::number(1000000 + o);
        // Mostly closed orders, as a vendor's file fills over the years, with open ones among
        // them: the list holds every one that is not R or C.
        const QString status = QString::fromLatin1(statuses[o % 5]);
        head.reset();
        head.bindAll(id, status, Money::fromCents(2000));
        head.run();
        for (int n = 1; n <= 10; ++n) {
            line.reset();
            line.bindAll(id, n, itemCode((o * 37 + n * 7919) % items), status);
            line.run();
        }
    }
    tx.commit();
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time this process has used, in ms: unlike the clock on the wall it leaves out
// waiting for the disk and for other programs on a busy machine.
double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

struct Spread {
    double cpuMean = 0;
    double mean = 0;
    double p99 = 0;
    double max = 0;
    int over = 0; // how many took longer than the limit asked for
};

Spread spread(std::vector<double> ms, double limit) {
    Spread s;
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.over = int(ms.end() - std::upper_bound(ms.begin(), ms.end(), limit));
    for (double v : ms)
        s.mean += v;
    s.mean /= double(ms.size());
    s.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    s.max = ms.back();
    return s;
}

// Peak resident memory in MB, from the kernel's account of this process; -1 where there is none.
double peakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the peak afresh, so building the file does not count; false where that is not possible.
bool resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A new order of 999 scanned lines; the time of each scan from barcode to committed line.
Spread scanOrder(Database& db, const BarcodeRules& rules, int items, QString& order) {
    order = orderstore::nextorder(db, Vendor);
    OrderHeader header;
    header.orderid = order;
    header.orderdate = Today;
    orderstore::saveheader(db, orderstore::HeaderSave::New, header);
    std::vector<double> scans;
    QElapsedTimer timer;
    const double cpuStart = cpuMs();
    for (int n = 1; n <= orderlines::MaxLine; ++n) {
        const QString scanned = QStringLiteral("99") + itemCode((n * 104729) % items) + "7";
        timer.restart();
        const orderitems::ItemLookup found = orderitems::lookupitem(db, rules, scanned);
        if (!found.item) {
            std::printf("scan %d found no item for %s\n", n, qPrintable(scanned));
            order.clear();
            return {};
        }
        orderlines::addline(db, order, found.code, 1, found.item->price, false, Today);
        scans.push_back(msSince(timer));
    }
    Spread result = spread(scans, 1.0);
    result.cpuMean = (cpuMs() - cpuStart) / double(scans.size());
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int items = 1000000;
    int orders = 10000;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--items")
            items = args[i + 1].toInt();
        else if (args[i] == "--orders")
            orders = args[i + 1].toInt();
        else if (args[i] == "--work")
            work = args[i + 1];
    }
    QTemporaryDir tmp;
    const QString dir = work.isEmpty() ? tmp.path() : work;
    QDir().mkpath(dir);
    const QString file = files::vendorFileName(Vendor);
    const QString path = files::vendorDbPath(dir, file);
    // The file of an earlier run in --work is used again while it has the sizes asked for;
    // otherwise it is built afresh.
    Database db;
    if (QFile::exists(path)) {
        files::openVendorDb(db, dir, file);
        const bool fits = db.scalar("SELECT count(*) FROM items").toInt() == items &&
                          db.scalar("SELECT count(*) FROM orderhead").toInt() == orders &&
                          db.scalar("SELECT nextord FROM vendor").toInt() == 1000000 + orders;
        db.close();
        if (!fits)
            for (const char* end : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(end));
    }
    if (!QFile::exists(path)) {
        QElapsedTimer build;
        build.start();
        files::CreateVendorDb(dir, Vendor);
        files::openVendorDb(db, dir, file);
        fillVendor(db, items, orders);
        db.close();
        std::printf("building %d items and %d orders: %.0f ms\n", items, orders, msSince(build));
    }
    const bool peakReset = resetPeakMemory();
    files::openVendorDb(db, dir, file);

    // Scan to line, first as the program runs (each line committed durably), then again with
    // commits that do not wait for the disk, which leaves the model layer's own time.
    const BarcodeRules rules = loadbarcoderules(db);
    QString order;
    const Spread scan = scanOrder(db, rules, items, order);
    std::printf("scan to line over 999 lines, durable: mean %.3f ms, 99th percentile %.3f ms, "
                "max %.3f ms\n",
                scan.mean, scan.p99, scan.max);
    db.execScript(QStringLiteral("PRAGMA synchronous = OFF"));
    QString unsynced;
    const Spread model = scanOrder(db, rules, items, unsynced);
    db.execScript(QStringLiteral("PRAGMA synchronous = FULL"));
    std::printf("scan to line over 999 lines, no disk wait: mean %.3f ms, 99th percentile %.3f "
                "ms, max %.3f ms\n",
                model.mean, model.p99, model.max);
    if (order.isEmpty() || unsynced.isEmpty())
        return 1;

    // Load the full order.
    QElapsedTimer timer;
    timer.start();
    const std::optional<OrderHeader> full = orderstore::readheader(db, order);
    const std::vector<LineRow> lines = orderlines::loadlines(db, order);
    const double load = msSince(timer);
    std::printf("loading the %d-line order: %.2f ms (total %s)\n", int(lines.size()), load,
                qPrintable(full->totalval.toString()));

    // Step the selection list.
    Keyset keys;
    timer.restart();
    orderstore::openSelection(keys, db, OrderList::All);
    const double open = msSince(timer);
    std::printf("opening the selection list of %d orders: %.2f ms\n", keys.count(), open);
    std::vector<double> steps;
    size_t shown = 0;
    const double cpuStart = cpuMs();
    for (keys.first(); int(steps.size()) < keys.count() - 1;) {
        timer.restart();
        keys.next();
        Statement row = keys.current(orderstore::HeaderRowSql);
        row.next();
        const OrderHeader h = orderstore::headerFromRow(row);
        shown += orderlines::loadlines(db, h.orderid).size();
        steps.push_back(msSince(timer));
    }
    Spread step = spread(steps, 20.0);
    step.cpuMean = (cpuMs() - cpuStart) / double(std::max<size_t>(steps.size(), 1));
    std::printf("stepping %d times (%zu lines shown): mean %.3f ms, 99th percentile %.3f ms, "
                "max %.3f ms\n",
                int(steps.size()), shown, step.mean, step.p99, step.max);
    const double peak = peakMemoryMb();
    std::printf("peak memory%s: %.1f MB\n", peakReset ? " after building" : " including building",
                peak);

    // The file goes back to what it was, so the next run with this --work starts the same.
    {
        Transaction tx(db);
        for (const QString& id : {order, unsynced}) {
            db.exec("DELETE FROM orderline WHERE orderid = ?", id);
            db.exec("DELETE FROM orderhead WHERE orderid = ?", id);
        }
        db.exec("UPDATE vendor SET nextord = ?", 1000000 + orders);
        tx.commit();
    }

    std::printf("scan-to-line-mean-ms %.3f\n", scan.mean);
    std::printf("scan-to-line-p99-ms %.3f\n", scan.p99);
    std::printf("scan-to-line-max-ms %.3f\n", scan.max);
    std::printf("scan-to-line-no-disk-wait-mean-ms %.3f\n", model.mean);
    std::printf("scan-to-line-no-disk-wait-max-ms %.3f\n", model.max);
    std::printf("scan-to-line-no-disk-wait-over-1ms %d\n", model.over);
    std::printf("scan-to-line-no-disk-wait-cpu-mean-ms %.3f\n", model.cpuMean);
    std::printf("load-999-line-order-ms %.2f\n", load);
    std::printf("selection-open-ms %.2f\n", open);
    std::printf("selection-step-mean-ms %.3f\n", step.mean);
    std::printf("selection-step-p99-ms %.3f\n", step.p99);
    std::printf("selection-step-max-ms %.3f\n", step.max);
    std::printf("selection-steps-over-20ms %d\n", step.over);
    std::printf("selection-step-cpu-mean-ms %.3f\n", step.cpuMean);
    std::printf("peak-memory-mb %.1f\n", peak);
    return 0;
}
