#pragma once

#include "place.h"

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QString>
#include <functional>

// A template is a user's file: what it may make the engine do is bounded, so that no template
// can crash or freeze the program that prints it.
struct ReportLimits {
    // Sections inside sections, and queries under parent queries.
    int depth = 16;
    // The HTML a report may come to, and the values its queries may gather, in bytes.
    qint64 size = 32 * 1024 * 1024;
    // How long making the report may take, queries included.
    int seconds = 30;
};

// How far making a report has come, for the window that waits for it.
struct ReportProgress {
    // The template is filled from the vendor file first, then its pages are laid out.
    bool layingOut = false;
    int pages = 0; // laid out so far
};

// What a report is made from: the template file, the vendor database it reads (opened read-only)
// and the named text values handed to the template.
struct ReportRequest {
    QString templatePath;
    // The vendor's database wherever the program keeps it, files or a server...
    DataPlace place;
    QString vendorCode;
    // ...or, without a vendor code, a vendor file of its own with its password.
    QString databasePath;
    QString password;
    // Read without making or changing anything beside the file: for Calvix, while no program
    // writes the folder.
    bool untouched = false;
    // "ordnum", "custadd" and "contdet" for an order form; nothing for the two stock reports.
    QMap<QString, QString> parameters;
    // The day the report is made, shown as {{today}}; the current date when left invalid.
    QDate today;
    QLocale locale;
    ReportLimits limits;
    // Asked now and then (about every 50 ms) while the report is made, queries and layout
    // included, with how far it has come; false stops it. A window uses it to keep itself
    // painted, to show the progress and to offer a way to stop.
    std::function<bool(const ReportProgress&)> keepGoing;
};
