// Times the find list and the item window over a large catalogue.
//
//   bench_find [--items 1000000] [--work DIR]
//
// Builds a vendor file holding that many items with mixed-case descriptions, then times: the
// find list opening (query, fill, count line), type-ahead for a prefix found near the top, one
// found only by wrapping to the first entry and one found nowhere (a full pass), and the item
// window opening on the same catalogue. Ends with one "find-fill-ms <items> <ms>" line.

#include "frmaddedititem.h"
#include "frmfind.h"
#include "miscmod.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char* const Words[] = {"Bolt",   "washer", "Nut",   "hinge", "Screw", "bracket",
                             "Spring", "cable",  "Clamp", "valve", "Seal",  "gasket"};

void fillCatalogue(Database& db, int count) {
    QRandomGenerator random(7);
    Transaction tx(db);
    Statement insert = db.prepare("INSERT INTO items (code, descr, packqty, defqty, price, "
                                  "priceexp) VALUES (?,?,1,1,?,?)");
    for (int k = 0; k < count; ++k) {
        const QString descr = QStringLiteral("%1 %2 %3")
                                  .arg(QLatin1String(Words[random.bounded(12)]),
                                       QLatin1String(Words[random.bounded(12)]))
                                  .arg(random.bounded(1000000));
        insert.reset();
        insert.bindAll(QStringLiteral("IT%1").arg(k, 8, 10, QLatin1Char('0')), descr,
                       Money::fromCents(100 + k % 5000), QDate(2099, 12, 31));
        insert.run();
    }
    // The first entry in description order is the only one starting with "aaa".
    db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
            "VALUES ('FIRST', 'AAA first', 1, 1, 100, '2099-12-31')");
    tx.commit();
}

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
    int items = 1000000;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--items")
            items = args[i + 1].toInt();
        else if (args[i] == "--work")
            work = args[i + 1];
    }
    QTemporaryDir tmp;
    const QString dir = work.isEmpty() ? tmp.path() : work;
    QDir().mkpath(dir);
    Session session(dir);
    session.setMasks();
    session.vendorCode = "BEN";
    session.vendorName = "Bench Supplies";
    // A catalogue of the right size left by an earlier run in --work is used again.
    const QString file = files::vendorFileName("BEN");
    if (QFile::exists(files::vendorDbPath(dir, file))) {
        OpenVendorDb(session, file);
        if (session.vendconn.scalar("SELECT COUNT(*) FROM items").toInt() != items + 1) {
            session.vendconn.close();
            QFile::remove(files::vendorDbPath(dir, file));
        }
    }
    if (!session.vendconn.isOpen()) {
        files::CreateVendorDb(dir, "BEN");
        OpenVendorDb(session, file);
        std::printf("building %d items: %.0f ms\n", items,
                    timeMs([&] { fillCatalogue(session.vendconn, items); }));
    }

    QString result;
    frmfind find(result);
    double fill = timeMs([&] {
        find.setaddcaption("Type item description to find");
        find.setrecordsource(session.vendconn, "Select descr From Items order by descr");
        find.show();
    });
    std::printf("find list open and fill: %.0f ms (%s)\n", fill,
                qPrintable(find.findChild<QLabel*>("lblcount")->text()));

    const struct {
        const char* label;
        const char* typed;
    } searches[] = {{"near the top", "bolt w"},
                    {"only by wrapping to the first entry", "aaa"},
                    {"nowhere (a full pass, selection kept)", "zzz"}};
    for (const auto& s : searches) {
        int row = -1;
        const double search =
            timeMs([&] { row = find.model()->findPrefix(QString::fromLatin1(s.typed)); });
        std::printf("prefix search alone %s: %.1f ms (row %d)\n", s.label, search, row);
    }
    for (const auto& s : searches) {
        find.findBox()->clear();
        const double ms = timeMs([&] { find.findBox()->setText(QString::fromLatin1(s.typed)); });
        std::printf("type-ahead %s: %.1f ms (row %d)\n", s.label, ms,
                    find.list()->currentIndex().row());
    }
    find.reject();

    frmaddedititem* window = nullptr;
    std::printf("item window open: %.0f ms\n", timeMs([&] { window = ShowAddEditItems(session); }));
    delete window;

    std::printf("find-fill-ms %d %.0f\n", items, fill);
    return 0;
}
