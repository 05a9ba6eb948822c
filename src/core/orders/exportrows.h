#pragma once

#include "Databasemod.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

// An order written to the desktop as a comma-separated file for the vendor, and the order
// marked exported once the file is there.
namespace orderexport {

// The file's name in the desktop folder: the order number and ".csv".
QString exportFileName(const QString& orderid);

// The records of the file, each a list of fields whose first is the record's label: FROM (the
// organisation), TO (the vendor, under `vendorName`), ORDER, the two NOTES and one LINE per line
// of the order, cancelled ones included, in line order. Money has two decimals and dates are
// short, both under `locale`. Read afresh from the system and vendor databases.
QList<QStringList> exportRows(Database& sysconn, Database& vendconn, const QString& orderid,
                              const QString& vendorName, const QLocale& locale = QLocale());

// One record as written: fields joined by commas. A field holding a comma, a double quote or a
// line break is enclosed in double quotes with its quotes doubled, so it stays one field for
// whatever reads the file; every other field is written as it stands.
QString csvRecord(const QStringList& fields);

// The whole file: every record ended by CR LF, in the system's text encoding.
QByteArray fileContents(const QList<QStringList>& rows);

struct Outcome {
    enum class Kind {
        Exported,   // the file is in place and the order and its lines not C are X
        FileExists, // a file of that name was already there: nothing written or changed
        Failed,     // the file could not be written or the order not marked: nothing changed
    };
    Kind kind = Kind::Failed;
    QString path;   // the file (or the folder that could not be made)
    QString reason; // why it failed, for the user
};

// The points an export passes, in order; a program stopped at any of them (a crash, a power
// cut) leaves what settle() puts right at the vendor's next selection.
enum class ExportStep {
    Writing, // the file has been made under its writing name, nothing in it yet
    Written, // it is whole on the disk, under its writing name
    Ready,   // it has its ready name: the export stands or falls with the order's status
    Marked,  // the order and its lines are X
    InPlace, // the file has its own name
};

// The names the file has on its way: hidden, beside where it goes.
QString writingFileName(const QString& orderid);
QString readyFileName(const QString& orderid);

// Writes the order's file into `folder` (made when missing) and marks the order X. The file is
// written whole under a name of its own and checked on the disk (a full disk is named as the
// cause, and nothing is changed); it takes its ready name, the order is marked, and then it
// takes its own name, never over a file that is there. A file left by an earlier export
// refuses the export. The order is marked exported `today`. `reached` hears of each step as it
// is passed.
Outcome exportOrder(Database& sysconn, Database& vendconn, const QString& folder,
                    const QString& orderid, const QString& vendorName, QDate today,
                    const QLocale& locale = QLocale(),
                    const std::function<void(ExportStep)>& reached = {});

// What settle() found of exports a stopped program left in `folder` for this vendor.
struct Settled {
    QStringList completed; // orders X whose ready file took its own name
    QStringList discarded; // files removed: the order was not marked, or the file not whole
};

// Finishes or undoes exports of the vendor's orders cut short: a ready file of an order marked
// X takes its own name (or goes, when a file has that name already); any other file on its way
// goes and its order stays as it was. Afterwards, for every export that was cut short, the file
// is on the desktop if and only if the order is X.
Settled settle(Database& vendconn, const QString& folder, const QString& vendorCode);

} // namespace orderexport
