/*
 * Converts dates between stored ISO text, locale display text and what a user types. Invalid dates
 * become empty text. fromIso reads only the first ten characters, so a stored date-time gives its
 * date. parseUserDate tries the locale's short format first, then year-month-day, then
 * day-month-year.
 */
#include "dates.h"

#include <QRegularExpression>

namespace dates {

QString toIso(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString toIso(const QDateTime& moment) {
    return moment.isValid() ? moment.toString("yyyy-MM-ddTHH:mm:ss") : QString();
}

QDate fromIso(const QString& text) {
    if (text.size() < 10)
        return {};
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QString shortDate(const QDate& date, const QLocale& locale) {
    return date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString();
}

QString longDate(const QDate& date, const QLocale& locale) {
    if (!date.isValid())
        return {};
    // The day's name makes the text long without telling more: "11 March 2020".
    static const QRegularExpression weekday(R"(d{4}[,.]?\s*)");
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    return locale.toString(date, format.trimmed());
}

QDate parseUserDate(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    QDate d = locale.toDate(text, QLocale::ShortFormat);
    if (d.isValid()) {
        // A two-digit year in the short format lands in the 1900s; users mean this century.
        if (d.year() < 1950 && !text.contains(QString::number(d.year())))
            d = d.addYears(100);
        return d;
    }
    static const QRegularExpression iso(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)");
    if (auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression dmy(R"(^(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})$)");
    if (auto m = dmy.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 2000;
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return {};
}

} // namespace dates
