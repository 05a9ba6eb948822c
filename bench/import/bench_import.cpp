// Times the item import against the sqlcipher command-line client's bulk load of the same file.
//
//   bench_import [--sizes 100000,1000000] [--work DIR] [--client sqlcipher] [--keep]
//
// For each size it writes a price list (codes in random order, half of them already in the
// catalogue, about one line in seven expired), a vendor file holding that half of the
// catalogue and 1,000 open orders of 20 lines, and a copy of that file. Our import runs in a
// child process of its own (so its peak memory is its own) on the first file; the client loads
// the same price list into the copy, with the same page cache as ours. Ends with one line per
// figure and size: our time, the client's, "import-ratio <size> <ours/client>", the same three
// in processor time (which a busy machine does not inflate), the pages our import wrote and its
// peak memory.

#include "importfile.h"
#include "importwriter.h"
#include "reprice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sqlcipher/sqlite3.h>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

const QString VendorCode = QStringLiteral("BEN");
constexpr int OpenOrders = 1000;
constexpr int LinesPerOrder = 20;

QString codeOf(int k) {
    return QStringLiteral("IT%1").arg(k, 8, 10, QLatin1Char('0'));
}

// Processor time, in seconds, of the child processes that have ended so far.
double childrenCpuSeconds() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return -1;
#endif
}

long peakMemoryKiB() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

// What the vendor's price list says of item k. A third of the items known to the catalogue
// change price; descriptions and quantities stay, as they do from one price list to the next.
struct ListEntry {
    QByteArray descr;
    int packqty;
    int defqty;
    int cents;
};
ListEntry entry(int k, bool newList) {
    return {"Catalogue item " + QByteArray::number(k) + " size " + QByteArray::number(k * 7 % 100),
            1 + k % 100, 1 + k % 20, 100 + k * 37 % 99900 + (newList && k % 3 == 0 ? 5 : 0)};
}
bool expiredInList(int k) {
    return k % 7 == 3;
}

// The price list: every code 0..size-1 once, in random order.
void writePriceList(const QString& path, int size, QRandomGenerator& rng) {
    std::vector<int> order(size_t(size), 0);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk;
    for (int k : order) {
        const ListEntry e = entry(k, true);
        chunk += codeOf(k).toLatin1() + "," + e.descr + "," + QByteArray::number(e.packqty) + "," +
                 QByteArray::number(e.defqty) + "," + QByteArray::number(e.cents / 100) + "." +
                 QByteArray::number(e.cents % 100).rightJustified(2, '0') + "," +
                 (expiredInList(k) ? "01/01/2020" : "31/12/2099") + "\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// A vendor file whose catalogue holds the even codes, as the last price list left them, and
// whose open orders use them.
void writeVendorFile(const QString& dir, int size, QRandomGenerator& rng) {
    files::CreateVendorDb(dir, VendorCode);
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(VendorCode));
    Transaction tx(db);
    Statement item = db.prepare("INSERT INTO items (code, descr, packqty, defqty, price, "
                                "priceexp) VALUES (?,?,?,?,?,?)");
    auto oldPrice = [](int k) { return Money::fromCents(entry(k, false).cents); };
    for (int k = 0; k < size; k += 2) {
        const ListEntry e = entry(k, false);
        item.reset();
        item.bindAll(codeOf(k), QString::fromLatin1(e.descr), e.packqty, e.defqty, oldPrice(k),
                     QDate(2099, 12, 31));
        item.run();
    }
    Statement head = db.prepare("INSERT INTO orderhead (orderid, orderdate, status, totalval, "
                                "reprintcount) VALUES (?,?,?,?,0)");
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty) VALUES (?,?,?,?,?,?,?,?,0)");
    for (int o = 0; o < OpenOrders; ++o) {
        const QString id = VendorCode + QString::number(1000000 + o);
        const QString status = o % 2 ? QStringLiteral("E") : QStringLiteral("L");
        Money total;
        for (int l = 1; l <= LinesPerOrder; ++l) {
            const int k = 2 * int(rng.bounded(size / 2));
            const Money price = oldPrice(k);
            const int qty = 1 + int(rng.bounded(10));
            line.reset();
            line.bindAll(id, l, codeOf(k), QDate(2026, 6, 1), status, qty, price, price * qty);
            line.run();
            total += price * qty;
        }
        head.reset();
        head.bindAll(id, QDate(2026, 6, 1), status, total);
        head.run();
    }
    tx.commit();
}

// Child process: our whole import, as the menu entry runs it minus the window.
int runOurs(const QString& dir, const QString& listPath) {
    QElapsedTimer timer;
    timer.start();
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(VendorCode));
    LargePageCache cache(db);
    const ImportFileSurvey survey = SurveyImportFile(listPath);
    QElapsedTimer sincePump;
    sincePump.start();
    const ItemImportResult result =
        ImportItemFile(db, listPath, survey.utf8, QDate(2026, 6, 15), [&](int) {
            if (sincePump.elapsed() >= 50) {
                QCoreApplication::processEvents();
                sincePump.restart();
            }
        });
    if (result.outcome != ItemImportResult::Outcome::Completed) {
        std::fprintf(stderr, "import stopped at line %d: %s\n", result.lines,
                     qPrintable(result.error + result.badLine));
        return 1;
    }
    // Pages encrypted on their way to disk and decrypted on their way in: what the import costs.
    int written = 0, missed = 0, high = 0;
    sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_WRITE, &written, &high, 0);
    sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &missed, &high, 0);
    QElapsedTimer repriceTimer;
    repriceTimer.start();
    const int changed = RepriceOpenOrders(db);
    const qint64 repriceMs = repriceTimer.elapsed();
    db.close();
    std::printf("ours %.3f %ld %lld %d %d %d %d %d\n", timer.nsecsElapsed() / 1e9, peakMemoryKiB(),
                repriceMs, changed, result.lines, result.expired, written, missed);
    return 0;
}

// Child process: the repricing alone on a freshly opened file, as a vendor selection runs it.
int runReprice(const QString& dir) {
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(VendorCode));
    QElapsedTimer timer;
    timer.start();
    const int changed = RepriceOpenOrders(db);
    std::printf("reprice %lld %d\n", timer.elapsed(), changed);
    return 0;
}

// The client gets the same page cache as our import, so the two are compared on equal terms.
QString clientScript(const QString& listPath) {
    return QStringLiteral(
               "PRAGMA key = '%1';\n"
               "PRAGMA cache_size = -%3;\n"
               "PRAGMA journal_mode = WAL;\n"
               "PRAGMA synchronous = NORMAL;\n"
               "CREATE TABLE staging (code TEXT, descr TEXT, packqty INTEGER, defqty INTEGER, "
               "price TEXT, priceexp TEXT);\n"
               ".mode csv\n"
               ".import '%2' staging\n"
               "INSERT OR REPLACE INTO items (code, descr, packqty, defqty, price, priceexp) "
               "SELECT upper(code), descr, packqty, defqty, CAST(round(price * 10000) AS "
               "INTEGER), substr(priceexp, 7, 4) || '-' || substr(priceexp, 4, 2) || '-' || "
               "substr(priceexp, 1, 2) FROM staging;\n"
               "DROP TABLE staging;\n")
        .arg(QString::fromLatin1(files::VendorPassword), listPath)
        .arg(LargePageCache::CacheKiB);
}

int itemCount(const QString& dir) {
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(VendorCode));
    return db.scalar("SELECT count(*) FROM items").toInt();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--ours")
        return runOurs(args[2], args[3]);
    if (args.size() == 3 && args[1] == "--reprice")
        return runReprice(args[2]);

    QList<int> sizes = {100000, 1000000};
    QString work = QDir::temp().filePath("quorvex-bench-import");
    QString client = QStringLiteral("sqlcipher");
    // --keep leaves the generated files for a closer look (a profiler on "--ours").
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--sizes") {
            sizes.clear();
            for (const QString& s : args[i + 1].split(','))
                sizes << s.toInt();
        } else if (args[i] == "--work") {
            work = args[i + 1];
        } else if (args[i] == "--client") {
            client = args[i + 1];
        }
    }

    QStringList summary;
    QRandomGenerator rng(20260615);
    for (int size : sizes) {
        const QString dir = QDir(work).filePath(QString::number(size));
        QDir(dir).removeRecursively();
        QDir().mkpath(dir + "/client");
        const QString listPath = QDir(dir).filePath("pricelist.csv");
        writePriceList(listPath, size, rng);
        writeVendorFile(dir, size, rng);
        const QString vendorFile = files::vendorFileName(VendorCode);
        QFile::copy(QDir(dir).filePath(vendorFile), QDir(dir + "/client").filePath(vendorFile));
        if (keep) {
            QDir().mkpath(dir + "/pristine");
            QFile::copy(QDir(dir).filePath(vendorFile),
                        QDir(dir + "/pristine").filePath(vendorFile));
        }

        const double cpuBefore = childrenCpuSeconds();
        QProcess ours;
        ours.start(app.applicationFilePath(), {"--ours", dir, listPath});
        ours.waitForFinished(-1);
        const double oursCpu = childrenCpuSeconds() - cpuBefore;
        const QStringList fields = QString::fromLatin1(ours.readAllStandardOutput()).split(' ');
        if (ours.exitCode() != 0 || fields.size() < 9) {
            std::fprintf(stderr, "our import failed: %s\n", ours.readAllStandardError().data());
            return 1;
        }
        const double oursSec = fields[1].toDouble();

        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        cli.start(client, {QDir(dir + "/client").filePath(vendorFile)});
        if (!cli.waitForStarted(-1)) {
            std::fprintf(stderr, "cannot run %s: %s\n", qPrintable(client),
                         qPrintable(cli.errorString()));
            return 1;
        }
        cli.write(clientScript(listPath).toUtf8());
        cli.closeWriteChannel();
        cli.waitForFinished(-1);
        const double clientSec = timer.nsecsElapsed() / 1e9;
        const double clientCpu = childrenCpuSeconds() - cpuBefore - oursCpu;
        // The client goes on after a failed command, so its complaints count as failure.
        const QByteArray complaints = cli.readAllStandardError();
        if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0 ||
            !complaints.isEmpty()) {
            std::fprintf(stderr, "client failed: %s\n", complaints.constData());
            return 1;
        }

        const int oursRows = itemCount(dir);
        const int clientRows = itemCount(dir + "/client");
        const double ratio = oursSec / clientSec;
        std::printf("size %d: ours %.3f s (%.0f lines/s, peak memory %.1f MB, %s pages written, "
                    "%s read; %s expired; repricing %d orders of %d lines: %s ms, %s totals "
                    "changed), client %.3f s, ratio %.2f, catalogue rows %d / %d\n",
                    size, oursSec, size / oursSec, fields[2].toDouble() / 1024,
                    qPrintable(fields[7]), qPrintable(fields[8].trimmed()), qPrintable(fields[6]),
                    OpenOrders, LinesPerOrder, qPrintable(fields[3]), qPrintable(fields[4]),
                    clientSec, ratio, oursRows, clientRows);
        std::fflush(stdout);
        summary << QStringLiteral("import-ours-s %1 %2").arg(size).arg(oursSec, 0, 'f', 3)
                << QStringLiteral("import-client-s %1 %2").arg(size).arg(clientSec, 0, 'f', 3)
                << QStringLiteral("import-ratio %1 %2").arg(size).arg(ratio, 0, 'f', 2)
                << QStringLiteral("import-ours-cpu-s %1 %2").arg(size).arg(oursCpu, 0, 'f', 3)
                << QStringLiteral("import-client-cpu-s %1 %2").arg(size).arg(clientCpu, 0, 'f', 3)
                << QStringLiteral("import-cpu-ratio %1 %2")
                       .arg(size)
                       .arg(oursCpu / clientCpu, 0, 'f', 2)
                << QStringLiteral("import-pages-written %1 %2").arg(size).arg(fields[7])
                << QStringLiteral("import-peak-mb %1 %2")
                       .arg(size)
                       .arg(fields[2].toDouble() / 1024, 0, 'f', 1);
        if (!keep)
            QDir(dir).removeRecursively();
    }
    for (const QString& line : summary)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
