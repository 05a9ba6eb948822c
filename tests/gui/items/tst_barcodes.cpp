/*
 * Drives the barcode-rule window through windowdriver helpers and checks its grid, its messages,
 * where focus goes and what reaches the barcodes table. Each test makes a temporary program with
 * one vendor, may insert rules straight into the vendor connection, and opens the window. It then
 * types into the three boxes (prefix, characters to skip first, characters to skip last), clicks
 * buttons or double-clicks grid rows. The window's row accessors count from 1, and doubleClickRow
 * converts to the table's 0-based rows.
 */
#include "barcoderules.h"
#include "fixture.h"
#include "frmbarcodes.h"
#include "orderrows.h"
#include "testrunner.h"
#include "windowdriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QtTest>

namespace {

using namespace windowdriver;
using W = frmbarcodes;

void vendor(TempProgram& prog) {
    prog.openSystem();
    prog.addVendor("ABC", "Acme Supplies");
}

// Inserts a rule directly, bypassing the window's checks; the status is the stored letter, "A" or
// "D" in these tests.
void addRule(Database& db, const QString& prefix, int first, int last, const char* status) {
    db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES (?,?,?,?)",
            prefix, first, last, QString(status));
}

W* open(TempProgram& prog) {
    return activated(ShowBarcodeRules(prog.session()));
}

void doubleClickRow(W* w, int row) {
    QTableWidget* grid = w->grid();
    // The row is scrolled into view first so its item has an on-screen rectangle; the clicks land
    // in the centre of the prefix cell, column 1.
    grid->scrollToItem(grid->item(row - 1, 0));
    const QPoint at = grid->visualItemRect(grid->item(row - 1, 1)).center();
    // A single click precedes the double click at the same point, as a user's would.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

QStringList rowTexts(W* w, int row) {
    QStringList out;
    // Five columns: row number, prefix, skip first, skip last and status.
    for (int c = 0; c < 5; ++c)
        out << w->cellText(row, c);
    return out;
}

QSet<QString> rowColours(W* w, int row) {
    // A set holding one name means all five cells share that colour.
    QSet<QString> out;
    for (int c = 0; c < 5; ++c)
        out << w->cellColour(row, c).name();
    return out;
}

QString ruleStatus(Database& db, const QString& prefix) {
    // The stored status letter of the rule with that prefix.
    return db.scalar("SELECT status FROM barcodes WHERE codestart = ?", prefix).toString();
}

} // namespace

class BarcodeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void gridShowsActiveRulesFirstWithDeactivatedRowsRed() {
        TempProgram prog;
        vendor(prog);
        Database& db = prog.session().vendconn;
        addRule(db, "77", 1, 1, "D");
        addRule(db, "9X", 2, 1, "A");
        W* w = open(prog);
        QCOMPARE(w->windowTitle(), QString("Barcode Rules"));
        // "9X" was added after "77" but is listed first because it is active.
        QCOMPARE(rowTexts(w, 1), QStringList({"1", "9X", "2", "1", "Active"}));
        QCOMPARE(rowTexts(w, 2), QStringList({"2", "77", "1", "1", "Deactivated"}));
        // Row 3 is the first empty row; the grid still has numbered rows beyond it, as row 99
        // shows.
        QCOMPARE(rowTexts(w, 3), QStringList({"3", "", "", "", ""}));
        QCOMPARE(w->cellText(99, 0), QString("99"));
        QCOMPARE(rowColours(w, 1), QSet<QString>{"#ffffff"});
        QCOMPARE(rowColours(w, 2), QSet<QString>{"#ff0000"});
        // rowCounter is the next free row: two rules fill rows 1 and 2.
        QCOMPARE(w->rowCounter(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->box(i)->palette().color(QPalette::Base).name(), QString("#ffff00"));
        // The window counts as one open window while shown; closing it with Exit brings the count
        // back to zero and changes the menu mask.
        QCOMPARE(prog.session().openwindows, qint16(1));
        QCOMPARE(menuMask(prog.session()), QString("010000000000011000"));
        click(w, W::Exit);
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(menuMask(prog.session()), QString("111111111110011001"));
    }

    // Each row gives the three typed values, the one message Add must show, and the index of the
    // box that must then hold focus.
    void addValidation_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const QString skipFirst = "Invalid data|Please enter a valid number of charaters to skip";
        const QString skipLast = "Invalid data|You have entered an invalid number, please enter "
                                 "a valid number of charaters to skip";
        QTest::newRow("no prefix")
            << QStringList{"", "2", "1"} << "Invalid value|Please enter a valid barcode value" << 0;
        QTest::newRow("skip first empty") << QStringList{"9x", "", "1"} << skipFirst << 1;
        QTest::newRow("skip first not numeric") << QStringList{"9x", "a", "1"} << skipFirst << 1;
        // Negative and fractional counts are refused just as letters are.
        QTest::newRow("skip first negative") << QStringList{"9x", "-1", "1"} << skipFirst << 1;
        QTest::newRow("skip last empty") << QStringList{"9x", "2", ""} << skipLast << 2;
        QTest::newRow("skip last fractional") << QStringList{"9x", "2", ".5"} << skipLast << 2;
    }
    void addValidation() {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(int, focus);
        TempProgram prog;
        vendor(prog);
        W* w = open(prog);
        type(w, values);
        click(w, W::Add);
        QCOMPARE(shown(prog), QStringList{message});
        // Refusals use the exclamation icon.
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        QVERIFY(w->box(focus)->hasFocus());
        // A refused add writes nothing.
        QCOMPARE(prog.session().vendconn.scalar("SELECT COUNT(*) FROM barcodes").toInt(), 0);
        // The prefix box shows capitals even when the add is refused.
        QCOMPARE(w->box(0)->text(), values[0].toUpper());
    }

    void addSavesInCapitalsAndRefusesAPrefixInAnyCase() {
        TempProgram prog;
        vendor(prog);
        Database& db = prog.session().vendconn;
        addRule(db, "9X", 2, 1, "D");
        W* w = open(prog);
        // A lower-case prefix with a quote mark is stored in capitals, with the quote kept.
        type(w, {"7y'", "0", "3"});
        click(w, W::Add);
        QCOMPARE(shown(prog), QStringList());
        // The new rule goes into the next free row, row 2, below the existing deactivated one
        // rather than being sorted above it.
        QCOMPARE(rowTexts(w, 2), QStringList({"2", "7Y'", "0", "3", "Active"}));
        QCOMPARE(ruleStatus(db, "7Y'"), QString("A"));
        QCOMPARE(w->rowCounter(), 3);
        // After a successful add the prefix box is cleared and takes focus for the next rule.
        QCOMPARE(w->box(0)->text(), QString());
        QVERIFY(w->box(0)->hasFocus());

        // A deactivated rule's prefix is taken too.
        type(w, {"9x", "1", "1"});
        click(w, W::Add);
        // "9x" matches "9X" once upper-cased, so a prefix typed in any case counts as taken.
        QCOMPARE(shown(prog), QStringList{"Duplicate detected|This barcode prefix has already "
                                          "been used, please enter a new barcode prefix"});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM barcodes").toInt(), 2);
        // Row 3 stays empty after the refusal.
        QCOMPARE(w->cellText(3, 1), QString());
    }

    void doubleClickSwitchesARuleOffAndOn() {
        TempProgram prog;
        vendor(prog);
        Database& db = prog.session().vendconn;
        addRule(db, "9X", 2, 1, "A");
        W* w = open(prog);
        // Outside edit mode, a double-click toggles the row's rule between A and D, both in the
        // grid and in the table.
        doubleClickRow(w, 1);
        QCOMPARE(w->cellText(1, 4), QString("Deactivated"));
        QCOMPARE(rowColours(w, 1), QSet<QString>{"#ff0000"});
        QCOMPARE(ruleStatus(db, "9X"), QString("D"));
        // With its only rule deactivated, loadbarcoderules reports no rules present.
        QVERIFY(!loadbarcoderules(db).present);
        doubleClickRow(w, 1);
        QCOMPARE(w->cellText(1, 4), QString("Active"));
        QCOMPARE(rowColours(w, 1), QSet<QString>{"#ffffff"});
        QCOMPARE(ruleStatus(db, "9X"), QString("A"));
        // An empty row does nothing.
        doubleClickRow(w, 2);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM barcodes").toInt(), 1);
        QCOMPARE(shown(prog), QStringList());
    }

    void editingLoadsARuleAndSavingReactivatesIt() {
        TempProgram prog;
        vendor(prog);
        Database& db = prog.session().vendconn;
        addRule(db, "9X", 2, 1, "A");
        addRule(db, "77", 1, 1, "D");
        W* w = open(prog);
        // Edit switches into edit mode and asks for a rule to be double-clicked.
        click(w, W::Edit);
        QVERIFY(w->editMode());
        QCOMPARE(shown(prog),
                 QStringList{"Double click a code|Please select a barcode rule to edit"});
        // This prompt uses the information icon, unlike refusals.
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Information);
        // In edit mode a double-click loads the row into the boxes instead of toggling it.
        doubleClickRow(w, 2);
        QCOMPARE(w->box(0)->text(), QString("77"));
        QCOMPARE(w->box(1)->text(), QString("1"));
        QCOMPARE(w->box(2)->text(), QString("1"));
        QVERIFY(w->box(0)->hasFocus());
        QCOMPARE(ruleStatus(db, "77"), QString("D")); // loading does not switch it

        // Taking another rule's prefix is refused, even while editing.
        type(w, {"9x", "3", "0"});
        // The duplicate check still runs while editing, and the window stays in edit mode after
        // it.
        click(w, W::Add);
        QCOMPARE(prog.messages().last(), QString("This barcode prefix has already been used, "
                                                 "please enter a new barcode prefix"));
        QVERIFY(w->editMode());

        type(w, {"77", "3", "0"});
        // Saving under the rule's own prefix updates row 2 in place, reactivates the rule, leaves
        // edit mode and clears the boxes, without adding a row.
        click(w, W::Add);
        QCOMPARE(rowTexts(w, 2), QStringList({"2", "77", "3", "0", "Active"}));
        QCOMPARE(rowColours(w, 2), QSet<QString>{"#ffffff"});
        QCOMPARE(ruleStatus(db, "77"), QString("A"));
        QCOMPARE(db.scalar("SELECT skipfirst FROM barcodes WHERE codestart = '77'").toInt(), 3);
        QVERIFY(!w->editMode());
        QCOMPARE(w->box(0)->text(), QString());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM barcodes").toInt(), 2);
    }

    void savingInEditModeWithoutARuleSavesNothing() {
        TempProgram prog;
        vendor(prog);
        W* w = open(prog);
        click(w, W::Edit);
        // Clears the prompt Edit showed, so the check below sees only what Add shows.
        prog.messages().clear();
        type(w, {"9X", "2", "1"});
        click(w, W::Add);
        // With no rule loaded, Add repeats the prompt instead of inserting.
        QCOMPARE(shown(prog),
                 QStringList{"Double click a code|Please select a barcode rule to edit"});
        QCOMPARE(prog.session().vendconn.scalar("SELECT COUNT(*) FROM barcodes").toInt(), 0);
    }

    void enterKeys_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");
        const QString skip = "Invalid data|Please enter a valid number of charaters to skip";
        // Return in a valid box moves focus to the next one, named txtinfo(n), and Return in the
        // last box moves it to the button cmdbutton(0). A refusal keeps focus in the same box; an
        // empty message means none is expected.
        QTest::newRow("prefix") << 0 << "9x"
                                << ""
                                << "txtinfo(1)";
        QTest::newRow("no prefix") << 0 << ""
                                   << "Invalid Data|Please enter a valid barcode value"
                                   << "txtinfo(0)";
        QTest::newRow("skip first") << 1 << "2"
                                    << ""
                                    << "txtinfo(2)";
        QTest::newRow("skip first letters") << 1 << "ab" << skip << "txtinfo(1)";
        QTest::newRow("skip last") << 2 << "10"
                                   << ""
                                   << "cmdbutton(0)";
        QTest::newRow("skip last empty") << 2 << "" << skip << "txtinfo(2)";
    }
    void enterKeys() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);
        TempProgram prog;
        vendor(prog);
        W* w = open(prog);
        w->box(box)->setFocus();
        QTest::keyClicks(w->box(box), typed);
        QTest::keyClick(w->box(box), Qt::Key_Return);
        QCOMPARE(shown(prog), message.isEmpty() ? QStringList() : QStringList{message});
        // Focus is checked by the object name of the focused widget.
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        // The prefix box upper-cases what was typed.
        if (box == 0)
            QCOMPARE(w->box(0)->text(), typed.toUpper());
    }

    void aRuleTypedWithEnterIsAddedByEnter() {
        TempProgram prog;
        vendor(prog);
        W* w = open(prog);
        w->box(0)->setFocus();
        const QStringList typed{"9x", "2", "1"};
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClicks(w->box(i), typed[i]);
            QTest::keyClick(w->box(i), Qt::Key_Return);
        }
        // Return on whatever holds focus after the third box, the button as enterKeys shows, adds
        // the rule.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shown(prog), QStringList());
        QCOMPARE(ruleStatus(prog.session().vendconn, "9X"), QString("A"));
    }

    void newRowsScrollIntoViewAndTheGridGrows() {
        TempProgram prog;
        vendor(prog);
        Database& db = prog.session().vendconn;
        // 99 rules fill rows 1 to 99.
        for (int i = 0; i < 99; ++i)
            addRule(db, QString("P%1").arg(i), 0, 0, "A");
        W* w = open(prog);
        QCOMPARE(w->rowCounter(), 100);
        // The grid opens scrolled so its first visible row is 7 above the last filled row: row 92
        // for 99 rules.
        QCOMPARE(w->topRow(), 99 - 7);
        type(w, {"NEW", "1", "1"});
        click(w, W::Add);
        QCOMPARE(w->rowCount(), 100);
        QCOMPARE(rowTexts(w, 100), QStringList({"100", "NEW", "1", "1", "Active"}));
        // After the 100th rule the first visible row follows to 93, and the grid holds 100 rows,
        // with the new rule in the last.
        QCOMPARE(w->topRow(), 100 - 7);
    }
};

QUORVEX_TEST(BarcodeWindowTest)
#include "tst_barcodes.moc"
