// Times what a large catalogue costs when a vendor is selected and when the find list opens.
//
//   bench_catalogue [--items 1000000] [--zeroed 150000] [--orders 1000] [--work DIR]
//
// Builds a vendor file holding that many items with mixed-case descriptions, that many of them
// zeroed by an earlier selection (price 0.00 and the fixed past date), and that many open orders
// of 20 lines. Then times, each once: the index a file from an earlier version lacks being made
// when it is first opened; opening a file the program did not close itself, which reads it
// through; a vendor selection of the file as the program left it, without its messages (opening
// the file, counting and zeroing expired prices, repricing the open orders, the live-order
// check); counting the descriptions; the find list opening with its count line; type-ahead near
// the top, near the end, only by wrapping to the first entry and nowhere; showing the middle of
// the list; the item window opening; peak memory. Ends with one "<figure> <value>" line per
// figure, each timing both on the wall ("-ms") and as the processor time it took ("-cpu-ms"),
// which a busy machine does not inflate.

#include "benchvendor.h"
#include "cipherkeys.h"
#include "frmaddedititem.h"
#include "frmfind.h"
#include "itemstore.h"
#include "liveorder.h"
#include "miscmod.h"
#include "reprice.h"
#include "vendorselect.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

const QString Vendor = QStringLiteral("BEN");
const QDate Today(2026, 6, 15);
constexpr int LinesPerOrder = 20;

const char* const Words[] = {"Bolt",   "washer", "Nut",   "hinge", "Screw", "bracket",
                             "Spring", "cable",  "Clamp", "valve", "Seal",  "gasket"};

QString codeOf(int k) {
    return QStringLiteral("IT%1").arg(k, 8, 10, QLatin1Char('0'));
}

struct Sizes {
    int items = 1000000;
    int zeroed = 150000;
    int orders = 1000;
};

void fillCatalogue(Database& db, const Sizes& sizes) {
    QRandomGenerator random(7);
    Transaction tx(db);
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?, 'CUST1', '1 Trade Park', 'Essex', 'CM1 2BB', 'Sam Rep', ?, "
            "'ordform.rpt')",
            Vendor, 1000000 + sizes.orders);
    Statement insert = db.prepare("INSERT INTO items (code, descr, packqty, defqty, price, "
                                  "priceexp) VALUES (?,?,1,1,?,?)");
    // Every seventh item or so was zeroed, spread through the catalogue.
    const int zeroEvery = sizes.zeroed > 0 ? std::max(1, sizes.items / sizes.zeroed) : 0;
    int zeroed = 0;
    for (int k = 0; k < sizes.items; ++k) {
        const QString descr = QStringLiteral("%1 %2 %3")
                                  .arg(QLatin1String(Words[random.bounded(12)]),
                                       QLatin1String(Words[random.bounded(12)]))
                                  .arg(random.bounded(1000000));
        const bool zero = zeroEvery && k % zeroEvery == 0 && zeroed < sizes.zeroed;
        zeroed += zero;
        insert.reset();
        insert.bindAll(codeOf(k), descr, zero ? Money() : Money::fromCents(100 + k % 5000),
                       zero ? ExpiredPriceDate : QDate(2099, 12, 31));
        insert.run();
    }
    // The first entry in description order is the only one starting with "aaa", the last the
    // only one starting with "zz".
    db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
            "VALUES ('FIRST', 'AAA first', 1, 1, 100, '2099-12-31')");
    db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
            "VALUES ('LAST', 'zz last', 1, 1, 100, '2099-12-31')");
    Statement head = db.prepare("INSERT INTO orderhead (orderid, orderdate, status, totalval, "
                                "reprintcount) VALUES (?, '2026-06-01', 'E', ?, 0)");
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty) "
                                "VALUES (?, ?, ?, '2026-06-01', 'E', 2, ?, ?, 0)");
    for (int o = 0; o < sizes.orders; ++o) {
        const QString id = Vendor + QString::number(1000000 + o);
        Money total;
        for (int n = 1; n <= LinesPerOrder; ++n) {
            const int k = int(random.bounded(sizes.items));
            const bool zero = zeroEvery && k % zeroEvery == 0;
            const Money price = zero ? Money() : Money::fromCents(100 + k % 5000);
            line.reset();
            line.bindAll(id, n, codeOf(k), price, price * 2);
            line.run();
            total += price * 2;
        }
        head.reset();
        head.bindAll(id, total);
        head.run();
    }
    tx.commit();
}

// Processor time this process has used, in ms: unlike the clock on the wall it leaves out
// waiting for other programs on a busy machine.
double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// The figures, each as time on the wall and processor time.
struct Figures {
    std::vector<std::pair<QByteArray, double>> lines;
    double time(const char* name, const std::function<void()>& work) {
        QElapsedTimer timer;
        const double cpu = cpuMs();
        timer.start();
        work();
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        add(name, wall, cpuMs() - cpu);
        return wall;
    }
    void add(const char* name, double wall, double cpu) {
        lines.emplace_back(QByteArray(name) + "-ms", wall);
        lines.emplace_back(QByteArray(name) + "-cpu-ms", cpu);
    }
};

double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sizes sizes;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--items")
            sizes.items = args[i + 1].toInt();
        else if (args[i] == "--zeroed")
            sizes.zeroed = args[i + 1].toInt();
        else if (args[i] == "--orders")
            sizes.orders = args[i + 1].toInt();
        else if (args[i] == "--work")
            work = args[i + 1];
    }
    QTemporaryDir tmp;
    const QString dir = work.isEmpty() ? tmp.path() : work;
    QDir().mkpath(dir);
    // What the program remembers of the files it closed stays with the benchmark's files.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    Session session(dir);
    session.setMasks();
    session.clock = [] { return Today; };
    const QString file = files::vendorFileName(Vendor);
    const QString path = files::vendorDbPath(dir, file);
    Figures figures;

    // A file of the right sizes left by an earlier run in --work is used again.
    if (QFile::exists(path)) {
        Database db;
        files::openVendorDb(db, dir, file);
        const bool fits =
            db.scalar("SELECT count(*) FROM items").toInt() == sizes.items + 2 &&
            db.scalar("SELECT count(*) FROM items WHERE priceexp < '2026-01-01'").toInt() ==
                sizes.zeroed &&
            db.scalar("SELECT count(*) FROM orderhead").toInt() == sizes.orders;
        db.close();
        if (!fits)
            for (const char* end : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(end));
    }
    if (!QFile::exists(path)) {
        files::CreateVendorDb(dir, Vendor);
        Database db;
        files::openVendorDb(db, dir, file);
        std::printf("building %d items and %d orders: %.0f ms\n", sizes.items, sizes.orders,
                    timeMs([&] { fillCatalogue(db, sizes); }));
    }
    {
        // As a file from before the expiry index: the first opening for writing makes it.
        Database db;
        files::openVendorDb(db, dir, file);
        db.exec("DROP INDEX IF EXISTS items_priceexp");
        db.close();
        figures.time("index-first-open", [&] { files::openVendorDb(db, dir, file); });
    }

    // The first selection of a file this program did not close itself reads it through; closing
    // it then remembers it as whole, as every later selection finds it.
    figures.time("select-open-read-through",
                 [&] { vendorselect::OpenVendor(session, Vendor, "Bench Supplies"); });
    vendorselect::CloseVendor(session);

    // A vendor selection as its window runs it, without the messages.
    int expired = 0;
    bool live = false;
    const double selectCpu = cpuMs();
    double selectMs = 0;
    auto step = [&](const char* name, const std::function<void()>& work) {
        selectMs += figures.time(name, work);
    };
    // A program starting afresh derives the file's key at its first opening.
    cipherkeys::forget();
    step("select-open", [&] { vendorselect::OpenVendor(session, Vendor, "Bench Supplies"); });
    step("select-count-expired",
         [&] { expired = itemstore::CountExpiredPrices(session.vendconn, session.today()); });
    step("select-zero-expired",
         [&] { itemstore::ZeroExpiredPrices(session.vendconn, session.today()); });
    step("select-reprice", [&] { RepriceOpenOrders(session.vendconn); });
    step("select-live-order", [&] { live = HasLiveOrder(session.vendconn); });
    figures.add("select-total", selectMs, cpuMs() - selectCpu);
    std::printf("selection: %d expired prices counted, live order %s, pages of %d bytes\n", expired,
                live ? "found" : "none", session.vendconn.scalar("PRAGMA page_size").toInt());

    // The count alone, as the list takes it when it opens.
    figures.time("find-count", [&] {
        IndexedColumnModel counted(session.vendconn, "items", "descr");
        counted.open();
    });
    QString result;
    frmfind find(result);
    find.setaddcaption("Type item description to find");
    figures.time("find-open", [&] {
        find.setindexedsource(session.vendconn, "items", "descr");
        find.show();
        QApplication::processEvents();
    });
    std::printf("find list: %s\n", qPrintable(find.findChild<QLabel*>("lblcount")->text()));

    const struct {
        const char* figure;
        const char* typed;
    } searches[] = {{"type-ahead-near-top", "bolt w"},
                    {"type-ahead-near-end", "zz"},
                    {"type-ahead-wrapping", "aaa"},
                    {"type-ahead-nowhere", "zzz"}};
    for (const auto& s : searches) {
        find.findBox()->clear();
        figures.time(s.figure, [&] {
            find.findBox()->setText(QString::fromLatin1(s.typed));
            QApplication::processEvents();
        });
        std::printf("typed \"%s\": row %d \"%s\"\n", s.typed, find.list()->currentIndex().row(),
                    qPrintable(find.list()->currentIndex().data().toString()));
    }
    figures.time("find-show-middle", [&] {
        const QModelIndex middle = find.model()->index(find.model()->rowCount() / 2);
        find.list()->scrollTo(middle, QAbstractItemView::PositionAtTop);
        find.list()->repaint();
    });
    find.reject();

    frmaddedititem* window = nullptr;
    figures.time("item-window-open", [&] { window = ShowAddEditItems(session); });
    delete window;
    figures.lines.emplace_back("peak-mb", benchvendor::peakMemoryMb());

    for (const auto& [name, value] : figures.lines)
        std::printf("%s %.1f\n", name.constData(), value);
    return 0;
}
