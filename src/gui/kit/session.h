#pragma once

#include "Databasemod.h"

#include <QDate>
#include <QString>
#include <functional>

class MainFrame;

// The program's shared state, one per run, handed by reference to every window.
class Session {
public:
    // programDir: the data folder, which holds every database file and the report templates:
    // the program's own folder, or the user's for an installed program (files::dataFolder).
    explicit Session(const QString& programDir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString programDir;
    // Where the databases are: the files in programDir, or the server that server.conf there
    // names (the start-up reads it).
    DataPlace place;
    // Where the report templates that came with the program lie, when Quorvex is to copy them
    // into the data folder at start; empty where they are there already.
    QString shippedTemplates;

    Database sysconn;
    Database vendconn;
    // The system database's in-use marker, held from start-up to the end of the program.
    LockFile lock;

    bool dbcreated = false;
    QString desktoppath;

    QString novendmask;  // no vendor selected
    QString vendmask;    // a vendor selected
    QString maintmask;   // a maintenance window open
    QString vendwinmask; // an item, barcode or order window open

    qint16 openwindows = 0;

    QString vendorCode;
    QString vendorName;
    // The open vendor file was whole when selected (read through, or as this program left it);
    // closing it then remembers it so (see wholefiles.h).
    bool vendorKnownWhole = false;
    // What the find list returned last; empty when the user cancelled.
    QString findResult;

    // Pauses of the start-up that keep the splash readable; tests set them to zero.
    int startupPauseMs = 1000;

    // Today as the program sees it; tests fix the day.
    std::function<QDate()> clock;
    QDate today() const { return clock ? clock() : QDate::currentDate(); }

    void setMasks();

    // The program's main window, when it has one. It attaches itself when made and detaches when
    // it goes; the Session deletes one still attached when it ends, so the window never outlives
    // the state it points into.
    MainFrame* mainFrame() const { return main_; }
    void attachMainFrame(MainFrame* frame) { main_ = frame; }
    void detachMainFrame(const MainFrame* frame);

private:
    MainFrame* main_ = nullptr;
};
