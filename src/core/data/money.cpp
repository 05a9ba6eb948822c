/*
 * Converts Money to and from text. parse reads the digits straight into whole and ten-thousandth
 * parts with integer arithmetic, so no value passes through floating point. roundedToCents and the
 * two-decimal formatters share one rounding rule, while toPlainString shows the exact stored
 * units.
 */
#include "money.h"

#include <cstdlib>

std::optional<Money> Money::parse(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QChar decimal =
        locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().at(0);
    const QChar group = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);

    int i = 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool seenDigit = false;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            seenDigit = true;
            if (!inFraction) {
                // The bound keeps whole*10+d, and later whole*Scale plus four decimals plus the
                // rounding unit, within int64.
                if (whole > (INT64_MAX / Scale - 9) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                // Only the fifth decimal decides rounding and later digits are ignored: "0.123449"
                // keeps 1234 units because its fifth digit is 4.
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else if (!inFraction && (c == decimal || (c == '.' && group != '.'))) {
            inFraction = true;
        } else if (!inFraction && !group.isNull() && c == group && seenDigit) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Pads a short fraction: "12.5" gives frac 5, then 5000, and 12*10000+5000 = 125000 units.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // The rounding unit is added to the magnitude before the sign, so halves go away from zero:
    // "-0.00005" gives 1 unit, then -1.
    std::int64_t units = whole * Scale + frac + (roundUp ? 1 : 0);
    return fromUnits(negative ? -units : units);
}

Money Money::roundedToCents() const {
    const std::int64_t sign = units_ < 0 ? -1 : 1;
    const std::int64_t magnitude = std::llabs(units_);
    // 1.2350 is 12350 units, and (12350+50)/100 = 124 cents, or 12400 units; the sign is put back
    // afterwards.
    const std::int64_t cents = (magnitude + 50) / 100;
    return fromUnits(sign * cents * 100);
}

namespace {
QString formatCents(Money m, const QLocale& locale, bool grouped) {
    const Money r = m.roundedToCents();
    const std::int64_t cents = r.units() / 100;
    const std::int64_t magnitude = std::llabs(cents);
    QLocale l = locale;
    if (!grouped)
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    else
        l.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = l.toString(qlonglong(magnitude / 100)) + l.decimalPoint() +
                   QString::number(magnitude % 100).rightJustified(2, '0');
    // The sign follows the rounded cents, so -0.0049 rounds to 0 and shows with no minus.
    if (cents < 0)
        text.prepend(l.negativeSign());
    return text;
}
} // namespace

QString Money::toString(const QLocale& locale) const {
    return formatCents(*this, locale, true);
}

QString Money::toEditString(const QLocale& locale) const {
    return formatCents(*this, locale, false);
}

QString Money::toPlainString(const QLocale& locale) const {
    const std::int64_t magnitude = std::llabs(units_);
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = l.toString(qlonglong(magnitude / Scale));
    QString frac = QString::number(magnitude % Scale).rightJustified(4, '0');
    // 25000 units give "2" and "5000" trimmed to "5", so "2.5"; 30000 units trim to nothing and
    // show "3" with no decimal symbol.
    while (frac.endsWith('0'))
        frac.chop(1);
    if (!frac.isEmpty())
        text += l.decimalPoint() + frac;
    if (units_ < 0)
        text.prepend(l.negativeSign());
    return text;
}
