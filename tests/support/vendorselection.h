#pragma once

#include "drive.h"
#include "fixture.h"
#include "frmswvend.h"
#include "orderrows.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

// For tests that link the vendor windows: a program folder of three vendors, and vendor selection
// as the user makes it.
namespace vendorselection {

// Steps down the list with the arrow key until the entry is chosen.
inline bool choose(QComboBox* list, const QString& entry) {
    list->setFocus();
    for (int i = 0; i <= list->count() && list->currentText() != entry; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    return list->currentText() == entry;
}

// The selection window, brought to the front; nullptr when it refused to open.
inline frmswvend* open(TempProgram& prog) {
    frmswvend* w = ShowSwitchVendor(prog.session());
    if (w)
        drive::activate(w);
    return w;
}

// Chooses the entry and presses "&Select Vendor", as the user does.
inline void selectEntry(TempProgram& prog, const QString& entry) {
    frmswvend* w = open(prog);
    QVERIFY(w);
    QVERIFY(choose(w->list(), entry));
    drive::click(w->button(0));
}

// An order left live in the vendor's database, as a program stopped mid-order leaves it.
inline void addLiveOrder(TempProgram& prog, const QString& code) {
    Database db;
    files::openVendorDb(db, prog.dir(), files::vendorFileName(code));
    orderrows::addOrder(db, code + "1000000", "L", "0.00");
}

// The organisation, vendors AAA "Alpha Supplies" and BBB "Beta - Trade Ltd", and OLD, which is
// deactivated; none of them selected.
inline void prepare(TempProgram& prog) {
    prog.openSystem();
    prog.storeOrganisation();
    prog.addVendor("AAA", "Alpha Supplies", false);
    prog.addVendor("BBB", "Beta - Trade Ltd", false);
    prog.addVendor("OLD", "Old Vendor", false);
    prog.session().sysconn.exec("UPDATE vendors SET status = 'D' WHERE code = 'OLD'");
}

} // namespace vendorselection
