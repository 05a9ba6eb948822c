/*
 * GUI tests for the add/edit item window, driven through windowdriver helpers against a fresh
 * TempProgram per test. Each test opens the system with vendor ABC, seeds items, opens the window
 * and then clicks buttons or types keys. It then checks four things: the messages shown as
 * "title|text" strings, the button and menu masks, the counter and box colours, and the rows read
 * back from the vendor database. Because the find list is modal, whenFindListShows must be armed
 * before the Find click that opens it.
 */
#include "fixture.h"
#include "frmaddedititem.h"
#include "frmfind.h"
#include "itemstore.h"
#include "orderrows.h"
#include "testrunner.h"
#include "windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using namespace windowdriver;
using W = frmaddedititem;

// Today is 15 June 2026 in every TempProgram.
const QStringList goodItem = {"ab1", "Hex bolt M6", "10", "20", "12.50", "15/06/2026"};

// Seeds each code with price "2.00" and description "Item <code>", so an empty list leaves vendor
// ABC with no items at all.
void vendorWithItems(TempProgram& prog, const QStringList& codes) {
    prog.openSystem();
    prog.addVendor("ABC", "Acme Supplies");
    for (const QString& code : codes)
        orderrows::addItem(prog.session().vendconn, code, "2.00", "Item " + code);
}

// Shows the window on the program's session and returns it once it is the active window, so focus
// checks in the tests are meaningful.
W* open(TempProgram& prog) {
    return activated(ShowAddEditItems(prog.session()));
}

// Returns the index of the focused box, 10 when the Save button has focus, or -1 when neither
// does. 10 matches the focusAfter convention in enterInBoxes_data.
int focusedBox(W* w) {
    for (int i = 0; i < W::FieldCount; ++i)
        if (w->box(i)->hasFocus())
            return i;
    // Checked only after every box, so a focused box always wins over Save.
    return w->button(W::Save)->hasFocus() ? 10 : -1;
}

// Runs `act` on the find list once it is up, then returns.
void whenFindListShows(const std::function<void(frmfind*)>& act) {
    // A zero-delay timer queues the lambda on the event loop. The later Find click runs the list's
    // own modal loop, so the lambda fires while the list is up rather than after the click
    // returns.
    QTimer::singleShot(0, [act] {
        auto* find = qobject_cast<frmfind*>(QApplication::activeModalWidget());
        // If no find list is active, QVERIFY fails the test and leaves the lambda early, so act is
        // never called on null.
        QVERIFY(find);
        // A failing QCOMPARE inside act returns only from act, which is why the visibility check
        // below still runs.
        act(find);
        // Should anything above have failed, the list must still close for the test to end.
        if (find->isVisible())
            find->reject();
    });
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows that X
// fetches with QFETCH.
class ItemWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Columns hold the six values typed into the boxes, the expected messages, the stored code
    // (empty means nothing may be saved) and the box texts expected after a refused save.
    void saveChecks_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("boxesAfter");

        // Messages are written "title|text", the form shown(prog) returns them in.
        const QString illegal = "Illegal character used|The Item code contains invalid "
                                "characters, please correct the item code";
        const QString noCode = "No Item code|Please enter an item code";
        const QString noPrice =
            "No price defined|You have not entered a valid price, please correct these details";
        const QString badDate = "Invalid date|Please enter a valid date";
        const QString expired =
            "Invalid date|The price has already expired, please enter a date in the future";
        // Builds a row from goodItem with one field replaced, e.g. with(4, "abc") types "abc" as
        // the price.
        auto with = [](int index, const QString& value) {
            QStringList v = goodItem;
            v[index] = value;
            return v;
        };
        // The expected boxes start from "AB1", not "ab1", because the code box shows the code
        // upper-cased even when the save is refused.
        auto after = [](int index, const QString& value) {
            QStringList v = {"AB1", "Hex bolt M6", "10", "20", "12.50", "15/06/2026"};
            v[index] = value;
            return v;
        };

        // Typed lower case, stored under the upper-case code that the saved column gives to
        // itemstore::Read.
        QTest::newRow("ab1 saved as AB1") << goodItem << QStringList() << "AB1" << QStringList();
        QTest::newRow("ab-1 shown as AB-1 and refused")
            << with(0, "ab-1") << QStringList{illegal} << "" << after(0, "AB-1");
        QTest::newRow("no code") << with(0, "") << QStringList{noCode} << "" << after(0, "");
        QTest::newRow("no description")
            << with(1, "") << QStringList{"No item description|Please enter an item description"}
            << "" << after(1, "");
        QTest::newRow("pack quantity not numeric")
            << with(2, "x")
            << QStringList{"Incorrect pack quantity|Please enter a default pack quantity"} << ""
            << after(2, "x");
        QTest::newRow("pack quantity not whole")
            << with(2, "1.5")
            << QStringList{"Incorrect pack quantity|Please enter a default pack quantity"} << ""
            << after(2, "1.5");
        QTest::newRow("default quantity negative")
            << with(3, "-2")
            << QStringList{"Incorrect default order quantity|Please enter a default order "
                           "quantity"}
            << "" << after(3, "-2");
        // The three refused prices leave the price box empty afterwards, while refused quantities
        // keep what was typed.
        QTest::newRow("price abc cleared")
            << with(4, "abc") << QStringList{noPrice} << "" << after(4, "");
        QTest::newRow("price with two points cleared")
            << with(4, "1.2.3") << QStringList{noPrice} << "" << after(4, "");
        QTest::newRow("negative price cleared")
            << with(4, "-5") << QStringList{noPrice} << "" << after(4, "");
        // A grouping comma is accepted on save; the stored price is compared with Money::parse of
        // the same text.
        QTest::newRow("price with grouping")
            << with(4, "1,234.5") << QStringList() << "AB1" << QStringList();
        // An expiry date before today clears the date box, but an impossible date such as 31/02 is
        // left in it with a different message.
        QTest::newRow("expiry yesterday cleared")
            << with(5, "14/06/2026") << QStringList{expired} << "" << after(5, "");
        QTest::newRow("expiry not a date")
            << with(5, "31/02/2026") << QStringList{badDate} << "" << after(5, "31/02/2026");
        // One save reports the code, price and date faults together, in that order. "soon" stays
        // in its box while the bad price is cleared.
        QTest::newRow("code, price and date in one save")
            << QStringList{"", "Hex bolt", "1", "1", "abc", "soon"}
            << QStringList{noCode, noPrice, badDate} << ""
            << QStringList{"", "Hex bolt", "1", "1", "", "soon"};
        // With the description missing, only that fault is reported; the past expiry date gives no
        // message and is not cleared.
        QTest::newRow("expiry in the past waits for the other checks")
            << QStringList{"ab1", "", "1", "1", "1", "14/06/2026"}
            << QStringList{"No item description|Please enter an item description"} << ""
            << QStringList{"AB1", "", "1", "1", "1", "14/06/2026"};
        QTest::newRow("apostrophes are ordinary text")
            << with(1, "O'Brien's 1/2\" bolt") << QStringList() << "AB1" << QStringList();
    }
    // Starts from an empty catalogue, so any refused save must leave the items table empty.
    void saveChecks() {
        QFETCH(QStringList, values);
        QFETCH(QStringList, messages);
        QFETCH(QString, saved);
        QFETCH(QStringList, boxesAfter);
        TempProgram prog;
        vendorWithItems(prog, {});
        W* w = open(prog);
        click(w, W::AddItem);
        type(w, values);
        click(w, W::Save);
        QCOMPARE(shown(prog), messages);
        // Every validation message, whatever its field, must use the exclamation icon.
        for (const MessageRecorder::Shown& s : prog.messages().shown())
            QCOMPARE(s.icon, MsgIcon::Exclamation);
        Database& db = prog.session().vendconn;
        // Refused: the window stays in adding mode with the same button mask and the box texts
        // given in boxesAfter.
        if (saved.isEmpty()) {
            QVERIFY(!itemstore::HasItems(db));
            QVERIFY(w->adding());
            QCOMPARE(buttonMask(w, 10), QString("0110000000"));
            QStringList boxes;
            for (int i = 0; i < W::FieldCount; ++i)
                boxes << w->box(i)->text();
            QCOMPARE(boxes, boxesAfter);
            return;
        }
        const std::optional<Item> item = itemstore::Read(db, saved);
        QVERIFY(item);
        QCOMPARE(item->descr, values[1]);
        QCOMPARE(item->packqty, values[2].toInt());
        QCOMPARE(item->defqty, values[3].toInt());
        QCOMPARE(item->price, *Money::parse(values[4]));
        // goodItem's expiry is today in every TempProgram, so a successful save always stores 15
        // June 2026.
        QCOMPARE(item->priceexp, QDate(2026, 6, 15));
        QVERIFY(!w->adding());
        // After a save the single item is shown, giving the same mask as opening a one-item
        // catalogue in aSingleItemCannotBeSearchedFor.
        QCOMPARE(buttonMask(w, 10), QString("1000010001"));
        QCOMPARE(w->counter()->text(), QString("Record 1 of 1"));
        QVERIFY(w->box(W::Code)->isReadOnly());
        // Green marks a locked box; emptyCatalogue shows yellow for an editable one.
        QCOMPARE(colourName(w->box(W::Descr)), QString("#00ff00"));
    }

    // Each row types into one box and presses Return, then checks the box text, the messages and
    // where focus moved. Focus staying on the same box means the entry was refused.
    void enterInBoxes_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("focusAfter"); // a box, or 10 for "&Save"

        const QString expired =
            "Invalid date|The price has already expired, please enter a date in the future";
        QTest::newRow("new code") << 0 << "ab2"
                                  << "AB2" << QStringList() << 1;
        QTest::newRow("code with a hyphen")
            << 0 << "ab-2"
            << "AB-2"
            << QStringList{"Illegal character used|The item code contains invalid characters, "
                           "please correct the item code"}
            << 0;
        // AB1 is already seeded by enterInBoxes, so Return in the code box catches the duplicate
        // before any save.
        QTest::newRow("code in use")
            << 0 << "ab1"
            << "AB1"
            << QStringList{"Duplicate Item Code|A Duplicate item code has been detected, please "
                           "choose a different item code"}
            << 0;
        // An empty description is not checked on Return; focus simply moves on.
        QTest::newRow("empty description") << 1 << ""
                                           << "" << QStringList() << 1;
        QTest::newRow("description") << 1 << "Nut"
                                     << "Nut" << QStringList() << 2;
        QTest::newRow("pack quantity") << 2 << "6"
                                       << "6" << QStringList() << 3;
        // A non-numeric pack quantity keeps focus silently, unlike on Save, which reports it.
        QTest::newRow("pack quantity not numeric") << 2 << "six"
                                                   << "six" << QStringList() << 2;
        QTest::newRow("default quantity") << 3 << "12"
                                          << "12" << QStringList() << 4;
        QTest::newRow("price 5") << 4 << "5"
                                 << "5.00" << QStringList() << 5;
        // Return reformats the price: 1234.5 gains grouping and two decimals and becomes
        // "1,234.50".
        QTest::newRow("price grouped") << 4 << "1234.5"
                                       << "1,234.50" << QStringList() << 5;
        QTest::newRow("price abc") << 4 << "abc"
                                   << "abc" << QStringList() << 4;
        // Return in the last box, the expiry date, moves focus to Save (10).
        QTest::newRow("expiry today") << 5 << "15/06/2026"
                                      << "15/06/2026" << QStringList() << 10;
        QTest::newRow("expiry yesterday") << 5 << "14/06/2026"
                                          << "" << QStringList{expired} << 5;
        // Unlike on Save, a non-date here gets the expired message and is cleared, just as a past
        // date is.
        QTest::newRow("expiry not a date") << 5 << "soon"
                                           << "" << QStringList{expired} << 5;
    }
    void enterInBoxes() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, textAfter);
        QFETCH(QStringList, messages);
        QFETCH(int, focusAfter);
        TempProgram prog;
        vendorWithItems(prog, {"AB1"});
        W* w = open(prog);
        click(w, W::AddItem);
        // AddItem puts focus in the code box, so another box must be focused by hand before its
        // focus change can be observed.
        w->box(box)->setFocus();
        QTest::keyClicks(w->box(box), typed);
        QTest::keyClick(w->box(box), Qt::Key_Return);
        QCOMPARE(w->box(box)->text(), textAfter);
        QCOMPARE(shown(prog), messages);
        QCOMPARE(focusedBox(w), focusAfter);
    }

    void anItemTypedWithEnterIsSavedByEnter() {
        TempProgram prog;
        vendorWithItems(prog, {});
        W* w = open(prog);
        click(w, W::AddItem);
        // Return must carry focus from each box to the next, from code through expiry; each step
        // checks the position before typing.
        for (int i = 0; i < goodItem.size(); ++i) {
            QCOMPARE(focusedBox(w), i);
            QTest::keyClicks(w->box(i), goodItem[i]);
            QTest::keyClick(w->box(i), Qt::Key_Return);
        }
        QCOMPARE(focusedBox(w), 10);
        // Return on the focused Save button saves, as a click would.
        QTest::keyClick(w->button(W::Save), Qt::Key_Return);
        QCOMPARE(shown(prog), QStringList());
        QCOMPARE(prog.session()
                     .vendconn.scalar("SELECT descr FROM items WHERE code = ?", QString("AB1"))
                     .toString(),
                 QString("Hex bolt M6"));
    }

    void priceUnderALocaleWithADecimalComma() {
        // A default-constructed QLocale copies the current default, so it can be put back
        // afterwards.
        const QLocale was;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TempProgram prog;
        vendorWithItems(prog, {});
        W* w = open(prog);
        click(w, W::AddItem);
        // Under the German locale the date is typed with dots and the price with a decimal comma.
        type(w, {"A1", "Bolt", "1", "1", "1234,5", "15.06.2026"});
        QTest::keyClick(w->box(W::Price), Qt::Key_Return);
        const QString shownPrice = w->box(W::Price)->text();
        click(w, W::Save);
        // Restored before the comparisons, so a failing QCOMPARE cannot leave later tests running
        // under the German locale.
        QLocale::setDefault(was);
        QCOMPARE(shownPrice, QString("1.234,50"));
        QCOMPARE(shown(prog), QStringList());
        // "1234,5" is stored as 123450 cents, the same value a point-decimal locale gives for
        // 1234.5.
        QCOMPARE(itemstore::Read(prog.session().vendconn, "A1")->price, Money::fromCents(123450));
    }

    void enterInTheLockedCodeOfAnItemReportsADuplicate() {
        TempProgram prog;
        vendorWithItems(prog, {"AB1"});
        W* w = open(prog);
        QVERIFY(w->box(W::Code)->isReadOnly());
        // The code box is read-only but still answers Return. It checks the shown item's own code
        // against the table and so reports it as a duplicate.
        QTest::keyClick(w->box(W::Code), Qt::Key_Return);
        QCOMPARE(prog.messages().last(), QString("A Duplicate item code has been detected, please "
                                                 "choose a different item code"));
    }

    void emptyCatalogue() {
        TempProgram prog;
        vendorWithItems(prog, {});
        W* w = open(prog);
        // With no items, only the first and last mask positions are set.
        QCOMPARE(buttonMask(w, 10), QString("1000000001"));
        QCOMPARE(w->counter()->text(), QString("There are no active items"));
        QCOMPARE(menuMask(prog.session()), QString("010000000000011000"));
        // Opening the window counts it in the session's openwindows.
        QCOMPARE(prog.session().openwindows, qint16(1));
        click(w, W::AddItem);
        QCOMPARE(w->counter()->text(), QString("Adding New Record"));
        QCOMPARE(colourName(w->box(W::Code)), QString("#ffff00"));
        QVERIFY(w->box(W::Code)->hasFocus());
        click(w, W::Cancel);
        QCOMPARE(buttonMask(w, 10), QString("1000000001"));
        // After a cancelled add the counter reads "There are no items", not the "active items"
        // text shown on opening.
        QCOMPARE(w->counter()->text(), QString("There are no items"));
        QCOMPARE(colourName(w->box(W::Code)), QString("#00ff00"));
    }

    void masksFollowThePosition() {
        TempProgram prog;
        // Inserted out of order, yet the window shows them by code, starting with A1.
        vendorWithItems(prog, {"C3", "A1", "B2"});
        W* w = open(prog);
        QCOMPARE(buttonMask(w, 10), QString("1000011111"));
        QCOMPARE(w->counter()->text(), QString("Record 1 of 3"));
        QCOMPARE(w->box(W::Code)->text(), QString("A1"));
        click(w, W::Next);
        QCOMPARE(buttonMask(w, 10), QString("1001111111"));
        QCOMPARE(w->counter()->text(), QString("Record 2 of 3"));
        QCOMPARE(w->box(W::Code)->text(), QString("B2"));
        QCOMPARE(w->box(W::Price)->text(), QString("2.00"));
        // 2.00 comes from vendorWithItems; the 31/12/2099 expiry is the one orderrows::addItem
        // stores.
        QCOMPARE(w->box(W::PriceExp)->text(), QString("31/12/2099"));
        click(w, W::Last);
        QCOMPARE(buttonMask(w, 10), QString("1001110011"));
        QCOMPARE(w->box(W::Code)->text(), QString("C3"));
        click(w, W::Previous);
        QCOMPARE(w->counter()->text(), QString("Record 2 of 3"));
        click(w, W::First);
        QCOMPARE(w->counter()->text(), QString("Record 1 of 3"));
    }

    void aSingleItemCannotBeSearchedFor() {
        TempProgram prog;
        vendorWithItems(prog, {"A1"});
        W* w = open(prog);
        // With one item, fewer mask positions are set than the "1000011111" that three items give
        // in masksFollowThePosition.
        QCOMPARE(buttonMask(w, 10), QString("1000010001"));
        QCOMPARE(w->counter()->text(), QString("Record 1 of 1"));
    }

    void editKeepsTheCodeAndRewritesTheRest() {
        TempProgram prog;
        vendorWithItems(prog, {"A1", "B2"});
        W* w = open(prog);
        click(w, W::Last);
        // Edit locks the code box (green), opens the others (yellow) and focuses the description,
        // so the code cannot change.
        click(w, W::Edit);
        QCOMPARE(w->counter()->text(), QString("Editing Record"));
        QCOMPARE(buttonMask(w, 10), QString("0110000000"));
        QVERIFY(w->box(W::Code)->isReadOnly());
        QCOMPARE(colourName(w->box(W::Code)), QString("#00ff00"));
        QCOMPARE(colourName(w->box(W::Price)), QString("#ffff00"));
        QVERIFY(w->box(W::Descr)->hasFocus());
        // "B2" is typed only to fill the first slot; the code box is read-only.
        type(w, {"B2", "Spring washer", "5", "50", "0.75", "01/01/2027"});
        click(w, W::Save);
        QCOMPARE(shown(prog), QStringList());
        const Item item = *itemstore::Read(prog.session().vendconn, "B2");
        QCOMPARE(item.descr, QString("Spring washer"));
        QCOMPARE(item.price, Money::fromCents(75));
        QCOMPARE(item.priceexp, QDate(2027, 1, 1));
        // After saving an edit, the window stays on the same record.
        QCOMPARE(w->counter()->text(), QString("Record 2 of 2"));
        QCOMPARE(w->box(W::Descr)->text(), QString("Spring washer"));
        QVERIFY(w->box(W::Descr)->isReadOnly());

        // A price finer than pennies is shown whole and survives an edit of another field.
        prog.session().vendconn.exec("UPDATE items SET price = 1234 WHERE code = 'A1'");
        click(w, W::First);
        QCOMPARE(w->box(W::Price)->text(), QString("0.1234"));
        click(w, W::Edit);
        click(w, W::Save);
        // Saving without touching the price must store back exactly the 1234 units read, not a
        // rounded 0.12.
        QCOMPARE(itemstore::Read(prog.session().vendconn, "A1")->price, Money::fromUnits(1234));
        click(w, W::Last);

        // Cancel drops what was typed and shows the stored item again.
        click(w, W::Edit);
        // Only the first two boxes are typed over before Cancel.
        type(w, {"B2", "Typed over"});
        click(w, W::Cancel);
        QCOMPARE(w->box(W::Descr)->text(), QString("Spring washer"));
        QCOMPARE(w->counter()->text(), QString("Record 2 of 2"));
        QCOMPARE(buttonMask(w, 10), QString("1001110011"));
    }

    void addingAnExistingCodeSavesNothingAndSaysNothing() {
        TempProgram prog;
        vendorWithItems(prog, {"AB1", "ZZ9"});
        W* w = open(prog);
        click(w, W::AddItem);
        type(w, goodItem);
        click(w, W::Save);
        // A duplicate code on Save is refused without any message, unlike Return in the code box.
        // The stored row keeps its seeded description.
        QCOMPARE(shown(prog), QStringList());
        QVERIFY(w->adding());
        QCOMPARE(itemstore::Read(prog.session().vendconn, "AB1")->descr, QString("Item AB1"));

        // A new code is saved, and the window goes back to the first item.
        type(w, {"mm5", "Cog", "1", "1", "3", "15/06/2026"});
        click(w, W::Save);
        QVERIFY(itemstore::Exists(prog.session().vendconn, "MM5"));
        // After a new item is saved, the window moves to the first item by code with AddItem
        // focused.
        QCOMPARE(w->counter()->text(), QString("Record 1 of 3"));
        QCOMPARE(w->box(W::Code)->text(), QString("AB1"));
        QVERIFY(w->button(W::AddItem)->hasFocus());
    }

    void findGoesToTheFirstItemWithTheDescription() {
        TempProgram prog;
        vendorWithItems(prog, {"A1", "B2", "C3"});
        Database& db = prog.session().vendconn;
        // A1 keeps "Item A1" while B2 and C3 share "Washer", so a match on the description must
        // pick the first of the two.
        db.exec("UPDATE items SET descr = 'Washer' WHERE code IN ('B2', 'C3')");
        W* w = open(prog);
        whenFindListShows([](frmfind* find) {
            QCOMPARE(find->findChild<QLabel*>("lbltable")->text(),
                     QString("Type item description to find"));
            // The list holds all three items, so one shared description still counts as one row
            // per item.
            QCOMPARE(find->model()->rowCount(), 3);
            QTest::keyClicks(find->findBox(), "wa");
            QTest::keyClick(find->findBox(), Qt::Key_Return);
        });
        click(w, W::Find);
        QCOMPARE(w->box(W::Code)->text(), QString("B2"));
        QCOMPARE(w->counter()->text(), QString("Record 2 of 3"));
        QCOMPARE(buttonMask(w, 10), QString("1001111111"));
        // findResult on the session is left empty once the window has used the choice.
        QCOMPARE(prog.session().findResult, QString());
        QCOMPARE(menuMask(prog.session()), QString("010000000000000000"));
        QCOMPARE(drive::panelText(prog.session()), QString("Acme Supplies"));
        QCOMPARE(shown(prog), QStringList());

        // Cancelled: nowhere to go, nothing to say.
        whenFindListShows([](frmfind* find) { find->reject(); });
        click(w, W::Find);
        QCOMPARE(w->box(W::Code)->text(), QString("B2"));
        QCOMPARE(shown(prog), QStringList());

        // A description that has gone by the time it is chosen.
        whenFindListShows([&db](frmfind* find) {
            // Deleted while the list is already loaded, so the list still offers A1's description
            // but the window's lookup of it fails.
            db.exec("DELETE FROM items WHERE code = 'A1'");
            QTest::keyClicks(find->findBox(), "item a1");
            QTest::keyClick(find->findBox(), Qt::Key_Return);
        });
        click(w, W::Find);
        QCOMPARE(shown(prog), QStringList{"Item Description Error|Item description not found."});
        // This error uses the critical icon, unlike the exclamation icon of validation messages.
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Critical);
        QCOMPARE(w->box(W::Code)->text(), QString("B2"));
    }

    void exitRepricesOpenOrdersAndRestoresTheMenus() {
        TempProgram prog;
        vendorWithItems(prog, {"A1"});
        Database& db = prog.session().vendconn;
        // An order line priced 1.00 for A1, whose item price is 2.00, shows whether Exit reprices
        // open lines.
        orderrows::addOrder(db, "ABC1000000", "E", "1.00");
        orderrows::addLine(db, "ABC1000000", 1, "A1", 1, "1.00", "E");
        W* w = open(prog);
        click(w, W::Exit);
        // Exit rewrites the line from the item price and recomputes the order total from it.
        QCOMPARE(orderrows::linePrice(db, "ABC1000000", 1), Money::fromCents(200));
        QCOMPARE(orderrows::orderTotal(db, "ABC1000000"), Money::fromCents(200));
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(menuMask(prog.session()), QString("111111111110011001"));
    }
};

// tst_items.moc, included below, holds the meta-object code for the Q_OBJECT class declared in
// this .cpp. Its private slots need it to be found and run as tests.
QUORVEX_TEST(ItemWindowTest)
#include "tst_items.moc"
