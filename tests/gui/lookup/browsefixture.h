#pragma once

#include "fixture.h"
#include "frmcalvix.h"
#include "orderrows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// A program folder with a system file of vendors and their order files, written beforehand as
// Quorvex would have left them; the browser is then opened on it read-only.
class BrowseFolder {
public:
    TempProgram prog;

    BrowseFolder() { files::CreateSystemDb(prog.dir()); }

    // A vendor with its file and detail record; status "A" or "D".
    Database& addVendor(const QString& code, const QString& name, const QString& status = "A") {
        Database sys;
        files::openSystemDb(sys, prog.dir());
        sys.exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,?)", name, code, status);
        files::CreateVendorDb(prog.dir(), code);
        vendorDb_.close();
        files::openVendorDb(vendorDb_, prog.dir(), files::vendorFileName(code));
        vendorDb_.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, "
                       "repname, nextord, ordform) VALUES (?,?,?,?,?,?,?,?)",
                       code, QString("CUST1"), QString("1 Trade Park"), QString("Essex"),
                       QString("CM1 2BB"), QString("Sam Rep"), 1000003,
                       QDir(prog.dir()).filePath("ordform.rpt"));
        return vendorDb_;
    }
    // The organisation's details, which a printed order carries.
    void addOrganisation() {
        Database sys;
        files::openSystemDb(sys, prog.dir());
        const QString none("");
        sys.exec("INSERT INTO Sysset (location, department, add1, add2, add3, county, postcode, "
                 "contact, telephone, fax, email) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                 QString("Acme Ltd"), none, QString("1 High St"), none, none, none,
                 QString("CT1 1AA"), QString("Jo Bloggs"), none, none, QString("jo@acme.test"));
    }
    Database& vendorDb() { return vendorDb_; }
    void closeFiles() { vendorDb_.close(); }

    // Opens the system file read-only and loads the browser, as its start-up would.
    frmcalvix& open() {
        closeFiles();
        if (!OpenSystemDb(prog.session(), DbAccess::ReadOnly))
            qFatal("the system file did not open");
        window_ = new frmcalvix(prog.session());
        loaded_ = window_->load();
        if (loaded_)
            window_->show();
        return *window_;
    }
    bool loaded() const { return loaded_; }

    template <class T = QWidget> T* part(const QString& name) const {
        return window_->findChild<T*>(name);
    }
    QPushButton* button(int i) const { return part<QPushButton>(QString("cmdbutton(%1)").arg(i)); }
    QString head(int i) const { return part<QLineEdit>(QString("txthead(%1)").arg(i))->text(); }
    QString cell(int row, int column) const {
        const QAbstractItemModel* m = part<QTableView>("flxlines")->model();
        return m->data(m->index(row, column)).toString();
    }
    QColor cellColour(int row, int column) const {
        const QAbstractItemModel* m = part<QTableView>("flxlines")->model();
        return m->data(m->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    }
    // The enabled states of "|<", "<", "&Print Order", ">", ">|" as a mask.
    QString navigation() const {
        QString mask;
        for (int i = 3; i <= 7; ++i)
            mask += button(i)->isEnabled() ? '1' : '0';
        return mask;
    }

    // Chooses the vendor entry that starts with the code and presses "Go".
    void go(const QString& code) {
        auto* list = part<QComboBox>("cmbvendors");
        const int at = list->findText(code, Qt::MatchStartsWith);
        QVERIFY(at >= 0);
        list->setCurrentIndex(at);
        QTest::mouseClick(part<QPushButton>("cmdselvend(0)"), Qt::LeftButton);
    }

private:
    Database vendorDb_;
    frmcalvix* window_ = nullptr;
    bool loaded_ = false;
};
