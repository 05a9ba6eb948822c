// Times the order browser over a large vendor, through its window as a user drives it.
//
//   bench_calvix [--items 1000000] [--orders 10000] [--lines 50] [--work DIR]
//
// Builds (or reuses, from --work) a program folder with a system file naming one vendor whose file
// holds that many items and orders of that many lines, then measures:
//   - "Go": from pressing it to the first order shown with its lines;
//   - ">": stepping to the next order, over 200 steps (median and worst);
//   - each of the three find lists filled over every order.
// Ends with one "<figure> <value>" line per figure.

#include "benchvendor.h"
#include "frmcalvix.h"
#include "miscmod.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchvendor::itemCode;
using benchvendor::msSince;
using benchvendor::Vendor;

void buildFolder(const QString& dir, int items, int orders, int lines) {
    files::CreateSystemDb(dir);
    Database sys;
    files::openSystemDb(sys, dir);
    sys.exec("INSERT INTO vendors (vendor, code, status) VALUES ('Bench Supplies', ?, 'A')",
             Vendor);
    files::CreateVendorDb(dir, Vendor);
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(Vendor));
    Transaction tx(db);
    benchvendor::addVendorAndItems(db, items, orders);
    Statement head = db.prepare("INSERT INTO orderhead (orderid, orderdate, reference, status, "
                                "totalval, reprintcount) VALUES (?, ?, ?, 'R', 2000, 0)");
    Statement line = db.prepare("INSERT INTO orderline (orderid, line, code, linedate, status, "
                                "qty, price, lineval, recvqty, recvdate) "
                                "VALUES (?, ?, ?, '2026-06-01', 'R', 2, 100, 200, 2, "
                                "'2026-06-09')");
    for (int o = 0; o < orders; ++o) {
        const QString id = Vendor + QString::number(1000000 + o);
        head.reset();
        head.bindAll(id, QDate(2016, 1, 1).addDays(o % 3650),
                     QStringLiteral("REF%1").arg((o * 7919) % orders, 6, 10, QLatin1Char('0')));
        head.run();
        for (int n = 1; n <= lines; ++n) {
            line.reset();
            line.bindAll(id, n, itemCode((o * 37 + n * 7919) % items));
            line.run();
        }
    }
    tx.commit();
}

int option(const QStringList& args, const QString& name, int fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int items = option(args, "--items", 1000000);
    const int orders = option(args, "--orders", 10000);
    const int lines = option(args, "--lines", 50);
    QTemporaryDir scratch;
    const qsizetype workAt = args.indexOf("--work");
    const QString dir = workAt >= 0 && workAt + 1 < args.size() ? args[workAt + 1] : scratch.path();
    QDir().mkpath(dir);
    if (!QFile::exists(files::systemDbPath(dir))) {
        std::printf("building %d items, %d orders of %d lines in %s\n", items, orders, lines,
                    qPrintable(dir));
        std::fflush(stdout);
        buildFolder(dir, items, orders, lines);
    }

    Session session(dir);
    if (!OpenSystemDb(session, DbAccess::ReadOnly))
        return 1;
    auto* browser = new frmcalvix(session);
    if (!browser->load())
        return 1;
    browser->show();
    QApplication::processEvents();
    browser->findChild<QComboBox*>("cmbvendors")->setCurrentIndex(0);

    QElapsedTimer timer;
    timer.start();
    browser->findChild<QPushButton*>("cmdselvend(0)")->click();
    const double go = msSince(timer);

    QPushButton* next = browser->findChild<QPushButton*>("cmdbutton(6)");
    std::vector<double> steps;
    for (int i = 0; i < 200 && next->isEnabled(); ++i) {
        timer.restart();
        next->click();
        steps.push_back(msSince(timer));
    }
    std::sort(steps.begin(), steps.end());

    const char* const kinds[] = {"number", "reference", "date"};
    std::vector<double> finds;
    for (int k = 0; k < 3; ++k) {
        const browse::FindList& list = browse::findList(browse::FindKind(k));
        timer.restart();
        frmfind find(session.findResult, frmfind::Form::Calvix, browser);
        find.setaddcaption(QString::fromLatin1(list.caption));
        find.setrecordsource(session.vendconn, QString::fromLatin1(list.sql));
        find.setmultivalcount(list.twoColumns);
        if (k == int(browse::FindKind::Date))
            find.setfirstcolumntext(browse::findDateText);
        find.show(); // the list fills as it is shown
        finds.push_back(msSince(timer));
        find.reject();
    }

    std::printf("go-first-order-ms %.1f\n", go);
    if (!steps.empty()) {
        std::printf("next-order-median-ms %.2f\n", steps[steps.size() / 2]);
        std::printf("next-order-worst-ms %.2f\n", steps.back());
    }
    for (int k = 0; k < 3; ++k)
        std::printf("find-%s-fill-ms %.1f\n", kinds[k], finds[size_t(k)]);
    browser->close();
    return 0;
}
