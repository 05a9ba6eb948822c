/*
 * Sets up a throwaway program folder and session, and tears it down in an order that keeps windows
 * from outliving the state they use. The recorder is a member, so every message box is scripted
 * from construction to destruction. openSystem must come before frame() or anything needing the
 * system database.
 */
#include "fixture.h"

#include "testengine.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

TempProgram::TempProgram(QDate today) : today_(today) {
    session_ = std::make_unique<Session>(tmp_.path());
    // Captures this, so setToday changes what the session reads from then on.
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
    // Guarded pointers, so a window already deleted along with one before it reads as null and
    // deleting it does nothing.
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
    DataPlace& where = session_->place;
    // Only the first call on the server engine makes a database; later calls reuse the connection
    // already in place.
    if (testengine::onServer() && !where.onServer())
        where.connection = testengine::freshServer();
    if (!place::systemPresent(where))
        place::createSystem(where);
    place::openSystem(session_->sysconn, where);
    if (!session_->mainFrame())
        new StandInFrame(*session_);
}

StandInFrame& TempProgram::frame() {
    auto* frame = dynamic_cast<StandInFrame*>(session_->mainFrame());
    if (!frame)
        qFatal("the test has no stand-in main window: openSystem() makes it");
    return *frame;
}

void TempProgram::storeOrganisation() {
    programfiles::storeOrganisation(session_->sysconn);
}

void TempProgram::addVendor(const QString& code, const QString& name, bool select) {
    programfiles::addVendor(session_->sysconn, session_->place, code, name);
    if (select) {
        OpenVendorDb(*session_, code);
        session_->vendorCode = code;
        session_->vendorName = name;
    }
}
