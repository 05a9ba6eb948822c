/*
 * Turns rows of the system and vendor databases into the texts the order browser shows: the vendor
 * list, the one vendor record's fields in box order, and an order header's fields. It also holds
 * the three find lists with their captions and queries, takes the order number back out of a
 * picked find entry, and words the position line. Dates go through dateText, which gives an empty
 * text for an invalid date.
 */
#include "browse.h"

#include <QLocale>

namespace browse {

namespace {

QString dateText(const QDate& date, QLocale::FormatType format) {
    return date.isValid() ? QLocale().toString(date, format) : QString();
}

// The record's columns in the order of the window's boxes.
constexpr const char* VendorColumns[VendorFieldCount] = {
    "customerid",   "add1",    "add2",      "add3",        "county",     "postcode",
    "repname",      "reptel",  "repemail",  "contactname", "contacttel", "contactfax",
    "contactemail", "nextord", "deactdate", "ordform"};

} // namespace

QString VendorEntry::text() const {
    return code + QStringLiteral(" - ") + name + QStringLiteral(" - ") + status;
}

std::vector<VendorEntry> vendorEntries(Database& sysconn) {
    std::vector<VendorEntry> entries;
    Statement row =
        sysconn.query(QStringLiteral("SELECT code, vendor, status FROM vendors ORDER BY rowid"));
    while (row.next())
        entries.push_back({row.text(0), row.text(1), row.text(2)});
    return entries;
}

std::optional<VendorTexts> vendorTexts(Database& vendconn) {
    QStringList columns;
    for (const char* column : VendorColumns)
        columns << QString::fromLatin1(column);
    Statement row = vendconn.query(QStringLiteral("SELECT %1 FROM vendor ORDER BY rowid LIMIT 1")
                                       .arg(columns.join(QStringLiteral(", "))));
    // With no vendor row the caller gets nothing rather than sixteen empty texts.
    if (!row.next())
        return std::nullopt;
    VendorTexts texts;
    for (int i = 0; i < VendorFieldCount; ++i)
        texts[size_t(i)] = row.text(i);
    // Index 14 is "deactdate" in VendorColumns; its raw text is replaced by the long locale date,
    // or by an empty text when the stored value is no valid date.
    const int deactdate = 14;
    texts[deactdate] = dateText(row.date(deactdate), QLocale::LongFormat);
    return texts;
}

HeaderTexts headerTexts(const OrderHeader& h) {
    HeaderTexts texts;
    // An empty order id stands for no order, so all 13 texts stay empty.
    if (h.orderid.isEmpty())
        return texts;
    const auto longDate = [](const QDate& d) { return dateText(d, QLocale::LongFormat); };
    texts = {h.orderid,
             dateText(h.orderdate, QLocale::ShortFormat),
             h.name,
             h.reference,
             h.status.isNull() ? QString() : QString(h.status),
             h.totalval.toString(),
             longDate(h.printdate),
             longDate(h.reprintdate),
             QString::number(h.reprintcount),
             longDate(h.exportdate),
             longDate(h.recvdate),
             h.note1,
             h.note2};
    return texts;
}

const FindList& findList(FindKind kind) {
    static const FindList lists[] = {
        {"Type order number to find", "SELECT orderid FROM orderhead ORDER BY orderid", false},
        {"Type order reference to find",
         "SELECT reference, orderid FROM orderhead ORDER BY reference", true},
        {"Type order date to find", "SELECT orderdate, orderid FROM orderhead ORDER BY orderdate",
         true},
    };
    // The enum's order (Number, Reference, Date) must match the array's order, since the kind
    // indexes it directly.
    return lists[int(kind)];
}

QString orderOfEntry(FindKind kind, const QString& entry) {
    if (!findList(kind).twoColumns)
        return entry;
    // For "AB-12-1005" the last dash gives "1005"; an entry with no dash gives an empty order
    // number.
    const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : entry.mid(dash + 1);
}

QString findDateText(const QString& stored) {
    const QDate date = dates::fromIso(stored);
    // A stored value that is not an ISO date is shown just as stored.
    return date.isValid() ? dateText(date, QLocale::ShortFormat) : stored;
}

QString navigationText(int position, int count) {
    // A count of zero or less gives this text whatever the position.
    if (count <= 0)
        return QStringLiteral("There are no orders for this vendor");
    return QStringLiteral("Order %1 of %2").arg(position).arg(count);
}

} // namespace browse
