/*
 * Tests the find dialog (frmfind) by filling a temporary vendor database with items and showing
 * the dialog over them. Each test builds a TempProgram, adds descriptions, creates an frmfind
 * bound to a result string, gives it a source and shows it. A source is either a query read whole
 * (setrecordsource) or a table column read through its index (setindexedsource). The test then
 * types into the find box, clicks or presses keys. It checks which row is selected, what the
 * labels say and what ends up in the result string and dialog result. The order always holds:
 * construct, set the source and options, show, then interact.
 */
#include "fixture.h"
#include "frmfind.h"
#include "orderrows.h"
#include "testrunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {

// Ordering by code keeps the list in insertion order, because addDescriptions gives the items
// codes in the same order as the list it is given.
const QString ByCode = QStringLiteral("SELECT descr FROM items ORDER BY code");

// A vendor whose items carry these descriptions, listed in this order by ByCode.
void addDescriptions(TempProgram& prog, const QStringList& descriptions) {
    prog.openSystem();
    prog.addVendor("ABC", "Acme Supplies");
    // Codes are zero-padded to three digits, so index 7 becomes "C007" and "C010" sorts after
    // "C009". Text order matches list order for up to 1000 descriptions.
    for (int i = 0; i < descriptions.size(); ++i)
        orderrows::addItem(prog.session().vendconn, QStringLiteral("C%1").arg(i, 3, 10, QChar('0')),
                           "1.00", descriptions[i]);
}

QString text(QWidget* w, const char* name) {
    // Finds the label by object name and returns its text; the caller must name a label the form
    // has.
    return w->findChild<QLabel*>(name)->text();
}

// Double-clicks a row the way a user would: first bring the row into view, then click its centre.
void doubleClickRow(QListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling first keeps visualRect inside the viewport; for a row out of view, the click point
    // would land outside the list.
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    // A single click first makes the row current, as a user's first click would, before the double
    // click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class FindListTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the descriptions in code order, the text typed, and the row the list should
    // select, with -1 meaning no selection.
    void typingSelectsFirstEntryAfterTheTopThenWraps_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        // Listed by code, rows are 0 "abacus", 1 "Apple", 2 "AB two", 3 "ab three". "ab" matches
        // rows 0, 2 and 3 regardless of case. The top row is passed over, so row 2 is expected.
        const QStringList abc = {"abacus", "Apple", "AB two", "ab three"};
        QTest::newRow("top entry skipped while another matches") << abc << "ab" << 2;
        // Here only row 0 matches, so the search wraps back to the top entry instead of selecting
        // nothing.
        QTest::newRow("only the top entry matches")
            << QStringList{"Abacus", "Bolt", "Cog"} << "ab" << 0;
        QTest::newRow("mixed case typed") << QStringList{"Bolt", "aBc", "Cog"} << "Ab" << 1;
        QTest::newRow("upper case typed") << QStringList{"Bolt", "aBc", "Cog"} << "ABC" << 1;
        // Typing a lower-case é must find a description that starts with an upper-case É.
        QTest::newRow("accented letters in either case")
            << QStringList{"Bolt", "\u00C9crou", "Cog"} << "\u00E9c" << 1;
        // Typing goes letter by letter: "bolt" alone would stop at row 0, and the trailing " w"
        // narrows the match to "Bolt washer".
        QTest::newRow("longer text narrows")
            << QStringList{"Bolt", "Bolt nut", "Bolt washer"} << "bolt w" << 2;
        QTest::newRow("no match selects nothing") << QStringList{"Bolt", "Cog"} << "x" << -1;
    }
    void typingSelectsFirstEntryAfterTheTopThenWraps() {
        QFETCH(QStringList, entries);
        QFETCH(QString, typed);
        QFETCH(int, selected);
        TempProgram prog;
        addDescriptions(prog, entries);
        QString result;
        frmfind find(result);
        find.setaddcaption("Type item description to find");
        find.setrecordsource(prog.session().vendconn, ByCode);
        find.show();
        // Letters beyond ASCII arrive as an input method delivers them.
        bool ascii = true;
        // keyClicks can only send key events that map to a plain key, so any character at or above
        // 128 makes the test insert the text instead.
        for (const QChar ch : typed)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(find.findBox(), typed);
        else
            find.findBox()->insert(typed);
        auto* list = find.findChild<QListView*>("List1");
        const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
        // An empty selection is turned into -1 so it can be compared with the data column.
        QCOMPARE(chosen.isEmpty() ? -1 : chosen.first().row(), selected);
    }

    // A large catalogue's descriptions are read through their index as they come into view:
    // listed in description order and searched the same way as a list read whole.
    void descriptionsThroughTheIndex_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // empty: nothing selected
        // In the indexed list, UTF-8 byte order gives "AB two", "Apple", "ab three", "abacus".
        // "ab" matches the top entry, which is skipped; "Apple" fails; so "ab three" is selected.
        const QStringList abc = {"abacus", "Apple", "AB two", "ab three"};
        QTest::newRow("top entry skipped while another matches") << abc << "ab"
                                                                 << "ab three";
        QTest::newRow("only the top entry matches") << QStringList{"Abacus", "Bolt", "Cog"} << "ab"
                                                    << "Abacus";
        QTest::newRow("mixed case typed") << QStringList{"Bolt", "aBc", "Cog"} << "Ab"
                                          << "aBc";
        QTest::newRow("accented letters in either case")
            << QStringList{"Bolt", "\u00C9crou", "Cog"} << "\u00E9c"
            << "\u00C9crou";
        // The first character is a sign whose lower-case form is plain "k". Typing "ke" must fold
        // to the same letter as that sign.
        QTest::newRow("a letter with three cases") << QStringList{"Bolt", "\u212Aey"} << "ke"
                                                   << "\u212Aey";
        // The description begins with an upper-case letter outside the basic plane, stored as a
        // surrogate pair. The typed text uses its lower-case partner and an upper-case X, so case
        // folding has to work on whole code points.
        QTest::newRow("beyond the basic plane")
            << QStringList{"Bolt", QString::fromUcs4(U"\U00010400x")}
            << QString::fromUcs4(U"\U00010428X") << QString::fromUcs4(U"\U00010400x");
        QTest::newRow("longer text narrows")
            << QStringList{"Bolt", "Bolt nut", "Bolt washer"} << "bolt w"
            << "Bolt washer";
        // Nothing matches "x", so the expected value is empty.
        QTest::newRow("no match selects nothing") << QStringList{"Bolt", "Cog"} << "x"
                                                  << "";
    }
    void descriptionsThroughTheIndex() {
        QFETCH(QStringList, entries);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        TempProgram prog;
        addDescriptions(prog, entries);
        QString result;
        frmfind find(result);
        // Reads descr from items through its index instead of running a query. The count label and
        // the rows must still match what a whole read gives.
        find.setindexedsource(prog.session().vendconn, "items", "descr", 0);
        find.show();
        // The count label reports every item before any row has been scrolled into view.
        QCOMPARE(text(&find, "lblcount"), QString("There are %1 records").arg(entries.size()));
        // The engine's order: by the bytes of the text.
        std::sort(entries.begin(), entries.end(),
                  [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
        // Entries are read by row number through the model, which may fetch rows that have not
        // been read yet.
        QStringList listed;
        for (int row = 0; row < find.model()->rowCount(); ++row)
            listed << find.model()->entry(row);
        QCOMPARE(listed, entries);
        // The whole text is inserted at once, so only the final string is searched.
        find.findBox()->insert(typed);
        const QModelIndexList chosen = find.list()->selectionModel()->selectedIndexes();
        // The check compares the selected row's display text, because row numbers follow byte
        // order and differ from the data's list order.
        QCOMPARE(chosen.isEmpty() ? QString() : chosen.first().data().toString(), selected);
    }

    void longIndexedListReadsRowsWhereverTheyAre() {
        TempProgram prog;
        QStringList entries;
        // 389 and 700 share no factor, so i*389 mod 700 visits each of 0..699 exactly once, in
        // scrambled order. For example, i=1 gives 389 and i=2 gives 78. Sorted by description, row
        // r therefore shows "Item r" padded to four digits.
        for (int i = 0; i < 700; ++i)
            entries << QStringLiteral("Item %1").arg((i * 389) % 700, 4, 10, QChar('0'));
        addDescriptions(prog, entries);
        QString result;
        frmfind find(result);
        find.setindexedsource(prog.session().vendconn, "items", "descr", 0);
        find.show();
        QCOMPARE(text(&find, "lblcount"), QString("There are 700 records"));
        // The rows are read in scattered order, including neighbours such as 255 and 256. Each row
        // must come out right wherever the previous read left off.
        for (const int row : {650, 3, 299, 698, 256, 255})
            QCOMPARE(find.model()->entry(row),
                     QStringLiteral("Item %1").arg(row, 4, 10, QChar('0')));
        for (const int row : {450, 10, 699}) {
            find.findBox()->clear();
            // Typing the lower-case "item 0450" must land on row 450, because row r holds "Item
            // r".
            QTest::keyClicks(find.findBox(), QStringLiteral("item %1").arg(row, 4, 10, QChar('0')));
            QCOMPARE(find.list()->currentIndex().row(), row);
        }
        find.findBox()->clear();
        // "item 05" first matches "Item 0500" in description order, so row 500 becomes current.
        QTest::keyClicks(find.findBox(), "ITEM 05");
        QCOMPARE(find.list()->currentIndex().row(), 500);
        // Return takes the highlighted entry into the result string.
        QTest::keyClick(find.findBox(), Qt::Key_Return);
        QCOMPARE(result, QString("Item 0500"));
    }

    void equalDescriptionsKeepTheirOrderFromEitherEnd() {
        // Pairs of equal descriptions, inserted out of order: the index orders each pair by row
        // id, whether a block is read from the top or from the end.
        TempProgram prog;
        QStringList entries;
        for (int i = 0; i < 700; ++i)
            entries << QStringLiteral("Item %1").arg(((i * 389) % 700) / 2, 4, 10, QChar('0'));
        addDescriptions(prog, entries);
        QString result;
        frmfind find(result);
        find.setindexedsource(prog.session().vendconn, "items", "descr", 0);
        find.show();
        for (const int row : {699, 513, 512, 0, 257, 256, 400})
            QCOMPARE(find.model()->entry(row),
                     QStringLiteral("Item %1").arg(row / 2, 4, 10, QChar('0')));
        for (const int pair : {325, 128, 349, 3}) {
            find.findBox()->clear();
            QTest::keyClicks(find.findBox(),
                             QStringLiteral("item %1").arg(pair, 4, 10, QChar('0')));
            // Both rows of a pair match, so typing "item 0325" selects the first of the pair, row
            // 650.
            QCOMPARE(find.list()->currentIndex().row(), pair * 2);
        }
    }

    void noMatchOrEmptyTextKeepsTheSelection() {
        TempProgram prog;
        addDescriptions(prog, {"Bolt", "Cog", "Nut"});
        QString result;
        frmfind find(result);
        find.setrecordsource(prog.session().vendconn, ByCode);
        find.show();
        auto* box = find.findChild<QLineEdit*>("txtfind");
        // "co" matches only "Cog" at row 1.
        QTest::keyClicks(box, "co");
        QCOMPARE(find.list()->currentIndex().row(), 1);
        // "cox" matches nothing, and the test expects the earlier row to stay current instead of
        // the selection clearing.
        QTest::keyClicks(box, "x");
        QCOMPARE(find.list()->currentIndex().row(), 1);
        // An empty find box must also leave row 1 current.
        box->clear();
        QCOMPARE(find.list()->currentIndex().row(), 1);
    }

    void headingCountAndEmptyList() {
        TempProgram prog;
        addDescriptions(prog, {"Bolt", "Cog", "Nut"});
        QString result;
        frmfind find(result);
        // The added caption is shown in lbltable; the window title and click hint are fixed.
        find.setaddcaption("Type item description to find");
        find.setrecordsource(prog.session().vendconn, ByCode);
        find.show();
        QCOMPARE(find.windowTitle(), QString("Find Record"));
        QCOMPARE(text(&find, "lbltable"), QString("Type item description to find"));
        QCOMPARE(text(&find, "lblclick"), QString("Double Click to Select an Item"));
        QCOMPARE(text(&find, "lblcount"), QString("There are 3 records"));
        QVERIFY(find.list()->isEnabled());
        QCOMPARE(find.model()->entry(2), QString("Nut"));

        frmfind none(result);
        // The query matches no item, so the list is empty.
        none.setrecordsource(prog.session().vendconn,
                             "SELECT descr FROM items WHERE code = 'NONE'");
        none.show();
        QCOMPARE(text(&none, "lblcount"), QString("There are 0 records"));
        // An empty list is disabled, while Cancel stays usable so the dialog can still be closed.
        QVERIFY(!none.list()->isEnabled());
        QVERIFY(none.findChild<QPushButton*>("cmdcancel")->isEnabled());
    }

    void doubleClickReturnsTheEntryAsShown() {
        TempProgram prog;
        addDescriptions(prog, {"Bolt", "O'Brien's cog", "Nut"});
        // The result starts non-empty, to show that a double click replaces it.
        QString result = "earlier";
        frmfind find(result);
        find.setrecordsource(prog.session().vendconn, ByCode);
        find.show();
        doubleClickRow(find.list(), 1);
        // The apostrophes come back exactly as shown in the list.
        QCOMPARE(result, QString("O'Brien's cog"));
        QCOMPARE(find.result(), int(QDialog::Accepted));
        // Accepting closes the dialog as well as setting the result.
        QVERIFY(!find.isVisible());
    }

    void enterTakesTheHighlightedEntry() {
        TempProgram prog;
        addDescriptions(prog, {"Bolt", "Cog", "Nut"});
        QString result;
        frmfind find(result);
        find.setrecordsource(prog.session().vendconn, ByCode);
        find.show();
        auto* box = find.findChild<QLineEdit*>("txtfind");
        // Return before anything is typed leaves no highlighted row, so the dialog must stay open.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(find.isVisible()); // nothing highlighted yet
        // "n" highlights "Nut" at row 2, and Return then accepts it.
        QTest::keyClicks(box, "n");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(result, QString("Nut"));
        QVERIFY(!find.isVisible());
    }

    void cancelAlwaysLeavesTheResultEmpty() {
        TempProgram prog;
        addDescriptions(prog, {"Bolt", "Cog"});
        // The same steps run twice: once cancelling with the button, once with Escape.
        for (const bool escape : {false, true}) {
            // Each pass starts with a non-empty result, so clearing it is what gets checked.
            QString result = "earlier";
            frmfind find(result);
            find.setrecordsource(prog.session().vendconn, ByCode);
            find.show();
            QTest::keyClicks(find.findBox(), "cog");
            // A row is highlighted before cancelling, so the empty result cannot come from there
            // being no selection.
            QCOMPARE(find.list()->currentIndex().row(), 1);
            if (escape)
                QTest::keyClick(find.findBox(), Qt::Key_Escape);
            else
                QTest::mouseClick(find.findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
            // Cancelling clears the result even though "Cog" was highlighted.
            QCOMPARE(result, QString());
            QCOMPARE(find.result(), int(QDialog::Rejected));
        }
    }

    void orderBrowserFormJoinsColumnsAndSkipsEmptyFirstColumns() {
        TempProgram prog;
        prog.openSystem();
        prog.addVendor("ABC", "Acme Supplies");
        Database& db = prog.session().vendconn;
        orderrows::addOrder(db, "ABC1000000", "P", "1.00");
        orderrows::addOrder(db, "ABC1000001", "P", "1.00");
        orderrows::addOrder(db, "ABC1000002", "P", "1.00");
        orderrows::addOrder(db, "ABC1000003", "P", "1.00");
        // The first and third orders get references; the fourth gets an empty one, and the second
        // keeps whatever addOrder gave it.
        db.exec("UPDATE orderhead SET reference = ? WHERE orderid = ?", QString("Site-2"),
                QString("ABC1000000"));
        db.exec("UPDATE orderhead SET reference = ? WHERE orderid = ?", QString("Canteen"),
                QString("ABC1000002"));
        db.exec("UPDATE orderhead SET reference = '' WHERE orderid = 'ABC1000003'");
        // Ordering by reference puts the two rows without a reference first, then "Canteen" and
        // "Site-2".
        const QString sql = "Select reference, orderid from orderhead order by reference";

        QString result;
        frmfind find(result, frmfind::Form::Calvix);
        find.setaddcaption("Type order reference to find");
        find.setrecordsource(db, sql);
        // With this option the Calvix form counts only rows whose first column has text. It joins
        // the columns with "-": 4 rows give a count of 2, and "Canteen" plus "ABC1000002" give
        // "Canteen-ABC1000002".
        find.setmultivalcount(true);
        find.show();
        QCOMPARE(text(&find, "lblcount"), QString("There are 2 records"));
        QCOMPARE(find.model()->entry(0), QString("Canteen-ABC1000002"));
        doubleClickRow(find.list(), 1);
        // Row 1 is "Site-2" joined to its order id. The hyphen already inside the reference is
        // kept.
        QCOMPARE(result, QString("Site-2-ABC1000000"));

        // One column in the browser, and every row counted in the main program's form.
        frmfind single(result, frmfind::Form::Calvix);
        single.setrecordsource(db, sql);
        single.setmultivalcount(false);
        single.show();
        // Without the option, the Calvix form still skips the empty first columns but shows only
        // the first column.
        QCOMPARE(single.model()->entry(0), QString("Canteen"));
        frmfind main(result);
        main.setrecordsource(db, sql);
        main.show();
        // The default form counts all 4 rows and lists the empty references as blank entries at
        // the top.
        QCOMPARE(text(&main, "lblcount"), QString("There are 4 records"));
        QCOMPARE(main.model()->entry(0), QString());
    }
};

QUORVEX_TEST(FindListTest)
#include "tst_find.moc"
