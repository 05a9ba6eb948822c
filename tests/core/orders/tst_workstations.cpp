#include "Databasemod.h"
#include "childprocess.h"
#include "liveorder.h"
#include "orderdesk.h"
#include "orderrows.h"
#include "programfolder.h"
#include "reprice.h"
#include "server.h"
#include "testengine.h"
#include "testrunner.h"

#include <QRegularExpression>
#include <QtTest>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>

namespace {

const QString First = "ABC1000000";

QStringList told(const DeskOutcome& o) {
    QStringList out;
    for (const Notice& n : o.notices)
        out << n.title + "|" + n.text;
    return out;
}

// One workstation: its own connection to vendor ABC and its order desk over it.
struct Station {
    Database sys;
    Database vend;
    std::unique_ptr<OrderDesk> desk;
    // What the desk said it was doing, which may be said from another thread.
    std::mutex saying;
    QStringList working;
    std::atomic<bool> waiting = false;

    Station(ProgramFolder& folder) {
        // Connections of its own, as a workstation of its own has.
        server::open(sys, folder.server(), QString::fromLatin1(server::SystemSchema), false);
        folder.openVendor(vend, "ABC");
        DeskPlace p;
        p.sysconn = &sys;
        p.vendconn = &vend;
        p.vendorCode = "ABC";
        p.vendorName = "Acme Supplies";
        p.desktopPath = folder.desktop();
        p.today = [&folder] { return folder.today(); };
        p.working = [this](const QString& text) {
            const std::lock_guard<std::mutex> lock(saying);
            working << text;
            waiting = true;
        };
        desk = std::make_unique<OrderDesk>(p);
    }
    // A new order with its header started, ready for lines.
    void startNewOrder() {
        start(OrderMode::NewOrder);
        desk->startOrder();
    }
    void addLine(const QString& code, const QString& qty) {
        desk->setEntryText(EntryField::Code, code);
        desk->enterItem(EntryField::Code);
        desk->setEntryText(EntryField::Qty, qty);
        desk->enterItem(EntryField::Qty);
    }
    DeskOutcome start(OrderMode mode) {
        desk->setMode(mode);
        return desk->activate();
    }
    // Opens the first order of the Load list.
    DeskOutcome load() {
        start(OrderMode::LoadOrder);
        return desk->selectListed();
    }
};

QString refusalPattern(const QString& orderid) {
    return QStringLiteral("^Order in Use\\|Order %1 is open on %2 \\(%3\\) since \\d\\d:\\d\\d\\.$")
        .arg(orderid, QRegularExpression::escape(workstation::name()),
             QRegularExpression::escape(workstation::user()));
}

} // namespace

// Several workstations on one server, each with its own session: an order open for change at one
// is refused at the others and let go when it is left or its workstation goes away; an import
// takes its vendor whole; numbers are never shared; what one commits, the others see.
class WorkstationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;

private slots:
    void init() {
        if (!testengine::onServer())
            QSKIP("Only a server is shared by workstations; on files the lock file keeps a "
                  "second program out");
        folder = std::make_unique<ProgramFolder>();
        folder->openSystem();
        folder->storeOrganisation();
        folder->addVendor("ABC", "Acme Supplies");
        orderrows::addItem(folder->vendconn(), "AB12", "2.50", "Widget");
    }

    void anOrderOpenHereIsRefusedElsewhereUntilLeft() {
        Station till(*folder), door(*folder);
        till.start(OrderMode::NewOrder);
        QCOMPARE(till.desk->order().orderid, First);
        till.desk->startOrder();

        const DeskOutcome refused = door.load();
        QCOMPARE(refused.notices.size(), size_t(1));
        QVERIFY2(QRegularExpression(refusalPattern(First)).match(told(refused).first()).hasMatch(),
                 qPrintable(told(refused).first()));
        QCOMPARE(door.desk->screen(), OrderScreen::Idle);
        QVERIFY(door.desk->order().orderid.isEmpty());

        // The holder goes on undisturbed.
        till.desk->setEntryText(EntryField::Code, "AB12");
        till.desk->enterItem(EntryField::Code);
        till.desk->setEntryText(EntryField::Qty, "3");
        till.desk->enterItem(EntryField::Qty);
        QCOMPARE(folder->vendconn()
                     .scalar("SELECT count(*) FROM orderline WHERE orderid = ?", First)
                     .toInt(),
                 1);

        // Left at the till (Exit), the order opens at the door for entry.
        till.desk->leave();
        const DeskOutcome opened = door.load();
        QVERIFY(opened.notices.empty());
        QCOMPARE(door.desk->order().orderid, First);
        QCOMPARE(door.desk->screen(), OrderScreen::LineEntry);
        // ... and the till, asking again, is refused in turn.
        QVERIFY(
            QRegularExpression(refusalPattern(First)).match(told(till.load()).value(0)).hasMatch());
    }

    void aWorkstationThatGoesAwayLetsGoAtOnce() {
        auto till = std::make_unique<Station>(*folder);
        till->start(OrderMode::NewOrder);
        till->desk->startOrder();
        // Gone without leaving the order, as a crashed program or a pulled cable goes.
        till->vend.close();
        Station door(*folder);
        // The server lets go once it sees the session end, within a second at most.
        QTRY_VERIFY_WITH_TIMEOUT(door.load().notices.empty(), 1000);
        QCOMPARE(door.desk->order().orderid, First);
        till.reset();
    }

    void onlyThisWorkstationsLiveOrderIsRecovered() {
        auto till = std::make_unique<Station>(*folder);
        till->start(OrderMode::NewOrder);
        till->desk->startOrder();
        Station door(*folder);
        // Live and open at the till: not the door's to recover.
        QVERIFY(!HasLiveOrder(door.vend));

        till->vend.close();
        till.reset();
        // Left live by this workstation when it went away: recovered here.
        QTRY_VERIFY_WITH_TIMEOUT(HasLiveOrder(door.vend), 1000);
        door.start(OrderMode::LiveOrder);
        QCOMPARE(door.desk->order().orderid, First);
        QCOMPARE(door.desk->screen(), OrderScreen::LineEntry);
        door.desk->close();

        // Left live by another workstation: reported by the holder's name, never taken here.
        folder->sysconn().exec("UPDATE order_holds SET workstation = 'till-2'");
        QVERIFY(!HasLiveOrder(door.vend));
        door.start(OrderMode::LiveOrder);
        QVERIFY(door.desk->order().orderid.isEmpty());
    }

    void lineEntryWaitsForAnImportAndTakesItsPrices() {
        Database office;
        folder->openVendor(office, "ABC");
        VendorHold importing;
        QVERIFY(!importing.take(office, "ABC"));

        Station till(*folder);
        till.startNewOrder();
        till.desk->setEntryText(EntryField::Code, "AB12");
        till.desk->enterItem(EntryField::Code);
        till.desk->setEntryText(EntryField::Qty, "3");
        // Enter on the quantity while the price list is being imported: the line waits.
        std::future<DeskOutcome> entered =
            std::async(std::launch::async, [&] { return till.desk->enterItem(EntryField::Qty); });
        QTRY_VERIFY_WITH_TIMEOUT(till.waiting.load(), 5000);
        QCOMPARE(entered.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        {
            const std::lock_guard<std::mutex> lock(till.saying);
            QCOMPARE(till.working.last(),
                     QString("Price list being imported at " + workstation::name()));
        }
        office.exec("UPDATE items SET price = 30000 WHERE code = 'AB12'");
        importing.release();

        // Once the import has let go, the line goes in at the imported price.
        QVERIFY(entered.get().notices.empty());
        QCOMPARE(orderrows::linePrice(folder->vendconn(), First, 1).toString(), QString("3.00"));
    }

    void aSecondImportOfTheVendorIsRefused() {
        Database office, door;
        folder->openVendor(office, "ABC");
        folder->openVendor(door, "ABC");
        VendorHold first, second;
        QVERIFY(!first.take(office, "ABC"));
        const std::optional<OrderHolder> holder = second.take(door, "ABC");
        QVERIFY(holder);
        QVERIFY(
            QRegularExpression(
                QStringLiteral("^The price list of this vendor is being imported at %1 \\(%2\\) "
                               "since \\d\\d:\\d\\d; please try again once it has finished\\.$")
                    .arg(QRegularExpression::escape(workstation::name()),
                         QRegularExpression::escape(workstation::user())))
                .match(VendorHold::refusal(*holder))
                .hasMatch());
        first.release();
        QVERIFY(!second.take(door, "ABC"));
    }

    void repricingLeavesAnOrderOpenElsewhere() {
        Station till(*folder), door(*folder);
        till.startNewOrder();
        till.addLine("AB12", "3");
        door.startNewOrder();
        door.addLine("AB12", "2");
        // The door's order is left (status E) and is anyone's to reprice; the till's is open.
        door.desk->leave();

        // Nothing to tell while the held order's prices are as the catalogue's.
        std::vector<HeldOrder> skipped;
        folder->vendconn().exec("UPDATE items SET price = 25000 WHERE code = 'AB12'");
        RepriceOpenOrders(folder->vendconn(), &skipped);
        QVERIFY(skipped.empty());
        folder->vendconn().exec("UPDATE items SET price = 30000 WHERE code = 'AB12'");
        QCOMPARE(RepriceOpenOrders(folder->vendconn(), &skipped), 1);
        QCOMPARE(skipped.size(), size_t(1));
        QCOMPARE(skipped[0].orderid, First);
        QCOMPARE(skipped[0].holder.workstation, workstation::name());
        QCOMPARE(orderrows::linePrice(folder->vendconn(), First, 1).toString(), QString("2.50"));
        QCOMPARE(orderrows::linePrice(folder->vendconn(), "ABC1000001", 1).toString(),
                 QString("3.00"));
    }

    void aWorkstationKilledWhileHoldingAnOrderLetsGoWithinASecond() {
        if (!childprocess::available())
            QSKIP("No child processes here");
        const childprocess::Result till = childprocess::run(1, [this](childprocess::Child& child) {
            Station station(*folder);
            station.startNewOrder();
            station.addLine("AB12", "3");
            child.say(station.desk->order().orderid.toUtf8());
            child.step(); // killed here, as kill -9 kills, holding the order
        });
        QCOMPARE(till.end, childprocess::End::Killed);
        QCOMPARE(till.said, First.toUtf8());

        Station door(*folder);
        QTRY_VERIFY_WITH_TIMEOUT(door.load().notices.empty(), 1000);
        QCOMPARE(door.desk->order().orderid, First);
        QCOMPARE(door.desk->lines()->lastLine(), 1);
    }

    void aLostConnectionIsToldAndTheNextActionGoesOn() {
        orderrows::addItem(folder->vendconn(), "CD34", "1.25", "Gadget");
        Station till(*folder);
        till.startNewOrder();
        till.addLine("AB12", "3");
        // The server ends every other session, as a restart of it does.
        folder->sysconn().scalar(
            "SELECT count(pg_catalog.pg_terminate_backend(pid)) FROM "
            "pg_catalog.pg_stat_activity WHERE datname = "
            "pg_catalog.current_database() AND pid <> pg_catalog.pg_backend_pid()");

        till.desk->setEntryText(EntryField::Code, "CD34");
        try {
            till.desk->enterItem(EntryField::Code);
            QFAIL("The lost connection went unnoticed");
        } catch (const DataError& e) {
            QCOMPARE(e.cause(), DataError::Cause::ConnectionLost);
        }
        // What was typed is kept, and Enter again goes on over a new connection.
        QCOMPARE(till.desk->entryText(EntryField::Code), QString("CD34"));
        till.desk->enterItem(EntryField::Code);
        till.desk->setEntryText(EntryField::Qty, "2");
        QVERIFY(till.desk->enterItem(EntryField::Qty).notices.empty());

        // Every line shown is on the server, and the order is still the till's alone.
        Database office;
        folder->openVendor(office, "ABC");
        QCOMPARE(office.scalar("SELECT count(*) FROM orderline WHERE orderid = ?", First).toInt(),
                 2);
        Station door(*folder);
        QCOMPARE(door.load().notices.size(), size_t(1));
    }

    void othersWorkShowsWhenAListIsOpenedOrStepped() {
        orderrows::addItem(folder->vendconn(), "CD34", "1.25", "Gadget");
        Station till(*folder);
        till.startNewOrder();
        till.addLine("AB12", "3");

        // The browser, reading as calvix_reader, over an order being entered elsewhere.
        Database reader;
        folder->openVendor(reader, "ABC", true);
        DeskPlace p;
        p.vendconn = &reader;
        p.vendorCode = "ABC";
        OrderDesk browser(p, OrderDesk::Use::Browsing);
        QVERIFY(browser.browse());
        QCOMPARE(browser.listCount(), 1);
        QCOMPARE(browser.lines()->lastLine(), 1);

        till.addLine("CD34", "2");
        QVERIFY(browser.showListed(First));
        QCOMPARE(browser.lines()->lastLine(), 2);
        Station door(*folder);
        door.startNewOrder();
        QVERIFY(browser.browse());
        QCOMPARE(browser.listCount(), 2);

        // Whatever the browser's program did, the server refuses it a change.
        QVERIFY_THROWS_EXCEPTION(
            DataError, reader.exec("UPDATE orderhead SET status = 'C' WHERE orderid = ?", First));
    }

    void ordersStartedAtOnceGetNumbersOfTheirOwn() {
        // Several workstations taking numbers at the same moment never share one.
        constexpr int Stations = 4, Each = 15;
        std::vector<std::future<QStringList>> taking;
        for (int s = 0; s < Stations; ++s)
            taking.push_back(std::async(std::launch::async, [this] {
                Database db;
                folder->openVendor(db, "ABC");
                QStringList numbers;
                for (int i = 0; i < Each; ++i)
                    numbers << orderstore::nextorder(db, "ABC");
                return numbers;
            }));
        QStringList all;
        for (auto& t : taking)
            all += t.get();
        QCOMPARE(all.size(), Stations * Each);
        all.removeDuplicates();
        QCOMPARE(all.size(), Stations * Each);
    }
};

QUORVEX_TEST(WorkstationsTest)
#include "tst_workstations.moc"
