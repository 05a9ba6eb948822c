#include "dates.h"

#include <QRegularExpression>

namespace dates {

QString toIso(const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.isValid() ? date.toString(Qt::ISODate) : QString();
    // Written out by hand: an import formats a date for each of a million lines, and the general
    // formatter costs more than the rest of a line's checks.
    const char16_t text[] = {char16_t(u'0' + year / 1000),
                             char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),
                             char16_t(u'0' + year % 10),
                             u'-',
                             char16_t(u'0' + month / 10),
                             char16_t(u'0' + month % 10),
                             u'-',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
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
