/*
 * Drives the vendor deactivation window as a user would and checks what it leaves behind in the
 * system database, the message boxes, the menu masks and the window count. Each slot builds a
 * fresh TempProgram and seeds it through prepare with zero, one or two active vendors. It then
 * opens the window through open, and works it through the list, the confirmation box and the
 * buttons. The private helpers hold the steps that recur across slots: seeding, opening, a full
 * deactivation attempt and reading a vendor's status.
 */
#include "frmaddeditvnd.h"
#include "frmdeactvend.h"
#include "testrunner.h"
#include "vendortest.h"

#include <QLabel>

using namespace vendortest;

namespace {
// Indexes passed to the window's button(), so Deactivate and Exit pick its two buttons.
enum { Deactivate, Exit };
// The confirmation text the window demands; it must match exactly, as wrongWordIsRefused shows.
const QString Word = QStringLiteral("DAHQLUKGVC");
} // namespace

class DeactivateVendorTest : public QObject {
    Q_OBJECT

    frmdeactvend* open(TempProgram& prog) {
        // A null result means the window refused to open, which happens when no vendor is active
        // (noActiveVendorToOffer), so activate is skipped then.
        frmdeactvend* w = ShowDeactivateVendor(prog.session());
        if (w)
            activate(w);
        return w;
    }

    // Seeds only the first `vendors` entries of the two fixed tables, so callers must pass 0, 1 or
    // 2; prepare(prog, 1) gives just AAA.
    void prepare(TempProgram& prog, int vendors) {
        prog.openSystem();
        prog.storeOrganisation();
        const char* codes[] = {"AAA", "BBB"};
        const char* names[] = {"Alpha Supplies", "Beta Trade"};
        for (int i = 0; i < vendors; ++i)
            prog.addVendor(codes[i], names[i], false);
    }

    // QVERIFY returns from this helper on failure, so a missing entry stops before any typing or
    // clicking.
    void deactivate(frmdeactvend* w, const QString& entry, const QString& word) {
        QVERIFY(choose(w->list(), entry));
        QTest::keyClicks(w->confirmation(), word);
        click(w->button(Deactivate));
    }

    // Vendors stay as rows in the system database; "A" marks an active vendor and "D" a
    // deactivated one, as the slots compare.
    QString status(TempProgram& prog, const QString& code) {
        return prog.session()
            .sysconn.scalar("SELECT status FROM vendors WHERE code = ?", code)
            .toString();
    }

private slots:
    void windowAndList() {
        TempProgram prog;
        prepare(prog, 2);
        frmdeactvend* w = open(prog);
        QCOMPARE(w->windowTitle(), QString("Select a Vendor to Deactivate"));
        QCOMPARE(w->findChild<QLabel*>("lblinfo")->text(),
                 QString("Please select a vendor to deactivate"));
        QCOMPARE(w->findChild<QLabel*>("lblinstr")->text(),
                 QString("Type in DAHQLUKGVC to deactivate the vendor"));
        QCOMPARE(w->button(Deactivate)->text(), QString("De-activate"));
        QCOMPARE(entries(w->list()), QStringList({"AAA - Alpha Supplies", "BBB - Beta Trade"}));
        QCOMPARE(w->list()->currentIndex(), -1);
        // While the window is open the menus show the maintenance mask; only the first 18
        // characters are compared.
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().maintmask));
        QCOMPARE(prog.session().openwindows, qint16(1));
    }

    void enterTakesTheChosenVendorToTheWordAndTheWordDeactivates() {
        TempProgram prog;
        prepare(prog, 2);
        frmdeactvend* w = open(prog);
        QVERIFY(choose(w->list(), "BBB - Beta Trade"));
        // Return on the list passes focus to the confirmation box, and Return there deactivates
        // without a click on Deactivate.
        QTest::keyClick(w->list(), Qt::Key_Return);
        QVERIFY(w->confirmation()->hasFocus());
        QTest::keyClicks(w->confirmation(), "DAHQLUKGVC");
        QTest::keyClick(w->confirmation(), Qt::Key_Return);
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(status(prog, "BBB"), QString("D"));
    }

    // Each row is one near miss: case, surrounding blanks, empty text and a prefix are all
    // rejected.
    void wrongWordIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower case") << "dahqlukgvc";
        QTest::newRow("trailing blank") << "DAHQLUKGVC ";
        QTest::newRow("leading blank") << " DAHQLUKGVC";
        QTest::newRow("nothing") << "";
        QTest::newRow("part of it") << "DAHQLUKGV";
    }
    void wrongWordIsRefused() {
        QFETCH(QString, typed);
        TempProgram prog;
        prepare(prog, 2);
        frmdeactvend* w = open(prog);
        deactivate(w, "BBB - Beta Trade", typed);
        QCOMPARE(prog.messages().texts(),
                 QStringList{"To deactivate this vendor please type in 'DAHQLUKGVC'"});
        QCOMPARE(prog.messages().shown().first().title, QString("Deactivation Error"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        // After a refusal the typed text is cleared and focus goes back to the box, while the
        // chosen vendor stays chosen so the user only retypes.
        QVERIFY(w->confirmation()->text().isEmpty());
        QVERIFY(w->confirmation()->hasFocus());
        QCOMPARE(w->list()->currentText(), QString("BBB - Beta Trade"));
        QCOMPARE(status(prog, "BBB"), QString("A"));
    }

    void nothingChosenIsRefused() {
        TempProgram prog;
        prepare(prog, 2);
        frmdeactvend* w = open(prog);
        // The correct word with no vendor chosen checks that the missing choice alone is what gets
        // refused.
        QTest::keyClicks(w->confirmation(), Word);
        click(w->button(Deactivate));
        QCOMPARE(prog.messages().texts(), QStringList{"Please select a vendor to deactivate"});
        QCOMPARE(prog.messages().shown().first().title, QString("Deactivation Error"));
        QVERIFY(w->confirmation()->text().isEmpty());
        // Both seeded vendors must still be active, so the refusal wrote nothing.
        QCOMPARE(prog.session()
                     .sysconn.scalar("SELECT count(*) FROM vendors WHERE status = 'A'")
                     .toInt(),
                 2);
    }

    void deactivatingKeepsTheFileAndTheCode() {
        TempProgram prog;
        prepare(prog, 2);
        frmdeactvend* w = open(prog);
        deactivate(w, "AAA - Alpha Supplies", Word);
        QVERIFY(prog.messages().texts().isEmpty());
        QCOMPARE(status(prog, "AAA"), QString("D"));
        QCOMPARE(status(prog, "BBB"), QString("A"));
        // The deactivated vendor drops out of the list and the choice resets to none, so a second
        // Deactivate cannot reuse it.
        QCOMPARE(entries(w->list()), QStringList{"BBB - Beta Trade"});
        QCOMPARE(w->list()->currentIndex(), -1);
        QVERIFY(w->confirmation()->text().isEmpty());
        // Deactivation only changes the status row; the vendor's own database file stays on disk.
        QVERIFY(QFile::exists(prog.path("AAAvendor.mdb")));
        click(w->button(Exit));
        QCOMPARE(prog.session().openwindows, qint16(0));
        // With the window closed and no vendor selected, the menus fall back to the no-vendor
        // mask.
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().novendmask));

        // The code stays taken, and the vendor is no longer browsed.
        frmaddeditvnd* edit = ShowAddEditVendors(prog.session());
        // The edit window shows BBB first, so it browses only active vendors.
        QCOMPARE(edit->comp(1)->text(), QString("BBB"));
        click(edit->button(7));
        QTest::keyClicks(edit->comp(0), "Another Alpha");
        // The code of the deactivated vendor, even typed in lower case, is refused as already
        // used.
        QTest::keyClicks(edit->comp(1), "aaa");
        click(edit->button(1));
        QCOMPARE(prog.messages().texts(),
                 QStringList{"The vendor code has already been used, please enter a new vendor "
                             "code"});
    }

    void deactivatingTheLastVendorClosesTheWindow() {
        TempProgram prog;
        prepare(prog, 1);
        frmdeactvend* w = open(prog);
        deactivate(w, "AAA - Alpha Supplies", Word);
        QCOMPARE(prog.messages().texts(), QStringList{"There are no active vendors to deactivate"});
        QCOMPARE(prog.messages().shown().first().title, QString("No Active Vendors"));
        QCOMPARE(prog.messages().shown().first().icon, MsgIcon::Exclamation);
        // Removing the last active vendor reports that none remain and closes the window, bringing
        // openwindows back to 0.
        QVERIFY(!w->isVisible());
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().novendmask));
        QCOMPARE(status(prog, "AAA"), QString("D"));
    }

    void noActiveVendorToOffer() {
        TempProgram prog;
        prepare(prog, 0);
        // With no vendor at all the window is not created, only the message is shown.
        QVERIFY(!open(prog));
        QCOMPARE(prog.messages().texts(), QStringList{"There are no active vendors to deactivate"});
        QCOMPARE(prog.session().openwindows, qint16(0));
        QCOMPARE(driven(menuMask(prog.session())), driven(prog.session().novendmask));
    }
};

QUORVEX_TEST(DeactivateVendorTest)
#include "tst_deactvend.moc"
