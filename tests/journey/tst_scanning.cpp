#include "fixture.h"
#include "frmorder.h"
#include "frmprintreport.h"
#include "itemstore.h"
#include "maindrive.h"
#include "ordergrid.h"
#include "orderrows.h"
#include "reportfiles.h"
#include "scanner.h"
#include "startup.h"
#include "testrunner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <map>

namespace {

const QString Id = "ABC1000000";

struct Stock {
    const char* code;
    const char* price;
    int defqty;
};

// Eight characters a code, as the counter's labels print them.
constexpr Stock Catalogue[] = {
    {"AB120001", "2.50", 4},   {"AB120002", "1.25", 1}, {"AB120003", "10.00", 2},
    {"AB120004", "0.99", 12},  {"AB120005", "3.40", 1}, {"AB120006", "7.00", 6},
    {"AB120007", "0.10", 100}, {"AB120008", "5.55", 1}, {"AB120009", "12.00", 3},
    {"AB120010", "4.20", 2},
};

// Twenty scans, some items more than once and one straight after itself.
const QStringList Burst = {
    "AB120001", "AB120002", "AB120003", "AB120001", "AB120004", "AB120005", "AB120005",
    "AB120006", "AB120007", "AB120002", "AB120008", "AB120009", "AB120010", "AB120001",
    "AB120003", "AB120004", "AB120006", "AB120007", "AB120009", "AB120010",
};

struct Counter {
    TempProgram prog;
    Counter() {
        QSettings("Quorvex", "Quorvex").remove("Settings/ScanAddsAtOnce");
        reportfiles::ship(prog.dir(), "ordform.rpt");
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        for (const Stock& stock : Catalogue) {
            Item item;
            item.code = stock.code;
            item.descr = QStringLiteral("Item ") + stock.code;
            item.price = *Money::parse(QString::fromLatin1(stock.price));
            item.packqty = 1;
            item.defqty = stock.defqty;
            item.priceexp = QDate(2099, 12, 31);
            itemstore::Add(s().vendconn, item);
        }
        InstallMenus(s());
        ApplyMenuMask(s(), s().vendmask);
    }
    Session& s() { return prog.session(); }
    frmorder* window() {
        for (frmorder* w : mainWindow(s()).findChildren<frmorder*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The order window from its menu entry, in front as the user has it.
    frmorder* open(const char* entry) {
        mainWindow(s()).entry(entry)->trigger();
        frmorder* w = window();
        if (w) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
        return w;
    }
    QString lines() {
        return orderrows::lineValues(s().vendconn, Id, "code || ' ' || qty || ' ' || status", ",");
    }
    QString received(int line) {
        return s()
            .vendconn
            .scalar("SELECT recvqty FROM orderline WHERE orderid = ? AND line = ?", Id, line)
            .toString();
    }
};

void click(QAbstractButton* button) {
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeAndEnter(QLineEdit* box, const QString& text) {
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The lines and the total the burst should give: each item once, in the order first scanned,
// its default quantity for every scan of it.
std::pair<QString, Money> expectedOrder() {
    QStringList order;
    std::map<QString, int> scans;
    for (const QString& code : Burst)
        if (scans[code]++ == 0)
            order << code;
    QStringList lines;
    Money total;
    for (const QString& code : order)
        for (const Stock& stock : Catalogue)
            if (code == QLatin1String(stock.code)) {
                const int qty = scans[code] * stock.defqty;
                lines << code + " " + QString::number(qty) + " L";
                total += *Money::parse(QString::fromLatin1(stock.price)) * qty;
            }
    return {lines.join(','), total};
}

} // namespace

// The counter with a handheld scanner: codes scanned as fast as the scanner types them, and the
// goods booked in by scanning them again when they come.
class ScanningJourney : public QObject {
    Q_OBJECT

private slots:
    void aBurstOfScansGivesEveryLine() {
        Counter c;
        frmorder* w = c.open("mnuNewOrd");
        QVERIFY(w);
        QCheckBox* tick = w->scanAddsBox();
        QCOMPARE(tick->text(), QString("Add scanned items at once"));
        QVERIFY(!tick->isChecked());
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        QVERIFY(tick->isChecked());
        typeAndEnter(w->header(frmorder::ContactName), "Counter");
        click(w->startButton());
        QCOMPARE(w->focusWidget(), w->item(frmorder::Code));

        Scanner scanner;
        scanner.scan(Burst);
        QVERIFY(scanner.waitTaken());
        QCOMPARE(scanner.lost(), 0);
        const auto [lines, total] = expectedOrder();
        QCOMPARE(c.lines(), lines);
        QCOMPARE(w->header(frmorder::Total)->text(), total.toString());
        QCOMPARE(orderrows::orderTotal(c.s().vendconn, Id), total);
        QCOMPARE(w->item(frmorder::Code)->text(), QString());
        QCOMPARE(w->focusWidget(), w->item(frmorder::Code));
        QCOMPARE(c.prog.messages().shown().size(), 0);

        // The choice stays with the workstation.
        click(w->button(frmorder::Exit));
        QCOMPARE(QSettings("Quorvex", "Quorvex").value("Settings/ScanAddsAtOnce").toBool(), true);
        w = c.open("mnuNewOrd");
        QVERIFY(w->scanAddsBox()->isChecked());
        click(w->button(frmorder::Exit));
    }

    void untickedEachQuantityIsAskedFor() {
        Counter c;
        frmorder* w = c.open("mnuNewOrd");
        QVERIFY(!w->scanAddsBox()->isChecked());
        typeAndEnter(w->header(frmorder::ContactName), "Counter");
        click(w->startButton());

        // The first code shows its item and waits for the quantity; the next scan types over
        // it, as far as the box takes, and what follows is no quantity.
        Scanner scanner;
        scanner.scan(Burst);
        QVERIFY(scanner.waitTaken());
        QCOMPARE(c.lines(), QString());
        QCOMPARE(w->item(frmorder::Code)->text(), QString("AB120001"));
        QVERIFY(w->item(frmorder::Code)->isReadOnly());
        QCOMPARE(w->item(frmorder::Qty)->text(), QString("AB120"));
        QCOMPARE(w->focusWidget(), w->item(frmorder::Qty));

        // A quantity typed over it makes the line, as it always has.
        w->item(frmorder::Qty)->selectAll();
        typeAndEnter(w->item(frmorder::Qty), "3");
        QCOMPARE(c.lines(), QString("AB120001 3 L"));
        QCOMPARE(w->header(frmorder::Total)->text(), QString("7.50"));
        click(w->button(frmorder::Exit));
    }

    void goodsAreBookedInByScanning() {
        Counter c;
        orderrows::addOrder(c.s().vendconn, Id, "X", "0.00");
        orderrows::addLine(c.s().vendconn, Id, 1, "AB120001", 4, "2.50", "X");
        orderrows::addLine(c.s().vendconn, Id, 2, "AB120003", 2, "10.00", "X");
        orderrows::addLine(c.s().vendconn, Id, 3, "AB120004", 12, "0.99", "X");
        MessageRecorder& messages = c.prog.messages();

        frmorder* w = c.open("mnuRcvOrd");
        QVERIFY(w);
        click(w->navButton(frmorder::Select));
        QCOMPARE(w->header(frmorder::Status)->text(), QString("S - PART RECEIVED"));
        QLineEdit* code = w->item(frmorder::Code);
        QVERIFY(!code->isReadOnly());
        // Unticked, receiving starts where it always has; the code box is a click away.
        QCOMPARE(w->focusWidget(), w->receiveAllButton());
        QTest::mouseClick(code, Qt::LeftButton);
        QCOMPARE(w->focusWidget(), code);

        // Scanned, a line is picked with all that is still to come; Enter books it.
        Scanner scanner;
        scanner.scan({"AB120003"});
        QVERIFY(scanner.waitTaken());
        QCOMPARE(w->receivedBox()->text(), QString("2"));
        QCOMPARE(w->focusWidget(), w->receivedBox());
        QTest::keyClick(w->receivedBox(), Qt::Key_Return);
        QCOMPARE(c.lines(), QString("AB120001 4 S,AB120003 2 R,AB120004 12 S"));
        QCOMPARE(w->grid()->lines()->cellText(2, 3), QString("0"));
        QCOMPARE(w->focusWidget(), code);

        // Part of a line: what is typed replaces what was proposed.
        scanner.scan({"AB120004"});
        QVERIFY(scanner.waitTaken());
        typeAndEnter(w->receivedBox(), "5");
        QCOMPARE(c.received(3), QString("5"));
        QCOMPARE(w->grid()->lines()->cellText(3, 3), QString("7"));

        // A code with nothing to come books nothing.
        scanner.scan({"AB120003", "AB120009"});
        QVERIFY(scanner.waitTaken());
        QCOMPARE(messages.last(), QString("Item AB120009 is not outstanding on this order."));
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(messages.shown().first().text,
                 QString("Item AB120003 is not outstanding on this order."));
        QCOMPARE(c.lines(), QString("AB120001 4 S,AB120003 2 R,AB120004 12 S"));
        QCOMPARE(code->text(), QString());

        // Receive All closes it and says so in the status bar.
        messages.answer(true);
        click(w->receiveAllButton());
        QCOMPARE(c.lines(), QString("AB120001 4 R,AB120003 2 R,AB120004 12 R"));
        QCOMPARE(orderrows::headerStatus(c.s().vendconn, Id), QString("R"));
        QCOMPARE(mainWindow(c.s()).panelText(), QString("Order ABC1000000 received in full"));
        click(w->button(frmorder::Exit));
    }
};

QUORVEX_TEST(ScanningJourney)
#include "tst_scanning.moc"
