#pragma once

#include <QLocale>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// A currency amount held as a count of ten-thousandths, so sums and products stay exact where
// binary floating point would drift.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) {
        Money m;
        m.units_ = tenThousandths;
        return m;
    }
    static constexpr Money fromCents(std::int64_t cents) { return fromUnits(cents * 100); }

    // Accepts "12", "12.5", "-3.25", "1,234.50" (group separators of the locale are skipped) and
    // the locale's own decimal symbol. More than four decimals are rounded half away from zero.
    static std::optional<Money> parse(const QString& text, const QLocale& locale = QLocale());

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }

    // Rounded to whole pennies, half away from zero.
    Money roundedToCents() const;

    // Two decimals with the locale's decimal symbol and grouping: "1,234.50".
    QString toString(const QLocale& locale = QLocale()) const;
    // Two decimals, no grouping: what an edit box shows ("1234.50").
    QString toEditString(const QLocale& locale = QLocale()) const;
    // No trailing zeros: 2.5, 3, 0.125.
    QString toPlainString(const QLocale& locale = QLocale()) const;

    friend constexpr Money operator+(Money a, Money b) { return fromUnits(a.units_ + b.units_); }
    friend constexpr Money operator-(Money a, Money b) { return fromUnits(a.units_ - b.units_); }
    friend constexpr Money operator*(Money a, std::int64_t n) { return fromUnits(a.units_ * n); }
    friend constexpr Money operator*(std::int64_t n, Money a) { return fromUnits(a.units_ * n); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    std::int64_t units_ = 0;
};
