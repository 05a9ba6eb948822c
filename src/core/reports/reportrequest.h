#pragma once

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QString>

// What a report is made from: the template file, the vendor file it reads (opened read-only with
// its password) and the named text values handed to the template.
struct ReportRequest {
    QString templatePath;
    QString databasePath;
    QString password;
    // "ordnum", "custadd" and "contdet" for an order form; nothing for the two stock reports.
    QMap<QString, QString> parameters;
    // The day the report is made, shown as {{today}}; the current date when left invalid.
    QDate today;
    QLocale locale;
};
