/*
 * Builds the comma-separated file an order is exported in. exportRows reads the order header, the
 * organisation's settings, the vendor's details and the order lines, and turns them into labelled
 * records. fileContents turns the records into text with csvRecord, one record per CR LF line, and
 * encodes the result. A missing order raises DataError before anything else is read. Missing
 * settings or vendor details still give their records, with empty or default fields.
 */
#include "exportrows.h"

#include "orderlines.h"
#include "orderstore.h"
#include "sysset.h"
#include "vendorstore.h"

#include <QStringEncoder>

namespace {

// The organisation's fields in file order; the fax number is not sent.
constexpr Sysset::Field FromFields[] = {
    Sysset::Location, Sysset::Department, Sysset::Add1,    Sysset::Add2,      Sysset::Add3,
    Sysset::County,   Sysset::Postcode,   Sysset::Contact, Sysset::Telephone, Sysset::Email};

// A note of one space is what an emptied box used to leave; the vendor is sent nothing for it.
QString firstNote(const QString& note) {
    return note == QLatin1String(" ") ? QString() : note;
}

} // namespace

namespace orderexport {

// Example: order "A123" gives "A123.csv".
QString exportFileName(const QString& orderid) {
    return orderid + QStringLiteral(".csv");
}

QList<QStringList> exportRows(Database& sysconn, Database& vendconn, const QString& orderid,
                              const QString& vendorName, const QLocale& locale) {
    // The header is read first, so an unknown order number throws before the organisation, vendor
    // or lines are read.
    const std::optional<OrderHeader> header = orderstore::readheader(vendconn, orderid);
    if (!header)
        throw DataError(QStringLiteral("The order %1 does not exist").arg(orderid));

    QList<QStringList> rows;
    const std::optional<Sysset> org = ReadSysset(sysconn);
    QStringList from{QStringLiteral("FROM:")};
    for (Sysset::Field f : FromFields)
        from << (org ? (*org)[f] : QString());
    rows << from;

    // The vendor record's fields are in file order; the name, as selected, follows the
    // customer number.
    const std::optional<VendorDetails> vendor = vendorstore::ReadDetails(vendconn);
    // A missing vendor record gives the default VendorDetails, so the TO record keeps its shape.
    const VendorDetails details = vendor.value_or(VendorDetails());
    QStringList to{QStringLiteral("TO:"), details[VendorDetails::CustomerId], vendorName};
    // Every field from Add1 up to just before FieldCount is taken in enumerator order; fields
    // declared before Add1 appear only where named above.
    for (int f = VendorDetails::Add1; f < VendorDetails::FieldCount; ++f)
        to << details.values[size_t(f)];
    rows << to;

    rows << QStringList{QStringLiteral("ORDER:"),
                        header->orderid,
                        dates::shortDate(header->orderdate, locale),
                        header->name,
                        header->reference,
                        header->totalval.toString(locale)};
    // Only the first note goes through firstNote: a note of exactly one space is sent empty, while
    // two spaces are sent as they are.
    rows << QStringList{QStringLiteral("NOTES:"), firstNote(header->note1)};
    rows << QStringList{QStringLiteral("NOTES:"), header->note2};

    for (const LineRow& line : orderlines::loadlines(vendconn, orderid))
        rows << QStringList{QStringLiteral("LINE:") + QString::number(line.line),
                            line.code,
                            line.descr,
                            QString::number(line.qty),
                            line.price.toPlainString(locale),
                            line.lineval.toString(locale)};
    return rows;
}

// Example: the field say "hi", ok is written as "say ""hi"", ok" (quotes doubled, then enclosed),
// while plain text such as  abc  keeps its spaces unquoted. An empty list gives an empty string.
QString csvRecord(const QStringList& fields) {
    QStringList written;
    written.reserve(fields.size());
    for (const QString& field : fields) {
        const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                           field.contains(u'\r');
        if (!quote) {
            written << field;
            continue;
        }
        QString inner = field;
        inner.replace(u'"', QStringLiteral("\"\""));
        written << u'"' + inner + u'"';
    }
    return written.join(u',');
}

QByteArray fileContents(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows)
        text += csvRecord(row) + QStringLiteral("\r\n");
    // The text is encoded in the system's encoding rather than UTF-8.
    QStringEncoder encode(QStringConverter::System);
    return encode(text);
}

} // namespace orderexport
