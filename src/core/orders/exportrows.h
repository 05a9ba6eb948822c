#pragma once

#include "Databasemod.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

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

// Writes the order's file into `folder` (made when missing) under a temporary name and renames
// it into place once complete, never over a file that is there; then marks the order X. A file
// left by an earlier export refuses the export. Should the order not be marked, the new file
// goes again, so the user can try once more.
Outcome exportOrder(Database& sysconn, Database& vendconn, const QString& folder,
                    const QString& orderid, const QString& vendorName,
                    const QLocale& locale = QLocale());

} // namespace orderexport
