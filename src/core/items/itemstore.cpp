#include "itemstore.h"

namespace itemstore {

bool HasItems(Database& db) {
    return db.scalar("SELECT EXISTS (SELECT 1 FROM items)").toInt() != 0;
}

bool Exists(Database& db, const QString& code) {
    return db.scalar("SELECT EXISTS (SELECT 1 FROM items WHERE code = ?)", code).toInt() != 0;
}

Item FromRow(const Statement& row) {
    Item item;
    item.code = row.text(0);
    item.descr = row.text(1);
    item.packqty = row.toInt(2);
    item.defqty = row.toInt(3);
    item.price = row.money(4);
    item.priceexp = row.date(5);
    return item;
}

std::optional<Item> Read(Database& db, const QString& code) {
    Statement row = db.query(RowSql, code);
    if (!row.next())
        return std::nullopt;
    return FromRow(row);
}

bool Add(Database& db, const Item& item) {
    if (Exists(db, item.code))
        return false;
    db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
            "VALUES (?,?,?,?,?,?)",
            item.code, item.descr, item.packqty, item.defqty, item.price,
            dates::toIso(item.priceexp));
    return true;
}

bool Update(Database& db, const Item& item) {
    db.exec("UPDATE items SET descr = ?, packqty = ?, defqty = ?, price = ?, priceexp = ? "
            "WHERE code = ?",
            item.descr, item.packqty, item.defqty, item.price, dates::toIso(item.priceexp),
            item.code);
    return db.changes() > 0;
}

std::optional<QString> CodeOfDescription(Database& db, const QString& descr) {
    const QVariant code =
        db.scalar("SELECT code FROM items WHERE descr = ? ORDER BY code LIMIT 1", descr);
    if (!code.isValid())
        return std::nullopt;
    return code.toString();
}

int CountExpiredPrices(Database& db, const QDate& today) {
    // Dates are ISO text, so "before today" is a text comparison with today's date alone; a
    // stored time of day on today's date sorts after it and is not expired.
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM items WHERE priceexp < ?"),
                dates::toIso(today))
        .toInt();
}

int ZeroExpiredPrices(Database& db, const QDate& today) {
    Transaction tx(db);
    // Items zeroed before already hold what this would write; rewriting them at every selection
    // would cost a page write per few items of a large catalogue. The expired items are asked
    // for as ranges of the expiry index around those zeroed before, so that they, most of the
    // expired items of a large catalogue, are not even read.
    db.exec(QStringLiteral("UPDATE items SET price = 0, priceexp = ?1 "
                           "WHERE priceexp < min(?1, ?2) "
                           "OR (priceexp = ?1 AND price < 0 AND ?1 < ?2) "
                           "OR (priceexp = ?1 AND price > 0 AND ?1 < ?2) "
                           "OR (priceexp > ?1 AND priceexp < ?2)"),
            dates::toIso(ExpiredPriceDate), dates::toIso(today));
    const int changed = db.changes();
    tx.commit();
    return changed;
}

} // namespace itemstore

namespace {

// Digits with at most one decimal symbol, group separators only among the whole digits.
bool numericIn(const QString& text, QChar decimal, QChar group) {
    int i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == decimal && !fraction)
            fraction = true;
        else if (c == group && !group.isNull() && digits && !fraction)
            continue;
        else
            return false;
    }
    return digits;
}

} // namespace

bool IsNumeric(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    const QChar decimal = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint()[0];
    const QChar group = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator()[0];
    if (numericIn(text, decimal, group))
        return true;
    // A plain "." is a decimal point whatever the locale, as long as the locale does not use it
    // to group digits.
    return group != '.' && numericIn(text, '.', QChar());
}

std::optional<int> ParseCount(const QString& raw, int max, const QLocale& locale) {
    if (!IsNumeric(raw, locale))
        return std::nullopt;
    const std::optional<Money> value = Money::parse(raw, locale);
    if (!value || value->units() % Money::Scale != 0 || value->units() < 0)
        return std::nullopt;
    const std::int64_t whole = value->units() / Money::Scale;
    if (whole > max)
        return std::nullopt;
    return int(whole);
}
