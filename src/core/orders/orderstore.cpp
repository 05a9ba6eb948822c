/*
 * Reads and writes order headers and lines through parameterised SQL, stamping the side fields
 * each status letter needs. Changes of several statements run inside a WriteUnit and commit before
 * returning; setstatus, leaveorder and markPrinted nest such units so a header and its lines
 * change together. Selections only open keysets of order ids; each row is then read with
 * HeaderRowSql and decoded by headerFromRow, whose column positions must match that query.
 */
#include "orderstore.h"

#include "writeunit.h"

namespace {

// Texts left empty are stored as missing values, as a box that was never filled would be.
QVariant optionalText(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

namespace orderstore {

// The column order here fixes the indices headerFromRow reads, 0 for orderid through 12 for
// recvdate.
const char* const HeaderRowSql =
    "SELECT orderid, orderdate, name, reference, note1, note2, status, totalval, printdate, "
    "reprintdate, reprintcount, exportdate, recvdate FROM orderhead WHERE orderid = ?";

// With the counter at 1000 and ABC1000 and ABC1001 already saved, the loop stops at 1002, the
// counter is left at 1003 and ABC1002 is returned. Only the first vendor row by rowid is used.
QString nextorder(Database& db, const QString& vendorCode) {
    WriteUnit unit(db);
    // Claimed before it is read: a workstation taking a number at the same moment waits here
    // for this one's to be committed, then reads the counter past it.
    db.exec(QStringLiteral("UPDATE vendor SET nextord = nextord"));
    Statement row = db.query(QStringLiteral("SELECT rowid, nextord FROM vendor ORDER BY rowid"));
    if (!row.next())
        throw DataError(QStringLiteral("The vendor database holds no vendor record"));
    const std::int64_t rowid = row.toInt64(0);
    int number = row.toInt(1);
    row = Statement();
    // A counter behind the orders already there (a file put back from an older copy) would
    // hand out a number that cannot be saved; step over the numbers in use.
    while (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM orderhead WHERE orderid = ?)"),
                     vendorCode + QString::number(number))
               .toInt() != 0)
        ++number;
    db.exec(QStringLiteral("UPDATE vendor SET nextord = ? WHERE rowid = ?"), number + 1, rowid);
    unit.commit();
    return vendorCode + QString::number(number);
}

void saveheader(Database& db, HeaderSave mode, const OrderHeader& header) {
    if (mode == HeaderSave::New) {
        // Name, reference and notes stay unset on insert; an Update fills them later.
        db.exec(QStringLiteral("INSERT INTO orderhead (orderid, orderdate, status, totalval, "
                               "reprintcount) VALUES (?, ?, ?, ?, 0)"),
                header.orderid, header.orderdate, letterText(orderstatus::Live), Money());
        return;
    }
    // The total is rounded to cents before storing, and empty texts are stored as NULL.
    db.exec(QStringLiteral("UPDATE orderhead SET totalval = ?, name = ?, reference = ?, "
                           "note1 = ?, note2 = ? WHERE orderid = ?"),
            header.totalval.roundedToCents(), optionalText(header.name),
            optionalText(header.reference), optionalText(header.note1), optionalText(header.note2),
            header.orderid);
}

OrderHeader headerFromRow(const Statement& row) {
    OrderHeader h;
    h.orderid = row.text(0);
    h.orderdate = row.date(1);
    h.name = row.text(2);
    h.reference = row.text(3);
    h.note1 = row.text(4);
    h.note2 = row.text(5);
    h.status = letterOf(row.text(6));
    h.totalval = row.money(7);
    h.printdate = row.date(8);
    h.reprintdate = row.date(9);
    h.reprintcount = row.toInt(10);
    h.exportdate = row.date(11);
    h.recvdate = row.date(12);
    return h;
}

std::optional<OrderHeader> readheader(Database& db, const QString& orderid) {
    Statement row = db.query(QString::fromLatin1(HeaderRowSql), orderid);
    if (!row.next())
        return std::nullopt;
    return headerFromRow(row);
}

void setorderstatus(Database& db, const QString& orderid, QChar status, QDate today, Money total) {
    using namespace orderstatus;
    // Letters other than C, E, P, X and R, such as L or S, change only the status column.
    const QString s = letterText(status);
    if (status == Cancelled)
        db.exec(QStringLiteral("UPDATE orderhead SET status = ?, totalval = 0 WHERE orderid = ?"),
                s, orderid);
    else if (status == Entered)
        db.exec(QStringLiteral("UPDATE orderhead SET status = ?, totalval = ? WHERE orderid = ?"),
                s, total.roundedToCents(), orderid);
    else if (status == Printed)
        db.exec(QStringLiteral("UPDATE orderhead SET status = ?, printdate = ? WHERE orderid = ?"),
                s, today, orderid);
    else if (status == Exported)
        db.exec(QStringLiteral("UPDATE orderhead SET status = ?, exportdate = ? WHERE orderid = ?"),
                s, today, orderid);
    else if (status == Received)
        db.exec(QStringLiteral("UPDATE orderhead SET status = ?, recvdate = ? WHERE orderid = ?"),
                s, today, orderid);
    else
        db.exec(QStringLiteral("UPDATE orderhead SET status = ? WHERE orderid = ?"), s, orderid);
}

void setlinestatus(Database& db, const QString& orderid, QChar status) {
    // ?1 is the new status, ?2 the order, ?3 R and ?4 C. For R, a line with qty 5 and recvqty 2
    // ends with recvqty 5; C lines keep both their status and their quantities.
    db.exec(QStringLiteral("UPDATE orderline SET "
                           "recvqty = CASE WHEN ?1 = ?3 THEN qty ELSE recvqty END, status = ?1 "
                           "WHERE orderid = ?2 AND status <> ?4"),
            letterText(status), orderid, letterText(orderstatus::Received),
            letterText(orderstatus::Cancelled));
}

void setstatus(Database& db, const QString& orderid, QChar status, QDate today, Money total) {
    WriteUnit unit(db);
    setorderstatus(db, orderid, status, today, total);
    setlinestatus(db, orderid, status);
    unit.commit();
}

QChar getorderstatus(Database& db, const QString& orderid) {
    return letterOf(
        db.scalar(QStringLiteral("SELECT status FROM orderhead WHERE orderid = ?"), orderid)
            .toString());
}

QChar leaveorder(Database& db, const QString& orderid, Money total, QDate today) {
    WriteUnit unit(db);
    // The status is read inside the unit, so the check and the change to E form one transaction;
    // an order that is already E, P or any other letter is returned unchanged.
    const QChar status = getorderstatus(db, orderid);
    if (status != orderstatus::Live)
        return status;
    setstatus(db, orderid, orderstatus::Entered, today, total);
    unit.commit();
    return orderstatus::Entered;
}

void cancelOrder(Database& db, const QString& orderid) {
    // No date is passed, since the C branch stamps none.
    setstatus(db, orderid, orderstatus::Cancelled, QDate());
}

void markPrinted(Database& db, const QString& orderid, QDate today) {
    WriteUnit unit(db);
    // Runs before setstatus stamps printdate, so a first print, whose printdate is still NULL, is
    // not counted as a reprint; a NULL count starts from 0. printdate itself is then set to today
    // on every print.
    db.exec(QStringLiteral("UPDATE orderhead SET reprintdate = ?, "
                           "reprintcount = COALESCE(reprintcount, 0) + 1 "
                           "WHERE orderid = ? AND printdate IS NOT NULL"),
            today, orderid);
    setstatus(db, orderid, orderstatus::Printed, today);
    unit.commit();
}

std::optional<QString> firstLiveOrder(Database& db) {
    // The earliest live order by rowid; an empty result comes back as an invalid variant.
    const QVariant id = db.scalar(
        QStringLiteral("SELECT orderid FROM orderhead WHERE status = ? ORDER BY rowid LIMIT 1"),
        letterText(orderstatus::Live));
    if (!id.isValid())
        return std::nullopt;
    return id.toString();
}

QList<QChar> listStatuses(OrderList list) {
    using namespace orderstatus;
    switch (list) {
    case OrderList::ToLoad:
        return {Live, Entered, Printed, Exported, PartReceived};
    case OrderList::ToPrint:
        return {Printed, Entered};
    case OrderList::ToExport:
        return {Exported, Printed};
    case OrderList::ToReceive:
        return {Exported, PartReceived};
    case OrderList::Every:
        return {};
    }
    // Reached only for a value outside the enum.
    return {};
}

void openSelection(Keyset& keys, Database& db, OrderList list) {
    if (list == OrderList::Every) {
        keys.open(db, QStringLiteral("SELECT orderid FROM orderhead ORDER BY orderid"));
        return;
    }
    // One placeholder per status: ToPrint yields "status IN (?, ?)" bound to P and E, and its rows
    // come back E before P because they are sorted by letter.
    QStringList marks;
    QVariantList letters;
    for (QChar status : listStatuses(list)) {
        marks << QStringLiteral("?");
        letters << letterText(status);
    }
    keys.open(db,
              QStringLiteral("SELECT orderid FROM orderhead WHERE status IN (%1) "
                             "ORDER BY status, rowid")
                  .arg(marks.join(QStringLiteral(", "))),
              letters);
}

} // namespace orderstore
