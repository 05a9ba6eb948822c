/*
 * Drives the add/edit vendor window through simulated clicks and keystrokes inside a TempProgram,
 * a scratch program directory with its own session. After each step it checks the window's
 * buttons, counter label, field colours and focus against the system table vendors and each
 * vendor's own database file. Every test calls prepare() before opening the window, seeds vendors
 * with addVendor or addVendorRow, and reads results back through the session's system connection
 * and vendorColumn(). Adding a vendor runs in two stages: the first Save stores name and code and
 * makes an empty vendor database, and the second Save writes the details into it. prog.messages()
 * collects the texts the window shows and also scripts file-dialog picks and yes/no answers ahead
 * of the click that asks for them.
 */
#include "damage.h"
#include "frmaddeditvnd.h"
#include "orderrows.h"
#include "testrunner.h"
#include "vendortest.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace vendortest;

namespace {

// Buttons in the order w->button() indexes them. The nine-character masks compared through
// buttonMask(w, 9) line up with this order: "010000000" has only Save on, which matches the test
// that finds Cancel and Exit disabled at that point.
enum { Edit, Save, Cancel, First, Previous, Next, Last, AddNew, Exit };

// Details that pass every check, box by box (txtbox(0) to txtbox(12)).
const QStringList goodDetails = {"ACC-77",       "2 Mill Lane", "Estate",    "",
                                 "Surrey",       "gu1 4aa",     "Pat Rep",   "(01483) 12 345",
                                 "pat@rep.test", "Lee Desk",    "01483 999", "(01483) 998",
                                 "desk@rep.test"};

struct Vendor {
    QString name, code;
};

// Returns the record counter text, such as "Record 2 of 3" while browsing or "Adding/Editing
// Record" during an add or edit.
QString label(frmaddeditvnd* w) {
    return w->findChild<QLabel*>("lblreccount")->text();
}

// Opens the vendor's own database, whose file name files::vendorFileName builds from the code, and
// returns one column of its vendor table. An invalid QVariant means no vendor row exists yet,
// which is the state right after stage 1 of an add.
QVariant vendorColumn(TempProgram& prog, const QString& code, const QString& column) {
    Database db;
    files::openVendorDb(db, prog.dir(), files::vendorFileName(code));
    // The column name is formatted into the query text instead of being bound, because SQL
    // placeholders cannot stand for column names.
    return db.scalar(QStringLiteral("SELECT %1 FROM vendor").arg(column));
}

} // namespace

// A Qt Test class in which each private slot is one test. Each slot that has a _data twin runs
// once per row the twin adds, and its QFETCH lines pull that row's columns.
class AddEditVendorTest : public QObject {
    Q_OBJECT

    frmaddeditvnd* open(TempProgram& prog) {
        // Activates the window so that the hasFocus checks and the key clicks reach it.
        frmaddeditvnd* w = ShowAddEditVendors(prog.session());
        activate(w);
        return w;
    }

    // Stage 1 of adding, as typed; the caller checks what came of it.
    void startAdding(frmaddeditvnd* w, const QString& name, const QString& code) {
        // The name goes into comp(0) and the code into comp(1). The Save press is stage 1, which
        // checks both before anything is stored.
        click(w->button(AddNew));
        QTest::keyClicks(w->comp(0), name);
        QTest::keyClicks(w->comp(1), code);
        click(w->button(Save));
    }

    // Overwrites boxes 0 to values.size()-1 in order. goodDetails therefore fills txtbox(0) to
    // txtbox(12) and leaves box 13 (next order number) and box 14 (order form path) as the window
    // set them.
    void typeDetails(frmaddeditvnd* w, const QStringList& values) {
        for (int i = 0; i < values.size(); ++i)
            retype(w->box(i), values[i]);
    }

    // Shared setup run before any vendor is added or the window is opened: it opens the system
    // database and stores the organisation record.
    void prepare(TempProgram& prog) {
        prog.openSystem();
        prog.storeOrganisation();
    }

private slots:
    // Each row gives the number of active vendors to create, the navigation clicks by button
    // caption, the expected mask, the counter text and the code shown. With three vendors, the
    // first record turns off First and Previous ("100001111"), a middle record turns on all four
    // moves ("100111111") and the last turns off Next and Last ("100110011"). A single vendor
    // turns on none of them.
    void browsingMasksAndCounter_data() {
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("shownCode");
        QTest::newRow("none") << 0 << QStringList() << "000000011"
                              << "There are no active vendors"
                              << "";
        QTest::newRow("one") << 1 << QStringList() << "100000011"
                             << "Record 1 of 1"
                             << "V00";
        QTest::newRow("first of three") << 3 << QStringList() << "100001111"
                                        << "Record 1 of 3"
                                        << "V00";
        QTest::newRow("middle of three") << 3 << QStringList{">>"} << "100111111"
                                         << "Record 2 of 3"
                                         << "V01";
        QTest::newRow("last of three") << 3 << QStringList{">>|"} << "100110011"
                                       << "Record 3 of 3"
                                       << "V02";
        QTest::newRow("back to the first") << 3 << QStringList{">>|", "<<", "|<<"} << "100001111"
                                           << "Record 1 of 3"
                                           << "V00";
        QTest::newRow("previous from the last") << 3 << QStringList{">>|", "<<"} << "100111111"
                                                << "Record 2 of 3"
                                                << "V01";
    }
    void browsingMasksAndCounter() {
        QFETCH(int, active);
        QFETCH(QStringList, moves);
        QFETCH(QString, mask);
        QFETCH(QString, counter);
        QFETCH(QString, shownCode);
        TempProgram prog;
        prepare(prog);
        // A deactivated vendor is never browsed or counted.
        prog.addVendor("OLD", "Gone Ltd", false);
        // The UPDATE has no WHERE clause, but it runs before the active vendors are added, so only
        // OLD gets status 'D'.
        prog.session().sysconn.exec("UPDATE vendors SET status = 'D'");
        // Codes run V00, V01, V02, which is the order the shownCode column expects after the
        // moves.
        for (int i = 0; i < active; ++i)
            prog.addVendor(QStringLiteral("V0%1").arg(i), QStringLiteral("Vendor %1").arg(i),
                           false);
        frmaddeditvnd* w = open(prog);
        // Maps the caption strings in the data rows to enum values. QMap::operator[] gives 0,
        // which is Edit, for a string that is not listed.
        const QMap<QString, int> buttonOf{
            {"|<<", First}, {"<<", Previous}, {">>", Next}, {">>|", Last}};
        for (const QString& move : moves)
            click(w->button(buttonOf[move]));

        QCOMPARE(buttonMask(w, 9), mask);
        QCOMPARE(label(w), counter);
        QCOMPARE(w->comp(1)->text(), shownCode);
        // Every seeded vendor comes from the same addVendor call, so any shown vendor has CUST1 in
        // box 0 and 1000000 in box 13. With no active vendor both boxes stay empty.
        QCOMPARE(w->box(0)->text(), active ? QString("CUST1") : QString());
        QCOMPARE(w->box(13)->text(), active ? QString("1000000") : QString());
        // Once the window is open, the session menu must carry the maintenance mask. driven()
        // reduces both sides the same way before they are compared.
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().maintmask));
        // The window counts itself in openwindows. Closing it brings the count back to 0, as
        // stageTwoCannotBeLeftUnsaved checks.
        QCOMPARE(prog.session().openwindows, qint16(1));
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(colourName(w->comp(0)), QString("#00ff00"));
        QCOMPARE(colourName(w->box(5)), QString("#00ff00"));
        QVERIFY(w->box(0)->isReadOnly());
        // The order-form import button stays off while browsing. It is on after stage 1 of an add
        // and during an edit.
        QVERIFY(!w->findChild<QPushButton*>("cmdimprpt")->isEnabled());
        // This check is made only before any click has moved focus. The window starts on Edit when
        // there is a vendor and on AddNew when there is none.
        if (moves.isEmpty())
            QVERIFY((active ? w->button(Edit) : w->button(AddNew))->hasFocus());
    }

    // Walks through a full add. AddNew clears and unlocks name and code. The stage-1 Save stores
    // the vendors row with status A and creates AB1vendor.mdb with no vendor row yet. The second
    // Save writes the details and the derived columns.
    void addingInTwoStagesCreatesTheVendor() {
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        frmaddeditvnd* w = open(prog);
        QCOMPARE(w->windowTitle(), QString("Add / Edit Vendors"));

        click(w->button(AddNew));
        QCOMPARE(buttonMask(w, 9), QString("011000000"));
        QCOMPARE(label(w), QString("Adding/Editing Record"));
        QVERIFY(w->comp(0)->text().isEmpty() && w->box(0)->text().isEmpty());
        QCOMPARE(colourName(w->comp(0)), QString("#ffff00"));
        QCOMPARE(colourName(w->comp(1)), QString("#ffff00"));
        QVERIFY(w->box(0)->isReadOnly());
        QVERIFY(w->comp(0)->hasFocus());

        // The apostrophe and ampersand check that the name reaches SQL unchanged. The lower-case
        // code checks that stage 1 upper-cases it to AB1.
        QTest::keyClicks(w->comp(0), "O'Brien & Sons");
        QTest::keyClicks(w->comp(1), "ab1");
        click(w->button(Save));
        // Stage 1 stored the vendor and made its empty database.
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(w->comp(1)->text(), QString("AB1"));
        // code || status joins the two columns, so "AB1A" means code AB1 with status A.
        QCOMPARE(prog.session()
                     .sysconn
                     .scalar("SELECT code || status FROM vendors WHERE vendor = ?",
                             QString("O'Brien & Sons"))
                     .toString(),
                 QString("AB1A"));
        QVERIFY(QFile::exists(prog.path("AB1vendor.mdb")));
        QVERIFY(!vendorColumn(prog, "AB1", "vendorid").isValid());
        // Between the stages only Save is on, so the add can be neither cancelled nor left half
        // done.
        QCOMPARE(buttonMask(w, 9), QString("010000000"));
        // The new vendor already counts: ONE plus AB1 gives "Record 2 of 2".
        QCOMPARE(label(w), QString("Record 2 of 2"));
        QCOMPARE(colourName(w->comp(1)), QString("#00ff00"));
        QCOMPARE(colourName(w->box(0)), QString("#ffff00"));
        QCOMPARE(colourName(w->box(2)), QString("#ffffff"));
        QCOMPARE(colourName(w->box(13)), QString("#00ff00"));
        QVERIFY(w->findChild<QPushButton*>("cmdimprpt")->isEnabled());
        QVERIFY(w->box(0)->hasFocus());

        // The details are typed in mixed case. The save upper-cases the postcode (gu1 4aa becomes
        // GU1 4AA) and stores the empty box 3 as an empty add3.
        typeDetails(w, goodDetails);
        click(w->button(Save));
        QVERIFY(prog.messages().texts().isEmpty());
        // The second Save fills vendorid from the code, nextord with 1000000 and ordform with the
        // shared ordform.rpt path in the program directory.
        QCOMPARE(vendorColumn(prog, "AB1", "vendorid").toString(), QString("AB1"));
        QCOMPARE(vendorColumn(prog, "AB1", "nextord").toInt(), 1000000);
        QCOMPARE(vendorColumn(prog, "AB1", "ordform").toString(),
                 QDir(prog.dir()).filePath("ordform.rpt"));
        QCOMPARE(vendorColumn(prog, "AB1", "postcode").toString(), QString("GU1 4AA"));
        QCOMPARE(vendorColumn(prog, "AB1", "customerid").toString(), QString("ACC-77"));
        QCOMPARE(vendorColumn(prog, "AB1", "add3").toString(), QString());
        QCOMPARE(vendorColumn(prog, "AB1", "contactfax").toString(), QString("(01483) 998"));
        QCOMPARE(w->box(13)->text(), QString("1000000"));
        QCOMPARE(w->box(14)->text(), QDir(prog.dir()).filePath("ordform.rpt"));
        // The window is back to browsing on the last of two records: Edit, First, Previous, AddNew
        // and Exit are on, while Save, Cancel, Next and Last are off.
        QCOMPARE(buttonMask(w, 9), QString("100110011"));
        QCOMPARE(label(w), QString("Record 2 of 2"));
        QVERIFY(w->box(0)->isReadOnly());
        QVERIFY(w->button(Exit)->hasFocus());
        QVERIFY(!w->adding() && !w->editing());

        // Back at the first vendor and forward again, the new one reads as saved.
        click(w->button(First));
        click(w->button(Last));
        QCOMPARE(w->comp(0)->text(), QString("O'Brien & Sons"));
        QCOMPARE(w->box(6)->text(), QString("Pat Rep"));
    }

    // Each row is one stage-1 Save that must be refused, with the message text, title and icon,
    // and the comp index that gets focus back. The first row shows that the name is checked before
    // the code: the bad code "a-" still yields only the blank-name message.
    void stageOneRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("focus"); // txtcomp index
        const int crit = int(MsgIcon::Critical), excl = int(MsgIcon::Exclamation);
        QTest::newRow("empty name before a bad code")
            << ""
            << "a-"
            << "The company name is blank, please enter a company name"
            << "Company name error" << crit << 0;
        QTest::newRow("blank inside") << "New Co"
                                      << "A B"
                                      << "The vendor shortcode contains illegal characters"
                                      << "Illegal Shortcode" << excl << 1;
        QTest::newRow("hyphen") << "New Co"
                                << "AB-"
                                << "The vendor shortcode contains illegal characters"
                                << "Illegal Shortcode" << excl << 1;
        QTest::newRow("two characters")
            << "New Co"
            << "ab"
            << "The Company shortcode must be 3 characters long, please "
               "correct this"
            << "Company shortcode error" << crit << 1;
        QTest::newRow("no code") << "New Co"
                                 << ""
                                 << "The Company shortcode must be 3 characters long, please "
                                    "correct this"
                                 << "Company shortcode error" << crit << 1;
        // A code stays taken after its vendor is deactivated. OLD has status D yet still blocks,
        // and the lower-case "old" still matches it.
        QTest::newRow("code of a deactivated vendor")
            << "New Co"
            << "old"
            << "The vendor code has already been used, please enter a "
               "new vendor code"
            << "Vendor code duplicated" << excl << 1;
        QTest::newRow("code of an active vendor")
            << "New Co"
            << "ONE"
            << "The vendor code has already been used, please enter a "
               "new vendor code"
            << "Vendor code duplicated" << excl << 1;
        // The name comparison ignores case, so "FIRST vendor" collides with "First Vendor".
        QTest::newRow("name taken, whatever its case")
            << "FIRST vendor"
            << "NEW"
            << "The company name has already been used, please "
               "enter a new company name"
            << "Company name error" << excl << 0;
    }
    // After any refusal nothing is written. The two seeded rows and their two vendor files remain,
    // the window stays in adding with only Save and Cancel on, and the name box remains editable.
    void stageOneRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(int, focus);
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        prog.addVendor("OLD", "Old Vendor", false);
        prog.session().sysconn.exec("UPDATE vendors SET status = 'D' WHERE code = 'OLD'");
        frmaddeditvnd* w = open(prog);
        startAdding(w, name, code);

        QCOMPARE(prog.messages().texts(), QStringList{text});
        QCOMPARE(prog.messages().shown().first().title, title);
        QCOMPARE(int(prog.messages().shown().first().icon), icon);
        QVERIFY(w->comp(focus)->hasFocus());
        QCOMPARE(prog.session().sysconn.scalar("SELECT count(*) FROM vendors").toInt(), 2);
        // Two *vendor.mdb files are expected, one for each seeded vendor, which shows the refused
        // add created no file.
        QCOMPARE(QDir(prog.dir()).entryList({"*vendor.mdb"}).size(), 2);
        QVERIFY(w->adding() && !w->editing());
        QCOMPARE(buttonMask(w, 9), QString("011000000"));
        QCOMPARE(label(w), QString("Adding/Editing Record"));
        QVERIFY(!w->comp(0)->isReadOnly());
    }

    // A file under the new code's name that no vendor owns: what an add cut short after making
    // the file leaves (an empty database) is replaced; anything else is someone's and kept.
    void fileAlreadyThere_data() {
        // Each row names what sits at NEWvendor.mdb before the add, and whether the add may take
        // it over. Only the untouched empty database that CreateVendorDb makes is replaced.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("stray bytes") << "stray" << false;
        QTest::newRow("zero bytes") << "zero bytes" << false;
        QTest::newRow("holding an item") << "item" << false;
        QTest::newRow("left empty by an add") << "empty" << true;
    }
    void fileAlreadyThere() {
        QFETCH(QString, file);
        QFETCH(bool, replaced);
        TempProgram prog;
        prepare(prog);
        const QString path = prog.path("NEWvendor.mdb");
        // "stray" writes some text and "zero bytes" writes an empty file. Neither is a database.
        if (file == "stray" || file == "zero bytes") {
            QFile stray(path);
            QVERIFY(stray.open(QIODevice::WriteOnly));
            stray.write(file == "stray" ? "keep me" : "");
        } else {
            // CreateVendorDb makes the same empty database a cut-short add leaves behind. The item
            // row then marks it as in use.
            files::CreateVendorDb(prog.dir(), "NEW");
            if (file == "item") {
                Database db;
                files::openVendorDb(db, prog.dir(), "NEWvendor.mdb");
                orderrows::addItem(db, "W1", "1.50", "Widget");
            }
        }
        // The raw bytes are kept to prove that a refused add leaves the file untouched.
        const QByteArray before = damage::bytes(path);
        frmaddeditvnd* w = open(prog);
        startAdding(w, "New Co", "NEW");
        // No vendor was seeded in this test, so rows is 1 only if the add went through.
        const int rows = prog.session().sysconn.scalar("SELECT count(*) FROM vendors").toInt();
        if (replaced) {
            QVERIFY(prog.messages().texts().isEmpty());
            QCOMPARE(rows, 1);
            // When the file is taken over, stage 1 completes and the window is both adding and
            // editing, waiting for details.
            QVERIFY(w->adding() && w->editing());
            QCOMPARE(label(w), QString("Record 1 of 1"));
            return;
        }
        // The path in the message uses the platform's separators, which is why toNativeSeparators
        // is applied.
        QCOMPARE(prog.messages().texts(),
                 QStringList{QStringLiteral("The vendor database %1 already exists, please enter "
                                            "a new vendor code")
                                 .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(rows, 0);
        QCOMPARE(damage::bytes(path), before);
        QVERIFY(w->adding() && !w->editing());
    }

    // Cancel during stage 1 drops the typed name and reloads the first vendor, not the last one
    // that was on view before AddNew.
    void cancelInStageOneGoesBackToTheFirstVendor() {
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        prog.addVendor("TWO", "Second Vendor", false);
        frmaddeditvnd* w = open(prog);
        click(w->button(Last));
        click(w->button(AddNew));
        QTest::keyClicks(w->comp(0), "Half Typed");
        click(w->button(Cancel));
        QCOMPARE(w->comp(0)->text(), QString("First Vendor"));
        QCOMPARE(w->box(0)->text(), QString("CUST1"));
        // This is the first of two records: Next and Last are on, and First and Previous are off.
        QCOMPARE(buttonMask(w, 9), QString("100001111"));
        QCOMPARE(label(w), QString("Record 1 of 2"));
        QVERIFY(w->comp(0)->isReadOnly());
        QVERIFY(w->button(Exit)->hasFocus());
        QCOMPARE(prog.session().sysconn.scalar("SELECT count(*) FROM vendors").toInt(), 2);
    }

    // Between the stages the window refuses to close. Cancel and Exit are off, and close() returns
    // false with a message while the window stays open and counted.
    void stageTwoCannotBeLeftUnsaved() {
        TempProgram prog;
        prepare(prog);
        frmaddeditvnd* w = open(prog);
        startAdding(w, "New Co", "NEW");
        QVERIFY(!w->button(Cancel)->isEnabled() && !w->button(Exit)->isEnabled());
        QVERIFY(!w->close());
        QCOMPARE(prog.messages().texts(),
                 QStringList{"Please enter the vendor's details and save them before closing "
                             "this window"});
        QVERIFY(w->isVisible());
        QCOMPARE(prog.session().openwindows, qint16(1));
        typeDetails(w, goodDetails);
        click(w->button(Save));
        // After the full add, Exit closes the window. The open count drops to 0, the menu returns
        // to the no-vendor mask and the vendor connection is closed.
        click(w->button(Exit));
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().novendmask));
        QVERIFY(!prog.session().vendconn.isOpen());
    }

    // Each row spoils one box of otherwise good details and gives the message and title that Save
    // must show. QCOMPARE matches text exactly, so the title's case matters: the phone and fax
    // rows expect "Invalid Data".
    void saveRefusals_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("postcode with a hyphen") << 5 << "GU1-4AA"
                                                << "Please enter a valid postode"
                                                << "Invalid data";
        QTest::newRow("customer ID") << 0 << ""
                                     << "please enter a customer ID"
                                     << "Invalid data";
        QTest::newRow("address") << 1 << ""
                                 << "Please enter a primary address"
                                 << "Invalid data";
        QTest::newRow("county") << 4 << ""
                                << "Please enter a county"
                                << "Invalid data";
        QTest::newRow("postcode") << 5 << ""
                                  << "Please enter a postcode"
                                  << "Invalid data";
        QTest::newRow("rep name") << 6 << ""
                                  << "Please enter a representatives name"
                                  << "Invalid data";
        // goodDetails shows that brackets and blanks pass in phone numbers. These rows show that a
        // plus or a hyphen fails.
        QTest::newRow("rep phone with a plus")
            << 7 << "+44 1483"
            << "Please enter a valid representatives phone number"
            << "Invalid Data";
        QTest::newRow("contact phone with a hyphen") << 10 << "01483-999"
                                                     << "Please enter a valid contact phone number"
                                                     << "Invalid Data";
        QTest::newRow("contact fax with a plus") << 11 << "+1 555"
                                                 << "Please enter a valid contact fax number"
                                                 << "Invalid Data";
    }
    // A refused save keeps the window editing with only Save and Cancel on, puts focus on the bad
    // box, and leaves customerid at the seeded CUST1.
    void saveRefusals() {
        QFETCH(int, box);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, title);
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        frmaddeditvnd* w = open(prog);
        click(w->button(Edit));
        typeDetails(w, goodDetails);
        // The one bad value overwrites a good one, so exactly one check can fail.
        retype(w->box(box), value);
        click(w->button(Save));
        QCOMPARE(prog.messages().texts(), QStringList{text});
        QCOMPARE(prog.messages().shown().first().title, title);
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        QVERIFY(w->box(box)->hasFocus());
        QVERIFY(w->editing());
        QCOMPARE(buttonMask(w, 9), QString("011000000"));
        QCOMPARE(vendorColumn(prog, "ONE", "customerid").toString(), QString("CUST1"));
    }

    // Edit keeps name and code locked. Save writes the changes, upper-casing the postcode and
    // keeping nextord. A second Edit followed by Cancel restores the saved county on screen and
    // leaves the database unchanged.
    void editSavesAndCancelDiscards() {
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        frmaddeditvnd* w = open(prog);
        click(w->button(Edit));
        QCOMPARE(label(w), QString("Adding/Editing Record"));
        QVERIFY(w->comp(0)->isReadOnly() && w->comp(1)->isReadOnly());
        QCOMPARE(colourName(w->box(0)), QString("#ffff00"));
        QCOMPARE(colourName(w->box(14)), QString("#00ff00"));
        QVERIFY(w->box(0)->hasFocus());
        retype(w->box(4), "Devon");
        retype(w->box(5), "ex1 1aa");
        // Clearing box 7, the rep phone, is accepted because an empty phone passes, as the
        // enterChecks rows also show.
        retype(w->box(7), "");
        click(w->button(Save));
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(vendorColumn(prog, "ONE", "county").toString(), QString("Devon"));
        QCOMPARE(vendorColumn(prog, "ONE", "postcode").toString(), QString("EX1 1AA"));
        QCOMPARE(vendorColumn(prog, "ONE", "nextord").toInt(), 1000000);
        QCOMPARE(label(w), QString("Record 1 of 1"));

        click(w->button(Edit));
        retype(w->box(4), "Cornwall");
        click(w->button(Cancel));
        QCOMPARE(w->box(4)->text(), QString("Devon"));
        QCOMPARE(vendorColumn(prog, "ONE", "county").toString(), QString("Devon"));
        QVERIFY(w->box(4)->isReadOnly());
        // With only one vendor no move is enabled: just Edit, AddNew and Exit are on.
        QCOMPARE(buttonMask(w, 9), QString("100000011"));
        QVERIFY(w->button(Exit)->hasFocus());
    }

    // Importing an order form moves the picked file into the program directory as
    // <code>ordform.rpt and shows that path in box 14. The record takes the new path only on Save.
    void orderFormImport() {
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        // shared is the path every vendor starts with. own is the per-vendor copy that the import
        // makes.
        const QString shared = QDir(prog.dir()).filePath("ordform.rpt");
        const QString own = QDir(prog.dir()).filePath("ONEordform.rpt");
        const QString picked = QDir(prog.session().desktoppath).filePath("supplier form.rpt");
        QFile form(picked);
        QVERIFY(form.open(QIODevice::WriteOnly));
        form.write("form one");
        form.close();

        frmaddeditvnd* w = open(prog);
        click(w->button(Edit));
        // Queues the file that the next open-file dialog returns.
        prog.messages().nextOpenFile(picked);
        click(w->findChild<QPushButton*>("cmdimprpt"));
        QCOMPARE(prog.messages().lastDialogFilters, QStringList{"Report File (*.rpt)"});
        QCOMPARE(w->box(14)->text(), own);
        // The picked file is moved, not copied, so it is gone from the desktop.
        QVERIFY(!QFile::exists(picked));
        QVERIFY(QFile::exists(own));

        // Cancelled: the form stays under the vendor's name, the record keeps the old path.
        click(w->button(Cancel));
        QCOMPARE(vendorColumn(prog, "ONE", "ordform").toString(), shared);
        QCOMPARE(w->box(14)->text(), shared);
        QVERIFY(QFile::exists(own));

        // A second form over it: refusing the replacement changes nothing, accepting it moves it.
        QVERIFY(form.open(QIODevice::WriteOnly));
        form.write("form two");
        form.close();
        click(w->button(Edit));
        prog.messages().nextOpenFile(picked);
        // Answering no to the replace question leaves both the picked file and box 14 as they
        // were.
        prog.messages().answer(false);
        click(w->findChild<QPushButton*>("cmdimprpt"));
        QCOMPARE(w->box(14)->text(), shared);
        QVERIFY(QFile::exists(picked));
        prog.messages().nextOpenFile(picked);
        // Answering yes overwrites own with "form two", which the final read confirms.
        prog.messages().answer(true);
        click(w->findChild<QPushButton*>("cmdimprpt"));
        QCOMPARE(w->box(14)->text(), own);
        click(w->button(Save));
        QCOMPARE(vendorColumn(prog, "ONE", "ordform").toString(), own);
        QFile moved(own);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("form two"));
    }

    // An import during stage two of an add names the copy after the new code, and the final Save
    // stores NEWordform.rpt.
    void formImportedWhileAddingIsKept() {
        TempProgram prog;
        prepare(prog);
        const QString picked = QDir(prog.session().desktoppath).filePath("new.rpt");
        QFile form(picked);
        QVERIFY(form.open(QIODevice::WriteOnly));
        // An empty file is enough, because only its move and name matter.
        form.close();
        frmaddeditvnd* w = open(prog);
        startAdding(w, "New Co", "NEW");
        typeDetails(w, goodDetails);
        prog.messages().nextOpenFile(picked);
        click(w->findChild<QPushButton*>("cmdimprpt"));
        click(w->button(Save));
        QCOMPARE(vendorColumn(prog, "NEW", "ordform").toString(),
                 QDir(prog.dir()).filePath("NEWordform.rpt"));
    }

    // Each row types a value into one box and presses Enter. A failing value shows a message and
    // keeps focus in the box. A passing value moves focus to the next box, and after txtbox(12) to
    // cmdbutton(1), the same index Save has in the enum.
    void enterChecks_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("customer ID empty") << "txtbox(0)"
                                           << ""
                                           << "Please enter a customer ID"
                                           << "txtbox(0)";
        QTest::newRow("customer ID") << "txtbox(0)"
                                     << "A1"
                                     << ""
                                     << "txtbox(1)";
        QTest::newRow("address empty") << "txtbox(1)"
                                       << ""
                                       << "Please enter an address"
                                       << "txtbox(1)";
        // Box 2 may be empty, and Enter passes over it to box 3.
        QTest::newRow("optional address") << "txtbox(2)"
                                          << ""
                                          << ""
                                          << "txtbox(3)";
        QTest::newRow("county empty") << "txtbox(4)"
                                      << ""
                                      << "Please enter a county"
                                      << "txtbox(4)";
        QTest::newRow("postcode empty") << "txtbox(5)"
                                        << ""
                                        << "Please enter a postcode"
                                        << "txtbox(5)";
        QTest::newRow("postcode hyphen") << "txtbox(5)"
                                         << "gu1-4"
                                         << "Please enter a valid postcode"
                                         << "txtbox(5)";
        QTest::newRow("postcode") << "txtbox(5)"
                                  << "gu1 4aa"
                                  << ""
                                  << "txtbox(6)";
        QTest::newRow("rep name empty") << "txtbox(6)"
                                        << ""
                                        << "Please enter a representatives name"
                                        << "txtbox(6)";
        QTest::newRow("rep phone plus") << "txtbox(7)"
                                        << "+44"
                                        << "Please enter a valid phone number"
                                        << "txtbox(7)";
        QTest::newRow("rep phone empty") << "txtbox(7)"
                                         << ""
                                         << ""
                                         << "txtbox(8)";
        // Each row starts its own program, so the fax row placed before the contact phone row
        // depends on nothing left by earlier rows.
        QTest::newRow("fax hyphen") << "txtbox(11)"
                                    << "01-2"
                                    << "Please enter a valid phone number"
                                    << "txtbox(11)";
        QTest::newRow("contact phone") << "txtbox(10)"
                                       << "(01) 23"
                                       << ""
                                       << "txtbox(11)";
        QTest::newRow("last box") << "txtbox(12)"
                                  << ""
                                  << ""
                                  << "cmdbutton(1)";
    }
    void enterChecks() {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TempProgram prog;
        prepare(prog);
        prog.addVendor("ONE", "First Vendor", false);
        frmaddeditvnd* w = open(prog);
        click(w->button(Edit));
        // Looks the box up by object name, the same naming that the focus column uses.
        auto* edit = w->findChild<QLineEdit*>(box);
        edit->setFocus();
        retype(edit, value);
        // Enter triggers the check for this box alone.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(prog.messages().texts(), text.isEmpty() ? QStringList() : QStringList{text});
        if (!text.isEmpty()) {
            QCOMPARE(prog.messages().shown().first().title, QString("Invalid Data"));
            QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        }
        QCOMPARE(w->focusWidget()->objectName(), focus);
        // A passing postcode is upper-cased in place, so gu1 4aa becomes GU1 4AA.
        if (box == "txtbox(5)" && text.isEmpty())
            QCOMPARE(edit->text(), QString("GU1 4AA"));
    }

    // Enter in the name and code boxes applies the stage-1 checks one field at a time. A valid
    // code is upper-cased and focus jumps to Save.
    void enterInTheNameAndCode() {
        TempProgram prog;
        prepare(prog);
        frmaddeditvnd* w = open(prog);
        click(w->button(AddNew));
        // Enter on an empty name gives its own message, titled "No Company name", which differs
        // from the blank-name message Save gives.
        QTest::keyClick(w->comp(0), Qt::Key_Return);
        QCOMPARE(prog.messages().texts(), QStringList{"Please enter a company name"});
        QCOMPARE(prog.messages().shown().first().title, QString("No Company name"));
        QVERIFY(w->comp(0)->hasFocus());
        QTest::keyClicks(w->comp(0), "New Co");
        QTest::keyClick(w->comp(0), Qt::Key_Return);
        QVERIFY(w->comp(1)->hasFocus());
        QTest::keyClicks(w->comp(1), "a b");
        QTest::keyClick(w->comp(1), Qt::Key_Return);
        QCOMPARE(prog.messages().last(),
                 QString("The vendor shortcode contains illegal characters"));
        retype(w->comp(1), "new");
        QTest::keyClick(w->comp(1), Qt::Key_Return);
        QCOMPARE(w->comp(1)->text(), QString("NEW"));
        QVERIFY(w->button(Save)->hasFocus());
        // Enter checks only guide: nothing is stored until Save, which the next Enter presses.
        QCOMPARE(prog.session().sysconn.scalar("SELECT count(*) FROM vendors").toInt(), 0);
        // Enter on the focused Save button presses it, which runs stage 1.
        QTest::keyClick(w->button(Save), Qt::Key_Return);
        QCOMPARE(prog.session().sysconn.scalar("SELECT code FROM vendors").toString(),
                 QString("NEW"));
        QCOMPARE(buttonMask(w, 9), QString("010000000"));
    }

    // In one row the vendor's file is absent; in the other it is present but filled with 4096 'x'
    // bytes. Each text holds %1 for the file path.
    void unusableVendorFiles_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "missing"
                                 << "The vendor database %1 is missing.";
        QTest::newRow("not a database")
            << "garbage"
            << "The vendor database %1 could not be read (the password is wrong or it is not a "
               "database).";
    }
    void unusableVendorFiles() {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        TempProgram prog;
        prepare(prog);
        // addVendorRow writes only the vendors row, so BADvendor.mdb does not exist unless the
        // garbage branch writes it.
        addVendorRow(prog.session(), "BAD", "Broken Ltd");
        const QString path = prog.path("BADvendor.mdb");
        if (damage == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        frmaddeditvnd* w = open(prog);
        const QString expected = text.arg(QDir::toNativeSeparators(path));
        QCOMPARE(prog.messages().texts(), QStringList{expected});
        QCOMPARE(w->comp(0)->text(), QString("Broken Ltd"));
        // Nothing can be edited, so nothing is written.
        click(w->button(Edit));
        // The message appears once on opening and again on Edit. The Edit is refused, so the
        // window stays browsing.
        QCOMPARE(prog.messages().texts(), QStringList({expected, expected}));
        QVERIFY(!w->editing());
        QCOMPARE(buttonMask(w, 9), QString("100000011"));
        // The broken file is left in place, and no file is created for the missing one.
        QCOMPARE(QFile::exists(path), damage == "garbage");
    }

    // A vendor whose file exists but holds no vendor row opens with a prompt to press Edit. Saving
    // through Edit then fills vendorid and nextord just as the second stage of an add does.
    void vendorWithoutDetailsIsCompletedByEdit() {
        // As left by an adding that was cut short after its first stage.
        TempProgram prog;
        prepare(prog);
        addVendorRow(prog.session(), "HAF", "Half Added");
        files::CreateVendorDb(prog.dir(), "HAF");
        frmaddeditvnd* w = open(prog);
        QCOMPARE(prog.messages().texts(),
                 QStringList{QStringLiteral("The vendor database %1 holds no vendor details, "
                                            "press Edit to enter them.")
                                 .arg(QDir::toNativeSeparators(prog.path("HAFvendor.mdb")))});
        click(w->button(Edit));
        typeDetails(w, goodDetails);
        click(w->button(Save));
        // Only the opening prompt has been shown, so the save through Edit added no message.
        QCOMPARE(prog.messages().texts().size(), 1);
        QCOMPARE(vendorColumn(prog, "HAF", "vendorid").toString(), QString("HAF"));
        QCOMPARE(vendorColumn(prog, "HAF", "nextord").toInt(), 1000000);
        QCOMPARE(w->box(13)->text(), QString("1000000"));
    }
};

QUORVEX_TEST(AddEditVendorTest)
#include "tst_addeditvnd.moc"
