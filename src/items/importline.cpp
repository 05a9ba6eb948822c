/*
 * Checks one line of a price-list import: six comma-separated fields holding code, description,
 * pack quantity, default quantity, price and expiry date. check returns an ImportLine only when
 * every field passes. It returns nullopt at the first failure, with no reason given. Quantities
 * and prices are parsed by hand, independent of locale. Parsed dates are cached by their text, so
 * a repeated date is parsed once. An expiry before today_ keeps the item but marks it expired with
 * a zero price.
 */
#include "importline.h"

#include "miscmod.h"

namespace {

constexpr int MaxCode = 25;
constexpr int MaxDescr = 55;
constexpr int MaxQty = 5;
constexpr int MaxPrice = 8;
// When the cache reaches this size it is emptied whole, which bounds memory for files with many
// distinct dates.
constexpr int MaxCachedDates = 4096;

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
        // At most five digits, so the value stays at or below 99999.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// 1 to 8 characters of digits with at most one decimal point, read the same under every
// locale: a price list written with "." must not turn 12.50 into 1250 where "." groups digits.
std::optional<Money> price(QStringView text) {
    if (text.isEmpty() || text.size() > MaxPrice)
        return std::nullopt;
    // Example: "12.5" gives whole 12 and frac 5 with one digit, padded below to 5000. "1.23456"
    // keeps 2345 and rounds up to 2346. "." alone or "" are refused, while "5." reads as 5.
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool point = false;
    bool digits = false;
    bool roundUp = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (point)
                return std::nullopt;
            point = true;
        } else if (isDigit(c)) {
            digits = true;
            const int d = c.unicode() - '0';
            if (!point)
                whole = whole * 10 + d;
            else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits++ == 4) {
                roundUp = d >= 5;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // std::min is needed because fracDigits keeps counting past four.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    return Money::fromUnits(whole * Money::Scale + frac + (roundUp ? 1 : 0));
}

// Length in characters as the database counts them (a character outside the basic plane is
// one character, not two UTF-16 units).
qsizetype characters(QStringView text) {
    // UTF-16 units are never fewer than characters, so text within MaxDescr units passes without a
    // scan.
    if (text.size() <= MaxDescr)
        return text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++n;
    return n;
}

} // namespace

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

std::optional<ImportLine> ImportLineRules::check(QStringView line) {
    // The first five commas split the fields, so a description cannot hold a comma. Any further
    // commas stay in the date field, where date parsing refuses them.
    QStringView fields[6];
    qsizetype from = 0;
    for (int i = 0; i < 5; ++i) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            return std::nullopt;
        fields[i] = line.mid(from, comma - from);
        from = comma + 1;
    }
    fields[5] = line.mid(from);

    ImportLine item;
    // Upper-cased before the checks and stored that way, so "ab1" and "AB1" import as the same
    // item.
    item.code = ToUpper(fields[0].toString());
    if (item.code.isEmpty() || item.code.size() > MaxCode || !IsValidCode(item.code, false))
        return std::nullopt;
    if (fields[1].isEmpty() || characters(fields[1]) > MaxDescr)
        return std::nullopt;
    item.descr = fields[1].toString();
    const auto pack = quantity(fields[2]);
    const auto def = quantity(fields[3]);
    const auto cost = price(fields[4]);
    // An empty date is refused here, before it can reach the cache.
    if (!pack || !def || !cost || fields[5].isEmpty())
        return std::nullopt;
    const QDate expiry = date(fields[5]);
    if (!expiry.isValid())
        return std::nullopt;
    item.packqty = *pack;
    item.defqty = *def;
    // The price was still checked for format above, even though it is replaced by zero here.
    if (expiry < today_) {
        item.expired = true;
        item.price = Money();
        item.priceexp = ExpiredPriceDate;
    } else {
        item.price = *cost;
        item.priceexp = expiry;
    }
    return item;
}
