/*
 * Tests the System Defaults window, where the organisation's details are entered, checked, saved
 * and edited, and the two functions that build address and contact texts from the stored row. Each
 * test opens a TempProgram with its system database, shows the window through ShowSysDefaults and
 * drives boxes 0 to 10 and buttons 0 to 3 by index: Edit, Save, Cancel and Exit. buttonMask(w, 4)
 * gives one character per button in that order, '1' where it is enabled, so "0100" means only
 * Save. Saved details are read back with ReadSysset, and the session's openwindows count and menu
 * mask show whether the window is still counted as open.
 */
#include "drive.h"
#include "fixture.h"
#include "frmsysdefaults.h"
#include "sysset.h"
#include "testrunner.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
using namespace drive;

// A complete, valid organisation, box by box.
const QStringList goodDetails = {
    "Acme Ltd",       "Stores", "1 High St",   "", "", "Kent", "ct1 1aa", "Jo Bloggs",
    "(01234) 567890", "",       "jo@acme.test"};

// Clears and types box i for each value i; boxes past the end of the list are left as they are.
void type(frmsysdefaults* w, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
        w->box(i)->clear();
        QTest::keyClicks(w->box(i), values[i]);
    }
}

// Scans the eleven boxes; -1 means the focus is on a button or elsewhere.
int focusedBox(frmsysdefaults* w) {
    for (int i = 0; i < 11; ++i)
        if (w->box(i)->hasFocus())
            return i;
    return -1;
}
} // namespace

// Each slot builds its own TempProgram, so no window or stored row carries over between tests.
class SysDefaultsTest : public QObject {
    Q_OBJECT

    frmsysdefaults* open(TempProgram& prog) { return activated(ShowSysDefaults(prog.session())); }

private slots:
    // dbcreated marks a first start: only Save is enabled and the instructions are shown.
    void firstEntryShowsOnlySaveAndInstructions() {
        TempProgram prog;
        prog.openSystem();
        prog.session().dbcreated = true;
        frmsysdefaults* w = open(prog);
        QCOMPARE(w->windowTitle(), QString("System Defaults"));
        QCOMPARE(buttonMask(w, 4), QString("0100"));
        QCOMPARE(menuMask(prog.session()), QString("010000000000000000"));
        QCOMPARE(prog.session().openwindows, qint16(1));
        QVERIFY(w->findChild<QLabel*>("lblinstr(0)")->isVisible());
        QCOMPARE(w->findChild<QLabel*>("lblinstr(1)")->text(),
                 QString("Please enter your organisations details."));
        // Required boxes, such as 0 and 10, are yellow; optional ones, such as box 1, are white.
        QCOMPARE(colourName(w->box(0)), QString("#ffff00"));
        QCOMPARE(colourName(w->box(1)), QString("#ffffff"));
        QCOMPARE(colourName(w->box(10)), QString("#ffff00"));
        QCOMPARE(w->box(0)->maxLength(), 50);
        // Box 6, the postcode, takes at most 9 characters; box 0 takes 50.
        QCOMPARE(w->box(6)->maxLength(), 9);
        QCOMPARE(w->findChild<QLabel*>("lbltext(10)")->text(), QString("E-mail"));
        QVERIFY(w->box(0)->hasFocus());

        type(w, goodDetails);
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QVERIFY(prog.messages().shown().isEmpty());
        // After a good save only Edit and Exit are enabled, every box turns green and the focus
        // goes to Exit.
        QCOMPARE(buttonMask(w, 4), QString("1001"));
        QCOMPARE(colourName(w->box(0)), QString("#00ff00"));
        QVERIFY(!w->findChild<QLabel*>("lblinstr(0)")->isVisible());
        QVERIFY(w->button(3)->hasFocus());
        const Sysset stored = *ReadSysset(prog.session().sysconn);
        // The postcode typed as "ct1 1aa" is stored upper-cased; box 0's name is stored as
        // Location.
        QCOMPARE(stored[Sysset::Postcode], QString("CT1 1AA"));
        QCOMPARE(stored[Sysset::Location], QString("Acme Ltd"));

        QTest::mouseClick(w->button(3), Qt::LeftButton);
        // Exit counts the window out and changes the menu mask from its value while the window was
        // open.
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(menuMask(prog.session()), QString("111000000001100110"));
    }

    // Each row spoils one box of otherwise good details and gives the one message expected and the
    // box that must get the focus.
    void saveChecksInOrder_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("focus");
        QTest::newRow("no name") << 0 << "" << QStringList{"Please enter an organisation name"}
                                 << 0;
        QTest::newRow("no address")
            << 2 << "" << QStringList{"Please enter a primary address"} << 2;
        QTest::newRow("no county") << 5 << "" << QStringList{"Please enter a County"} << 5;
        QTest::newRow("no postcode")
            << 6 << "" << QStringList{"Please enter a valid postcode"} << 6;
        QTest::newRow("postcode hyphen")
            << 6 << "CT1-1AA" << QStringList{"Please enter a valid postcode"} << 6;
        QTest::newRow("no contact") << 7 << "" << QStringList{"Please enter a contact name"} << 7;
        QTest::newRow("no phone") << 8 << "" << QStringList{"Please enter a valid phone number"}
                                  << 8;
        QTest::newRow("phone with plus")
            << 8 << "+44 1234" << QStringList{"Please enter a valid phone number"} << 8;
        QTest::newRow("fax with letters")
            << 9 << "FAX 1" << QStringList{"Please enter a valid fax number"} << 9;
        QTest::newRow("no email") << 10 << "" << QStringList{"Please enter an E-mail address"}
                                  << 10;
    }
    void saveChecksInOrder() {
        QFETCH(int, box);
        QFETCH(QString, value);
        QFETCH(QStringList, messages);
        QFETCH(int, focus);
        TempProgram prog;
        prog.openSystem();
        frmsysdefaults* w = open(prog);
        QStringList details = goodDetails;
        // Only the named box differs from goodDetails, so any other message would come from a
        // check out of order.
        details[box] = value;
        type(w, details);
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QCOMPARE(prog.messages().texts(), messages);
        QCOMPARE(prog.messages().shown().first().title, QString("Invalid Data"));
        // Only a missing name gets the Critical icon; every other failure is Exclamation.
        QCOMPARE(prog.messages().shown().first().icon,
                 box == 0 ? MsgIcon::Critical : MsgIcon::Exclamation);
        QCOMPARE(focusedBox(w), focus);
        // A failed save stores nothing and leaves only Save enabled.
        QVERIFY(!ReadSysset(prog.session().sysconn));
        QCOMPARE(buttonMask(w, 4), QString("0100"));
    }

    // The name is always left empty here, so the postcode is checked after an earlier failure.
    void postcodeIsCheckedEvenAfterAnEarlierFailure_data() {
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("focus");
        QTest::newRow("lower case is upper-cased first")
            << "ct1 1aa" << QStringList{"Please enter an organisation name"} << 0;
        QTest::newRow("hyphen gives a second message")
            << "CT1-1AA"
            << QStringList{"Please enter an organisation name", "Please enter a valid postcode"}
            << 6;
    }
    void postcodeIsCheckedEvenAfterAnEarlierFailure() {
        QFETCH(QString, postcode);
        QFETCH(QStringList, messages);
        QFETCH(int, focus);
        TempProgram prog;
        prog.openSystem();
        frmsysdefaults* w = open(prog);
        QStringList details = goodDetails;
        details[0] = "";
        details[6] = postcode;
        type(w, details);
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QCOMPARE(prog.messages().texts(), messages);
        QCOMPARE(focusedBox(w), focus);
        // The postcode box is upper-cased whether or not the save passes: "ct1 1aa" becomes "CT1
        // 1AA" and passes, while "CT1-1AA" fails on its hyphen.
        QCOMPARE(w->box(6)->text(), ToUpper(postcode));
    }

    // Enter checks one box at a time; its messages are worded differently from Save's, e.g.
    // "Please enter a county" against "Please enter a County".
    void enterChecksTheBoxAndMovesOn_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("name given") << 0 << "Acme"
                                    << "" << 1;
        QTest::newRow("name empty") << 0 << ""
                                    << "Please enter an organisation name" << 0;
        QTest::newRow("department optional") << 1 << ""
                                             << "" << 2;
        QTest::newRow("address empty") << 2 << ""
                                       << "Please enter a primary address" << 2;
        QTest::newRow("county empty") << 5 << ""
                                      << "Please enter a county" << 5;
        QTest::newRow("postcode lower case") << 6 << "ab1 2cd"
                                             << "" << 7;
        QTest::newRow("postcode bad") << 6 << "AB1+2CD"
                                      << "Please enter a valid postcode" << 6;
        QTest::newRow("contact empty") << 7 << ""
                                       << "Please enter a contact name" << 7;
        QTest::newRow("phone hyphen") << 8 << "0123-4"
                                      << "Please enter a valid telephone number" << 8;
        QTest::newRow("fax empty") << 9 << ""
                                   << "" << 10;
        QTest::newRow("fax letters") << 9 << "abc"
                                     << "Please enter a fax number" << 9;
        QTest::newRow("email empty") << 10 << ""
                                     << "Please enter an email address" << 10;
    }
    void enterChecksTheBoxAndMovesOn() {
        QFETCH(int, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, focus);
        TempProgram prog;
        prog.openSystem();
        frmsysdefaults* w = open(prog);
        // Only the one box is typed into; the others stay empty, so a message can come only from
        // this box.
        w->box(box)->setFocus();
        QTest::keyClicks(w->box(box), value);
        QTest::keyClick(w->box(box), Qt::Key_Return);
        // A valid box moves the focus to the next index, e.g. box 0 to 1, and a failing one keeps
        // it, with no message box either way on success.
        QCOMPARE(prog.messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(prog.messages().shown().first().title, QString("Invalid data"));
            QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        }
        QCOMPARE(focusedBox(w), focus);
        // A lower-case postcode that passes is rewritten: "ab1 2cd" becomes "AB1 2CD".
        if (box == 6 && message.isEmpty())
            QCOMPARE(w->box(6)->text(), QString("AB1 2CD"));
    }

    // With details stored the window opens for viewing, with the focus on Edit.
    void enterInLastBoxGoesToSaveOnlyWhenEnabled() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        frmsysdefaults* w = open(prog);
        QCOMPARE(buttonMask(w, 4), QString("1001"));
        QVERIFY(w->button(0)->hasFocus());
        w->box(10)->setFocus();
        QTest::keyClick(w->box(10), Qt::Key_Return);
        // While viewing, Save is disabled and Enter in the last box leaves the focus there.
        QVERIFY(w->box(10)->hasFocus());
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        w->box(10)->setFocus();
        QTest::keyClick(w->box(10), Qt::Key_Return);
        // After Edit enables Save, Enter in the last box moves to it.
        QVERIFY(w->button(1)->hasFocus());
    }

    // On a first start the close box is refused until a save has stored the details.
    void firstStartIsTypedWithEnterAndCannotBeClosedUnsaved() {
        TempProgram prog;
        prog.openSystem();
        prog.session().dbcreated = true;
        frmsysdefaults* w = open(prog);
        // The close box is refused while nothing is stored.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(shown(prog), QStringList({"System Defaults|Please enter and save your "
                                           "organisation's details before closing this window."}));
        QCOMPARE(prog.session().openwindows, qint16(1));

        // Each Enter checks its box and moves on; the last one lands on Save, which Enter presses.
        for (int i = 0; i < goodDetails.size(); ++i) {
            QVERIFY(w->box(i)->hasFocus());
            QTest::keyClicks(w->box(i), goodDetails[i]);
            QTest::keyClick(w->box(i), Qt::Key_Return);
        }
        // After eleven Enters the focus is on Save, with no message box from any box.
        QVERIFY(w->button(1)->hasFocus());
        QTest::keyClick(w->button(1), Qt::Key_Return);
        // The one message is still the refused close; the save added none.
        QCOMPARE(prog.messages().texts().size(), 1);
        QCOMPARE(ReadSysset(prog.session().sysconn)->values[0], QString("Acme Ltd"));
        QCOMPARE(buttonMask(w, 4), QString("1001"));
        // Once stored, closing is allowed and the window is counted out.
        QVERIFY(w->close());
        QCOMPARE(prog.session().openwindows, qint16(0));
    }

    // Escape presses the enabled Cancel while editing, Exit while viewing, and nothing while the
    // first details are entered, when the window may not be left; Enter presses the focused
    // button.
    void enterAndEscape_data() {
        // Whether a stored organisation exists before the window opens.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("edits"); // presses of "&Edit" first
        QTest::addColumn<int>("focus"); // the button focused, or -1 for the first box
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("stays"); // the window afterwards
        QTest::addColumn<QString>("mask");
        // Each row names a key, the button or box it is pressed on, whether the window survives,
        // and the buttons then enabled.
        QTest::addRow("Escape while viewing exits")
            << true << 0 << 0 << int(Qt::Key_Escape) << false << "";
        QTest::addRow("Escape while editing cancels")
            << true << 1 << -1 << int(Qt::Key_Escape) << true << "1001";
        QTest::addRow("Escape on a first entry stays")
            << false << 0 << -1 << int(Qt::Key_Escape) << true << "0100";
        QTest::addRow("Enter on Edit") << true << 0 << 0 << int(Qt::Key_Return) << true << "0110";
        QTest::addRow("Enter on Exit") << true << 0 << 3 << int(Qt::Key_Enter) << false << "";
        QTest::addRow("Enter on Cancel") << true << 1 << 2 << int(Qt::Key_Return) << true << "1001";
    }
    // When the window goes, openwindows and the menu mask show it counted out; when it stays, the
    // button mask is checked.
    void enterAndEscape() {
        QFETCH(bool, stored);
        QFETCH(int, edits);
        QFETCH(int, focus);
        QFETCH(int, key);
        QFETCH(bool, stays);
        QFETCH(QString, mask);
        TempProgram prog;
        prog.openSystem();
        if (stored)
            prog.storeOrganisation();
        // A QPointer, because Exit may destroy the window and leave a raw pointer dangling.
        QPointer<frmsysdefaults> w = open(prog);
        for (int i = 0; i < edits; ++i)
            click(w.data(), 0);
        // Box 0 is changed so that a Cancel has an edit to throw away.
        if (edits)
            retype(w->box(0), "Changed");
        QWidget* target = focus < 0 ? static_cast<QWidget*>(w->box(0)) : w->button(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(!w.isNull() && w->isVisible(), stays);
        QVERIFY(prog.messages().texts().isEmpty());
        if (!stays) {
            QCOMPARE(prog.session().openwindows, qint16(0));
            QCOMPARE(menuMask(prog.session()), QString("111000000001100110"));
            return;
        }
        QCOMPARE(buttonMask(w, 4), mask);
        // A Cancel brings back the stored name, read-only.
        if (stored && mask == "1001") {
            QCOMPARE(w->box(0)->text(), QString("Acme Ltd"));
            QVERIFY(w->box(0)->isReadOnly());
        }
    }

    // Stored details open for viewing, read-only, with box 9, stored empty, shown green.
    void viewingThenEditingThenCancel() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation(); // fax and add3 stored empty
        frmsysdefaults* w = open(prog);
        QCOMPARE(menuMask(prog.session()), QString("010000000000000000"));
        QVERIFY(w->box(0)->isReadOnly());
        QCOMPARE(colourName(w->box(9)), QString("#00ff00"));
        QCOMPARE(w->box(0)->text(), QString("Acme Ltd"));
        QVERIFY(!w->findChild<QLabel*>("lblinstr(1)")->isVisible());

        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QCOMPARE(buttonMask(w, 4), QString("0110"));
        QVERIFY(!w->box(0)->isReadOnly());
        // Editing turns the optional fax box white and the required phone box yellow.
        QCOMPARE(colourName(w->box(9)), QString("#ffffff"));
        QCOMPARE(colourName(w->box(8)), QString("#ffff00"));
        w->box(0)->clear();
        QTest::keyClicks(w->box(0), "Changed");
        QTest::keyClicks(w->box(9), "999");
        // Cancel restores the stored details and returns to viewing.
        QTest::mouseClick(w->button(2), Qt::LeftButton);
        QCOMPARE(buttonMask(w, 4), QString("1001"));
        QCOMPARE(w->box(0)->text(), QString("Acme Ltd"));
        // A column stored empty leaves the box as it was typed.
        QCOMPARE(w->box(9)->text(), QString("999"));
        // The cancelled "999" never reaches the store.
        QCOMPARE(ReadSysset(prog.session().sysconn)->values[9], QString());
    }

    // The edited details replace the stored row: there is still exactly one, holding the
    // apostrophe and ampersand as typed.
    void editedDetailsReplaceTheOneRow() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        frmsysdefaults* w = open(prog);
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        w->box(0)->clear();
        QTest::keyClicks(w->box(0), "O'Neill & Sons");
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QVERIFY(prog.messages().shown().isEmpty());
        QCOMPARE(prog.session().sysconn.scalar("SELECT count(*) FROM Sysset").toInt(), 1);
        QCOMPARE(ReadSysset(prog.session().sysconn)->values[0], QString("O'Neill & Sons"));
    }

    // With details stored, the close box is allowed and counts the window out, as Exit does.
    void closeBoxCountsTheWindowOut() {
        TempProgram prog;
        prog.openSystem();
        prog.storeOrganisation();
        frmsysdefaults* w = open(prog);
        QCOMPARE(prog.session().openwindows, qint16(1));
        w->close();
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(menuMask(prog.session()), QString("111000000001100110"));
    }

    // Each row fills the eleven fields and gives the comma-joined address and contact texts
    // expected.
    void addressAndContactTexts_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("contact");
        // The address joins fields 0 to 6 and the contact fields 7, 8 and 10; the fax, field 9,
        // appears in neither.
        QTest::newRow("all filled")
            << QStringList{"Org",     "Dept", "A1",   "A2",   "A3", "County",
                           "PC1 1AA", "Jo",   "0123", "0456", "e@x"}
            << "Org,Dept,A1,A2,A3,County,PC1 1AA"
            << "Jo,0123,e@x";
        // Empty fields are skipped, not left as empty places between commas.
        QTest::newRow("gaps skipped")
            << QStringList{"Org", "", "A1", "", "A3", "County", "PC", "Jo", "", "", "e@x"}
            << "Org,A1,A3,County,PC"
            << "Jo,e@x";
        // With the postcode empty the address ends in a comma, "Org,A1,County,"; with only the
        // phone given the contact is "0123,".
        QTest::newRow("no postcode")
            << QStringList{"Org", "", "A1", "", "", "County", "", "", "0123", "", ""}
            << "Org,A1,County,"
            << "0123,";
        // A name alone gives "Org,", and no contact fields give an empty text.
        QTest::newRow("only name")
            << QStringList{"Org", "", "", "", "", "", "", "", "", "", ""} << "Org,"
            << "";
    }
    void addressAndContactTexts() {
        QFETCH(QStringList, values);
        QFETCH(QString, address);
        QFETCH(QString, contact);
        Sysset s;
        // Copies Sysset::FieldCount values, so each row must hold at least that many; every row
        // holds eleven.
        for (int i = 0; i < Sysset::FieldCount; ++i)
            s.values[size_t(i)] = values[i];
        QCOMPARE(OrganisationAddress(s), address);
        QCOMPARE(OrganisationContact(s), contact);
    }
};

QUORVEX_TEST(SysDefaultsTest)
#include "tst_sysdefaults.moc"
