/*
 * Builds, checks and resets the vendor file the order benchmarks run over, and supplies the
 * measures they share. open() reuses a file left in the work folder only when its item count,
 * order count and next order number match what was asked for; otherwise it deletes the file with
 * its -wal and -shm companions and fills a new one in a single transaction. restore() removes what
 * a run added, so the next open() finds the sizes it checks for. spread(), msSince() and cpuMs()
 * turn timings into the printed figures, and the peak-memory pair reads and resets the kernel's
 * high-water mark through /proc.
 */
#include "benchvendor.h"

#include "barcoderules.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace benchvendor {

// Walks every position, so flags may come in any order; each value is the argument after its flag,
// and unknown arguments are skipped. --scans is held to 1..999, so --scans 5000 gives 999.
Options parseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--items")
            o.items = args[i + 1].toInt();
        else if (args[i] == "--orders")
            o.orders = args[i + 1].toInt();
        else if (args[i] == "--scans")
            o.scans = std::clamp(args[i + 1].toInt(), 1, 999);
        else if (args[i] == "--work")
            o.work = args[i + 1];
    }
    return o;
}

// Pads k to eight digits: k = 42 gives "IT00000042", so codes keep one length while k is under
// 100,000,000.
QString itemCode(int k) {
    return QStringLiteral("IT%1").arg(k, 8, 10, QLatin1Char('0'));
}

void addVendorAndItems(Database& db, int items, int orders) {
    // The next order number follows straight on from the orders fillVendor writes, which run from
    // 1000000 to 1000000 + orders - 1.
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?, 'CUST1', '1 Trade Park', 'Essex', 'CM1 2BB', 'Sam Rep', ?, "
            "'ordform.rpt')",
            Vendor, 1000000 + orders);
    Statement item = db.prepare("INSERT INTO items (code, descr, packqty, defqty, price, "
                                "priceexp) VALUES (?, ?, 6, 1, ?, '2099-12-31')");
    // Prices cycle from 100 to 5099 cents every 5000 items; the one prepared statement is reset
    // and rebound for each row.
    for (int k = 0; k < items; ++k) {
        item.reset();
        item.bindAll(itemCode(k), QStringLiteral("Bench item %1").arg(k),
                     Money::fromCents(100 + k % 5000));
        item.run();
    }
}

namespace {

void fillVendor(Database& db, int items, int orders) {
    Transaction tx(db);
    addVendorAndItems(db, items, orders);
    // The scanned codes the benchmarks build start with 99, the prefix of this one rule.
    barcodestore::Add(db, "99", 2, 1);
    const char* const statuses[] = {"L", "E", "P", "X", "S"};
    Statement head = db.prepare("INSERT INTO orderhead (orderid, orderdate, status, totalval, "
                                "reprintcount) VALUES (?, '2026-06-01', ?, ?, 0)");
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty, recvdate) "
                                "VALUES (?, ?, ?, '2026-06-01', ?, 2, 100, 200, 0, '1980-07-04')");
    for (int o = 0; o < orders; ++o) {
        // With o = 3 the id is "BEN1000003", the numbering that open() counts and restore()
        // deletes from.
        const QString id = Vendor + QString::number(1000000 + o);
        // Mostly closed orders, as a vendor's file fills over the years, with open ones among
        // them: the list holds every one that is not R or C.
        const QString status = QString::fromLatin1(statuses[o % 5]);
        head.reset();
        head.bindAll(id, status, Money::fromCents(2000));
        head.run();
        // Each line takes its order's status; its item index (o*37 + n*7919) % items spreads lines
        // over the catalogue, e.g. o = 0, n = 1 over 1,000,000 items gives itemCode(7919).
        for (int n = 1; n <= 10; ++n) {
            line.reset();
            line.bindAll(id, n, itemCode((o * 37 + n * 7919) % items), status);
            line.run();
        }
    }
    tx.commit();
}

} // namespace

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Takes the timings by value, so sorting leaves the caller's vector alone; an empty list gives all
// zeros.
Spread spread(std::vector<double> ms, double limit) {
    Spread s;
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    // upper_bound finds the first value strictly above the limit, so [5, 20, 21] with limit 20
    // counts 1.
    s.over = int(ms.end() - std::upper_bound(ms.begin(), ms.end(), limit));
    for (double v : ms)
        s.mean += v;
    s.mean /= double(ms.size());
    // The index is floor(size * 0.99), held to the last element: 999 timings give index 989, while
    // 10 give index 9, the maximum.
    s.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    s.max = ms.back();
    return s;
}

double peakMemoryMb() {
    // VmHWM is given in kB, so "VmHWM: 204800 kB" gives 200.0; -1 when the file cannot be opened
    // or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

bool resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the peak resident size on Linux; true only when the file
    // opened and its one byte was written.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

void open(Database& db, const QString& dir, int items, int orders) {
    QDir().mkpath(dir);
    const QString file = files::vendorFileName(Vendor);
    const QString path = files::vendorDbPath(dir, file);
    if (QFile::exists(path)) {
        files::openVendorDb(db, dir, file);
        const bool fits = db.scalar("SELECT count(*) FROM items").toInt() == items &&
                          db.scalar("SELECT count(*) FROM orderhead").toInt() == orders &&
                          db.scalar("SELECT nextord FROM vendor").toInt() == 1000000 + orders;
        // Closed before the removal below, so this connection does not hold the file open while it
        // is deleted.
        db.close();
        if (!fits)
            for (const char* end : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(end));
    }
    // Reached with no file either when none existed or when the mismatched one was just removed;
    // the build time is printed.
    if (!QFile::exists(path)) {
        QElapsedTimer build;
        build.start();
        files::CreateVendorDb(dir, Vendor);
        files::openVendorDb(db, dir, file);
        fillVendor(db, items, orders);
        db.close();
        std::printf("building %d items and %d orders: %.0f ms\n", items, orders, msSince(build));
    }
    // Opened again in every case, so the caller always gets the connection open.
    files::openVendorDb(db, dir, file);
}

void restore(Database& db, int orders) {
    const QString firstNew = Vendor + QString::number(1000000 + orders);
    Transaction tx(db);
    // Ids compare as text: with orders = 10000 it drops BEN1010000 and every order after it, lines
    // before headers, then puts nextord back.
    db.exec("DELETE FROM orderline WHERE orderid >= ?", firstNew);
    db.exec("DELETE FROM orderhead WHERE orderid >= ?", firstNew);
    db.exec("UPDATE vendor SET nextord = ?", 1000000 + orders);
    tx.commit();
}

} // namespace benchvendor
