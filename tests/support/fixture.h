#pragma once

#include "miscmod.h"
#include "programfolder.h"
#include "recorder.h"
#include "standinframe.h"

#include <QTemporaryDir>
#include <memory>

// A program directory of its own with a fresh Session, today fixed, no start-up pauses, the
// desktop in the directory, and every message recorded. On the server engine (testengine.h)
// openSystem puts the session's databases on a fresh database of the test cluster.
class TempProgram {
public:
    explicit TempProgram(QDate today = QDate(2026, 6, 15));
    ~TempProgram();

    QString dir() const { return tmp_.path(); }
    QString path(const QString& name) const;
    Session& session() { return *session_; }
    // The session's connections and day, as a ProgramFolder names them.
    Database& sysconn() { return session_->sysconn; }
    Database& vendconn() { return session_->vendconn; }
    QDate today() const { return today_; }
    MessageRecorder& messages() { return recorder_; }
    // The server's connection string as quorvex_user once openSystem made the databases there
    // (QUORVEX_TEST_ENGINE=server); empty on files.
    const QString& server() const { return session_->place.connection; }

    // Creates and opens the system database and, unless the test made the program's own main
    // window, puts a stand-in for it in its place, with the masks set, as a start-up would.
    void openSystem();
    // The stand-in main window openSystem made; a test without one fails here.
    StandInFrame& frame();
    // Stores a complete organisation row.
    void storeOrganisation();
    // Creates a vendor file and its rows and makes it the selected vendor.
    void addVendor(const QString& code, const QString& name, bool select = true);

    void setToday(QDate day) { today_ = day; }

private:
    QTemporaryDir tmp_;
    QDate today_;
    MessageRecorder recorder_;
    std::unique_ptr<Session> session_;
};
