#include "transfer.h"

#include <QVariant>
#include <limits>
#include <optional>
#include <vector>

namespace transfer {

namespace {

// Totals of a million prices may pass the largest 64-bit number; these do not overflow.
__extension__ typedef __int128 Wide;

struct Table {
    QString name;
    QStringList columns;
    QList<bool> isDate;
    QStringList money;
    QString counter; // the column a rule's number is counted in, if any
};

Table tableOf(DbKind kind, const QString& name) {
    Table t{name, {}, {}, {}, {}};
    for (const ColumnDef& c : schemaColumns(kind)) {
        if (name != QLatin1String(c.table))
            continue;
        const QString column = QString::fromLatin1(c.name);
        t.columns << column;
        t.isDate << (QLatin1String(c.type) == QLatin1String("dat"));
        if (QLatin1String(c.type) == QLatin1String("cur"))
            t.money << column;
        if (c.autoIncrement)
            t.counter = column;
    }
    if (t.columns.isEmpty())
        throw DataError(QStringLiteral("The layout has no table %1").arg(name));
    return t;
}

QString decimal(Wide n) {
    if (n == 0)
        return QStringLiteral("0");
    const bool negative = n < 0;
    QString digits;
    while (n != 0) {
        const int digit = int(n % 10);
        digits.prepend(QChar(u'0' + (negative ? -digit : digit)));
        n /= 10;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

// Rows read from the source a page at a time, so a million items never sit in memory at once
// (a server hands over a statement's whole answer in one piece).
constexpr int PageRows = 5000;

// How many rows one INSERT carries: many on a server, where each statement is a round trip, and
// one in a file, where a prepared statement run again costs next to nothing. A server takes at
// most 65,535 parameters in a statement.
int rowsPerInsert(const Database& db, int columns) {
    return db.onServer() ? std::max(1, std::min(2000, 60000 / columns)) : 1;
}

QString insertSql(const QString& target, const QStringList& columns, int rows) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(target, columns.join(QStringLiteral(", ")), values.join(QLatin1Char(',')));
}

// Inserts rows a batch at a time through one prepared statement per batch size.
class Inserter {
public:
    Inserter(Database& db, QString target, QStringList columns)
        : db_(db), target_(std::move(target)), columns_(std::move(columns)),
          perInsert_(rowsPerInsert(db, int(columns_.size()))) {
        values_.reserve(size_t(perInsert_) * size_t(columns_.size()));
    }

    void add(QVariant value) { values_.push_back(std::move(value)); }
    void endRow() {
        if (values_.size() == size_t(perInsert_) * size_t(columns_.size()))
            flush();
    }
    void flush() {
        const int rows = int(values_.size() / size_t(columns_.size()));
        if (rows == 0)
            return;
        // Only the last batch of a table is short, so it is the only other statement made.
        std::optional<Statement>& st = rows == perInsert_ ? full_ : rest_;
        if (!st)
            st.emplace(db_.prepare(insertSql(target_, columns_, rows)));
        for (size_t i = 0; i < values_.size(); ++i)
            st->bind(int(i) + 1, values_[i]);
        st->run();
        st->reset();
        values_.clear();
    }

private:
    Database& db_;
    QString target_;
    QStringList columns_;
    int perInsert_;
    std::vector<QVariant> values_;
    std::optional<Statement> full_;
    std::optional<Statement> rest_;
};

std::int64_t lastCounted(const Place& at, const QString& table, const QString& column) {
    if (at.db.onServer())
        return at.db
            .scalar(QStringLiteral("SELECT coalesce(pg_catalog.pg_sequence_last_value(CAST("
                                   "pg_catalog.pg_get_serial_sequence(?1, ?2) AS regclass)), 0)"),
                    at.prefix + table, column)
            .toLongLong();
    return at.db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), table)
        .toLongLong();
}

// The next number a server's counter hands out follows `highest`; a file's counter is only
// ever raised, as it already follows the highest number stored.
void carryCounter(const Place& to, const QString& table, const QString& column,
                  std::int64_t highest) {
    if (to.db.onServer()) {
        to.db.scalar(QStringLiteral("SELECT pg_catalog.setval(CAST(pg_catalog."
                                    "pg_get_serial_sequence(?1, ?2) AS regclass), CAST(?3 AS "
                                    "bigint), CAST(?4 AS integer) = 1)"),
                     to.prefix + table, column, std::max<std::int64_t>(highest, 1),
                     int(highest > 0));
        return;
    }
    if (highest <= 0)
        return;
    if (to.db.scalar(QStringLiteral("SELECT 1 FROM sqlite_sequence WHERE name = ?1"), table)
            .isValid())
        to.db.exec(
            QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2 AND seq < ?1"),
            highest, table);
    else
        to.db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), table,
                   highest);
}

QString described(const TableFigures& f, const Table& t) {
    QStringList parts{QStringLiteral("%1 rows").arg(f.rows)};
    for (int i = 0; i < t.money.size(); ++i)
        parts << QStringLiteral("%1 totalling %2").arg(t.money[i], f.totals.value(i));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QStringList tablesOf(DbKind kind) {
    QStringList names;
    for (const ColumnDef& c : schemaColumns(kind))
        if (!names.contains(QLatin1String(c.table)))
            names << QString::fromLatin1(c.table);
    return names;
}

TableFigures measure(const Place& at, DbKind kind, const QString& table) {
    const Table t = tableOf(kind, table);
    const QString name = at.prefix + t.name;
    TableFigures f{t.name, 0, {}};
    if (at.db.onServer()) {
        QStringList sums{QStringLiteral("count(*)")};
        for (const QString& column : t.money)
            sums << QStringLiteral("CAST(coalesce(sum(%1), 0) AS text)").arg(column);
        Statement st = at.db.query(
            QStringLiteral("SELECT %1 FROM %2").arg(sums.join(QStringLiteral(", ")), name));
        st.next();
        f.rows = st.toInt64(0);
        for (int i = 0; i < t.money.size(); ++i)
            f.totals << st.text(i + 1);
        return f;
    }
    if (t.money.isEmpty()) {
        f.rows = at.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name)).toLongLong();
        return f;
    }
    // A file's own sum stops at the largest 64-bit number.
    std::vector<Wide> totals(size_t(t.money.size()), 0);
    Statement st = at.db.query(
        QStringLiteral("SELECT %1 FROM %2").arg(t.money.join(QStringLiteral(", ")), name));
    while (st.next()) {
        ++f.rows;
        for (size_t i = 0; i < totals.size(); ++i)
            totals[i] += st.toInt64(int(i));
    }
    for (const Wide total : totals)
        f.totals << decimal(total);
    return f;
}

TableFigures copyTable(const Place& from, const Place& to, DbKind kind, const QString& table,
                       const KeepGoing& keepGoing) {
    const Table t = tableOf(kind, table);
    const QString source = from.prefix + t.name;
    const QString target = to.prefix + t.name;
    // A rule's number is its row's number; every other table keeps its row numbers beside.
    const bool rowidApart = t.counter.isEmpty();
    QStringList columns = t.columns;
    if (rowidApart)
        columns << QStringLiteral("rowid");

    Statement page = from.db.prepare(
        QStringLiteral("SELECT %1, rowid FROM %2 WHERE rowid > ?1 ORDER BY rowid LIMIT ?2")
            .arg(t.columns.join(QStringLiteral(", ")), source));
    Inserter insert(to.db, target, columns);
    const int count = int(t.columns.size());
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        if (keepGoing && !keepGoing())
            throw DataError(
                QStringLiteral("The copy was stopped part way through table %1").arg(t.name));
        page.bindAll(last, PageRows);
        int read = 0;
        while (page.next()) {
            ++read;
            for (int i = 0; i < count; ++i) {
                QVariant v = page.value(i);
                // A file may hold an empty text for no date; a server holds no date as NULL.
                if (t.isDate[i] && v.typeId() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
                insert.add(std::move(v));
            }
            last = page.toInt64(count);
            if (rowidApart)
                insert.add(QVariant(qlonglong(last)));
            insert.endRow();
        }
        page.reset();
        if (read < PageRows)
            break;
    }
    insert.flush();

    const std::int64_t highest = std::max<std::int64_t>(last, 0);
    if (!rowidApart)
        carryCounter(to, t.name, t.counter,
                     std::max(highest, lastCounted(from, t.name, t.counter)));
    else if (to.db.onServer())
        carryCounter(to, t.name, QStringLiteral("rowid"), highest);

    const TableFigures here = measure(from, kind, t.name);
    const TableFigures there = measure(to, kind, t.name);
    if (here.rows != there.rows || here.totals != there.totals)
        throw DataError(QStringLiteral("After copying, table %1 differs: %2 in the source, %3 in "
                                       "the copy")
                            .arg(t.name, described(here, t), described(there, t)));
    return there;
}

QList<TableFigures> copyTables(const Place& from, const Place& to, DbKind kind,
                               const KeepGoing& keepGoing) {
    QList<TableFigures> figures;
    for (const QString& table : tablesOf(kind))
        figures << copyTable(from, to, kind, table, keepGoing);
    return figures;
}

} // namespace transfer
