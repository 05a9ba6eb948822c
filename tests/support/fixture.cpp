#include "fixture.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

TempProgram::TempProgram(QDate today) : today_(today) {
    session_ = std::make_unique<Session>(tmp_.path());
    session_->clock = [this] { return today_; };
    session_->startupPauseMs = 0;
    session_->desktoppath = QDir(tmp_.path()).filePath("Desktop");
    QDir(tmp_.path()).mkpath("Desktop");
    session_->setMasks();
}

TempProgram::~TempProgram() {
    // Close windows before the state they point into goes.
    // A popup (a drop-down list's, say) belongs to its widget and goes with it; deleting it
    // first would leave its owner pointing at nothing.
    const QWidget* main = MainWindowWidget(*session_);
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && (!w->parentWidget() || w->parentWidget() == main))
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    session_.reset();
}

QString TempProgram::path(const QString& name) const {
    return QDir(tmp_.path()).filePath(name);
}

void TempProgram::openSystem() {
    if (!QFile::exists(files::systemDbPath(dir())))
        files::CreateSystemDb(dir());
    files::openSystemDb(session_->sysconn, dir());
    mainWindow(*session_);
}

void TempProgram::storeOrganisation() {
    session_->sysconn.exec(
        "INSERT INTO Sysset (location, department, add1, add2, add3, county, postcode, contact, "
        "telephone, fax, email) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
        QString("Acme Ltd"), QString("Stores"), QString("1 High St"), QString("Upper Town"),
        QString(""), QString("Kent"), QString("CT1 1AA"), QString("Jo Bloggs"),
        QString("(01234) 567890"), QString(""), QString("jo@acme.test"));
}

void TempProgram::addVendor(const QString& code, const QString& name, bool select) {
    files::CreateVendorDb(dir(), code);
    session_->sysconn.exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,'A')", name,
                           code);
    Database db;
    files::openVendorDb(db, dir(), files::vendorFileName(code));
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?,?,?,?,?,?,?,?)",
            code, QString("CUST1"), QString("1 Trade Park"), QString("Essex"), QString("CM1 2BB"),
            QString("Sam Rep"), 1000000, QDir(dir()).filePath("ordform.rpt"));
    db.close();
    if (select) {
        OpenVendorDb(*session_, files::vendorFileName(code));
        session_->vendorCode = code;
        session_->vendorName = name;
    }
}
