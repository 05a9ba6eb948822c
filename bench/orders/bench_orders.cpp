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

#include "benchvendor.h"
#include "orderitems.h"
#include "orderlines.h"
#include "orderstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace benchvendor;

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
    const Options options = parseOptions(app.arguments());
    const int items = options.items;
    const int orders = options.orders;
    const QString& work = options.work;
    QTemporaryDir tmp;
    Database db;
    open(db, work.isEmpty() ? tmp.path() : work, items, orders);
    const bool peakReset = resetPeakMemory();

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
    orderstore::openSelection(keys, db, OrderList::ToLoad);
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
    restore(db, orders);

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
