#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates are stored as ISO-8601 text and shown under the user's locale.
namespace dates {

QString toIso(const QDate& date);
QString toIso(const QDateTime& moment);
// Reads both "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM:SS"; an empty or broken text gives an invalid date.
QDate fromIso(const QString& text);

QString shortDate(const QDate& date, const QLocale& locale = QLocale());
QString longDate(const QDate& date, const QLocale& locale = QLocale());

// The receipt date a line keeps while nothing has been received for it (4 July 1980): it stands
// for "no date", and whatever shows or prints such a date shows nothing.
inline const QDate NothingReceived = QDate(1980, 7, 4);

// A date typed by the user: the locale's short format first, then ISO, then day/month/year with
// a two- or four-digit year. Invalid when none fits or the day does not exist.
QDate parseUserDate(const QString& text, const QLocale& locale = QLocale());

} // namespace dates
