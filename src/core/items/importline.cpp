#include "importline.h"

#include "codes.h"
#include "importfile.h"

namespace {

constexpr int MaxCode = 25;
constexpr int MaxDescr = 55;
constexpr int MaxQty = 5;
constexpr int MaxPrice = 8;
// Far longer than any short date format writes; without a bound, blanks around a date (which
// the date reading forgives) would let a correct line be of any length.
constexpr int MaxDate = 40;
constexpr int MaxCachedDates = 4096;
constexpr qsizetype MaxLineUnits = MaxCode + 2 * MaxDescr + 2 * MaxQty + MaxPrice + MaxDate + 5;
// A cut line must still be too long once decoded, in every encoding (at most four bytes a unit).
static_assert(ImportFile::MaxLineBytes >= 4 * (MaxLineUnits + 2));

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// 1 to max characters, digits only: a quantity.
std::optional<int> quantity(QStringView text) {
    if (text.isEmpty() || text.size() > MaxQty)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// 1 to 8 characters of digits with at most one decimal point, read the same under every
// locale: a price list written with "." must not turn 12.50 into 1250 where "." groups digits.
std::optional<Money> price(QStringView text) {
    if (text.isEmpty() || text.size() > MaxPrice || text.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    bool digits = false;
    for (QChar c : text) {
        if (isDigit(c))
            digits = true;
        else if (c != QLatin1Char('.'))
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    return Money::parse(text.toString(), QLocale::c());
}

// A control character (C0, DEL or C1) or half of a surrogate pair without its other half.
bool hasForbiddenUnit(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return true;
        }
    }
    return false;
}

// Length in characters as the database counts them (a character outside the basic plane is
// one character, not two UTF-16 units).
qsizetype characters(QStringView text) {
    if (text.size() <= MaxDescr)
        return text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++n;
    return n;
}

} // namespace

const qsizetype ImportLineRules::MaxLine = MaxLineUnits;

QDate ImportLineRules::date(QStringView text) {
    const QString key = text.toString();
    if (auto it = dates_.constFind(key); it != dates_.constEnd())
        return *it;
    if (dates_.size() >= MaxCachedDates)
        dates_.clear();
    const QDate d = dates::parseUserDate(key);
    dates_.insert(key, d);
    return d;
}

std::optional<ImportLine> ImportLineRules::check(QStringView text) {
    if (text.size() > MaxLineUnits || hasForbiddenUnit(text))
        return std::nullopt;
    QStringView fields[6];
    qsizetype from = 0;
    for (int i = 0; i < 5; ++i) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            return std::nullopt;
        fields[i] = text.mid(from, comma - from);
        from = comma + 1;
    }
    fields[5] = text.mid(from);

    ImportLine line;
    Item& item = line.item;
    item.code = ToUpper(fields[0].toString());
    if (item.code.isEmpty() || item.code.size() > MaxCode || !IsValidCode(item.code, false))
        return std::nullopt;
    if (fields[1].isEmpty() || characters(fields[1]) > MaxDescr)
        return std::nullopt;
    item.descr = fields[1].toString();
    const auto pack = quantity(fields[2]);
    const auto def = quantity(fields[3]);
    const auto cost = price(fields[4]);
    if (!pack || !def || !cost || fields[5].isEmpty() || fields[5].size() > MaxDate)
        return std::nullopt;
    const QDate expiry = date(fields[5]);
    if (!expiry.isValid())
        return std::nullopt;
    item.packqty = *pack;
    item.defqty = *def;
    if (expiry < today_) {
        line.expired = true;
        item.price = Money();
        item.priceexp = ExpiredPriceDate;
    } else {
        item.price = *cost;
        item.priceexp = expiry;
    }
    return line;
}

QString ShownImportLine(QStringView line) {
    QString shown;
    qsizetype characters = 0;
    qsizetype i = 0;
    for (; i < line.size() && characters < MaxShownLineCharacters; ++i, ++characters) {
        const char16_t u = line[i].unicode();
        if (u < 0x20)
            shown += QChar(0x2400 + u); // the Control Pictures block: NUL shows as ␀
        else if (u == 0x7F)
            shown += QChar(0x2421);
        else
            shown += line[i];
        if (QChar::isHighSurrogate(u) && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            shown += line[++i];
    }
    if (i < line.size())
        shown += QChar(0x2026);
    return shown;
}
