#include "browse.h"

#include "orderstore.h"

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

QStringList vendorEntries(Database& sysconn) {
    QStringList entries;
    Statement row =
        sysconn.query(QStringLiteral("SELECT code, vendor, status FROM vendors ORDER BY rowid"));
    while (row.next())
        entries << row.text(0) + QStringLiteral(" - ") + row.text(1) + QStringLiteral(" - ") +
                       row.text(2);
    return entries;
}

QString codeOfEntry(const QString& entry) {
    return entry.left(3);
}

QString nameOfEntry(const QString& entry) {
    const QString separator = QStringLiteral(" - ");
    const QString rest = entry.mid(3 + separator.size());
    const qsizetype status = rest.lastIndexOf(separator);
    return status < 0 ? rest : rest.left(status);
}

bool entryDeactivated(const QString& entry) {
    return entry.endsWith(activestatus::Deactivated);
}

std::optional<VendorTexts> vendorTexts(Database& vendconn) {
    QStringList columns;
    for (const char* column : VendorColumns)
        columns << QString::fromLatin1(column);
    Statement row = vendconn.query(QStringLiteral("SELECT %1 FROM vendor ORDER BY rowid LIMIT 1")
                                       .arg(columns.join(QStringLiteral(", "))));
    if (!row.next())
        return std::nullopt;
    VendorTexts texts;
    for (int i = 0; i < VendorFieldCount; ++i)
        texts[size_t(i)] = row.text(i);
    const int deactdate = 14;
    texts[deactdate] = dateText(row.date(deactdate), QLocale::LongFormat);
    return texts;
}

HeaderTexts headerTexts(Database& vendconn, const QString& orderid) {
    HeaderTexts texts;
    const std::optional<OrderHeader> h = orderstore::readheader(vendconn, orderid);
    if (!h)
        return texts;
    const auto longDate = [](const QDate& d) { return dateText(d, QLocale::LongFormat); };
    texts = {h->orderid,
             dateText(h->orderdate, QLocale::ShortFormat),
             h->name,
             h->reference,
             h->status.isNull() ? QString() : QString(h->status),
             h->totalval.toString(),
             longDate(h->printdate),
             longDate(h->reprintdate),
             QString::number(h->reprintcount),
             longDate(h->exportdate),
             longDate(h->recvdate),
             h->note1,
             h->note2};
    return texts;
}

std::vector<Line> lines(Database& vendconn, const QString& orderid) {
    // The description is found by the item's key, so a catalogue of any size costs one lookup.
    Statement row = vendconn.query(
        QStringLiteral("SELECT l.line, l.code, i.descr, l.qty, l.price, l.lineval, l.linedate, "
                       "l.recvqty, l.recvdate, l.status, i.code IS NULL "
                       "FROM orderline l LEFT JOIN items i ON i.code = l.code "
                       "WHERE l.orderid = ? ORDER BY l.rowid"),
        orderid);
    std::vector<Line> result;
    while (row.next()) {
        Line l;
        l.line = row.toInt(0);
        l.code = row.text(1);
        l.descr = row.toInt(10) ? QString::fromLatin1(NoDescription) : row.text(2);
        l.qty = row.toInt(3);
        l.price = row.money(4);
        l.lineval = row.money(5);
        l.linedate = row.date(6);
        l.recvqty = row.toInt(7);
        l.recvdate = row.date(8);
        l.status = letterOf(row.text(9));
        result.push_back(std::move(l));
    }
    return result;
}

QString lineDateText(const QDate& date) {
    return dateText(date, QLocale::ShortFormat);
}

QString receivedDateText(const QDate& date) {
    if (date == dates::NothingReceived)
        return QStringLiteral("NULL");
    return lineDateText(date);
}

const FindList& findList(FindKind kind) {
    static const FindList lists[] = {
        {"Type order number to find", "SELECT orderid FROM orderhead ORDER BY orderid", false},
        {"Type order reference to find",
         "SELECT reference, orderid FROM orderhead ORDER BY reference", true},
        {"Type order date to find", "SELECT orderdate, orderid FROM orderhead ORDER BY orderdate",
         true},
    };
    return lists[int(kind)];
}

QString orderOfEntry(FindKind kind, const QString& entry) {
    if (!findList(kind).twoColumns)
        return entry;
    const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : entry.mid(dash + 1);
}

QString findDateText(const QString& stored) {
    const QDate date = dates::fromIso(stored);
    return date.isValid() ? lineDateText(date) : stored;
}

} // namespace browse

namespace browse {

QString navigationMask(int position, int count) {
    if (count <= 0)
        return QStringLiteral("00000");
    if (count == 1)
        return QStringLiteral("00100");
    if (position <= 1)
        return QStringLiteral("00111");
    if (position >= count)
        return QStringLiteral("11100");
    return QStringLiteral("11111");
}

QString navigationText(int position, int count) {
    if (count <= 0)
        return QStringLiteral("There are no orders for this vendor");
    return QStringLiteral("Order %1 of %2").arg(position).arg(count);
}

} // namespace browse
