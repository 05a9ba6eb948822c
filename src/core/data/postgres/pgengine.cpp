/*
 * Adapts libpq to the engine interfaces so that code written for the file engine reads the same
 * values from a server. PgEngine forwards connection, transaction and counter calls to one shared
 * PgLink. Each PgStatement shares that link and a prepared statement, keeps its bound parameters
 * as text, runs on the first next() and then walks the result's rows. Values are converted by the
 * column's server type: truths read as 1 or 0, integer types and whole numerics as 64-bit
 * integers, floats as doubles, and everything else as UTF-8 text.
 */
#include "pgengine.h"

#include "dataerror.h"
#include "pglink.h"
#include "pgsql.h"
#include "schema.h"
#include "sqlcipher/sqlcipherengine.h"

#include <charconv>
#include <cstdlib>

namespace {

// Type numbers of the server's built-in types that read as something other than text.
constexpr Oid BoolOid = 16;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid OidOid = 26;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid NumericOid = 1700;

// Parses the whole text as an integer, so "42" gives 42. With a fraction or an exponent,
// from_chars stops early and strtod reads it all, cut towards zero: "3.7" gives 3, "-2.9" gives
// -2, "1e3" gives 1000.
std::int64_t wholeNumber(const char* p, int length) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(p, p + length, n);
    if (ec == std::errc() && end == p + length)
        return n;
    // A fraction or an exponent: cut towards zero, as the file engine does.
    return ec == std::errc::result_out_of_range ? 0 : std::int64_t(std::strtod(p, nullptr));
}

class PgStatement : public StatementEngine {
public:
    // One text slot and one bound flag per parameter, all unbound at first, so a parameter never
    // bound is sent as NULL.
    PgStatement(std::shared_ptr<PgLink> link, std::shared_ptr<PgPrepared> prepared, bool reader)
        : link_(std::move(link)), prep_(std::move(prepared)), reader_(reader),
          values_(size_t(prep_->parameterCount)), bound_(size_t(prep_->parameterCount), false) {}

    void bindText(int index, const QString& value) override {
        // The server keeps no text with a NUL in it; rather refuse it than store it cut short.
        if (value.contains(QChar(0)))
            throw DataError(QStringLiteral("A text holding a NUL character cannot be stored on "
                                           "the server"),
                            DataError::Cause::Other, true);
        // Stored as UTF-8 bytes in the parameter's slot until the statement runs.
        slot(index) = value.toUtf8();
    }
    void bindInt64(int index, std::int64_t value) override {
        // Integers travel as decimal text: -15 becomes "-15".
        slot(index) = QByteArray::number(qlonglong(value));
    }
    void bindNull(int index) override {
        // Called only for its checks on state and index. Clearing the flag then makes execute pass
        // a null pointer, which libpq sends as SQL NULL.
        slot(index);
        bound_[size_t(index - 1)] = false;
    }

    bool next() override {
        // Any state but Running runs the statement with the current bindings. After the last row
        // (Done), another next() runs it again: with three rows, next() gives true three times,
        // then false, then true on a fresh result.
        if (state_ != State::Running) {
            execute();
            state_ = State::Running;
            row_ = -1;
        }
        if (++row_ < rows_)
            return true;
        state_ = State::Done;
        return false;
    }
    // Clears the bindings as well as the result: the slots keep their bytes, but the unbound flags
    // send NULL until each is bound again.
    void reset() override {
        result_.reset();
        rows_ = 0;
        row_ = -1;
        state_ = State::Ready;
        std::fill(bound_.begin(), bound_.end(), false);
    }

    int columnCount() const override {
        // Before the first run there is no result, so the link describes the prepared statement
        // instead.
        return result_ ? PQnfields(result_.get()) : int(link_->describe(*prep_).size());
    }
    QString columnName(int column) const override {
        if (result_)
            return QString::fromUtf8(PQfname(result_.get(), column));
        return link_->describe(*prep_).value(column);
    }
    bool isNull(int column) const override {
        // Any cell outside the current row or the result's columns reads as null, so reading
        // before next() or after the end gives null, 0 or empty without touching the result.
        return !onRow(column) || PQgetisnull(result_.get(), row_, column);
    }
    QUtf8StringView textView(int column) const override {
        if (isNull(column))
            return {};
        const char* p = PQgetvalue(result_.get(), row_, column);
        // A truth reads as the file engine's 1 or 0.
        if (PQftype(result_.get(), column) == BoolOid)
            return QUtf8StringView(*p == 't' ? "1" : "0", 1);
        return QUtf8StringView(p, PQgetlength(result_.get(), row_, column));
    }
    std::int64_t toInt64(int column) const override {
        if (isNull(column))
            return 0;
        const char* p = PQgetvalue(result_.get(), row_, column);
        if (PQftype(result_.get(), column) == BoolOid)
            return *p == 't' ? 1 : 0;
        return wholeNumber(p, PQgetlength(result_.get(), row_, column));
    }
    QVariant value(int column) const override;

    int parameterCount() const override { return prep_->parameterCount; }
    QString parameterName(int index) const override {
        return prep_->parameterNames.value(index - 1);
    }

private:
    enum class State { Ready, Running, Done };

    QByteArray& slot(int index) {
        // Binding is refused only while rows are being read; in Ready or Done it is allowed, and
        // the next next() runs with it.
        if (state_ == State::Running)
            throw DataError(QStringLiteral("A value cannot be bound while the statement's rows "
                                           "are read"),
                            DataError::Cause::Other, true);
        // Indexes are 1-based, matching the ?1, ?2 placeholders in the SQL.
        if (index < 1 || index > prep_->parameterCount)
            throw DataError(QStringLiteral("The statement has no parameter %1").arg(index),
                            DataError::Cause::Other, true);
        bound_[size_t(index - 1)] = true;
        return values_[size_t(index - 1)];
    }
    bool onRow(int column) const {
        return result_ && row_ >= 0 && row_ < rows_ && column >= 0 &&
               column < PQnfields(result_.get());
    }
    void execute() {
        // The pointers come from values_, which does not change during the run, so they stay valid
        // for it.
        std::vector<const char*> values(values_.size());
        for (size_t i = 0; i < values_.size(); ++i)
            values[i] = bound_[i] ? values_[i].constData() : nullptr;
        // reader_ is true only for statements made by prepareReader, and the link runs those as
        // reads.
        result_ = link_->run(*prep_, values, reader_);
        rows_ = PQntuples(result_.get());
    }

    std::shared_ptr<PgLink> link_;
    std::shared_ptr<PgPrepared> prep_;
    bool reader_;
    std::vector<QByteArray> values_;
    std::vector<bool> bound_;
    PgResult result_;
    int rows_ = 0;
    int row_ = -1;
    State state_ = State::Ready;
};

QVariant PgStatement::value(int column) const {
    if (isNull(column))
        return {};
    const char* p = PQgetvalue(result_.get(), row_, column);
    const int length = PQgetlength(result_.get(), row_, column);
    switch (PQftype(result_.get(), column)) {
    case BoolOid:
        return QVariant(qlonglong(*p == 't' ? 1 : 0));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return QVariant(qlonglong(wholeNumber(p, length)));
    case Float4Oid:
    case Float8Oid:
        return QVariant(std::strtod(p, nullptr));
    case NumericOid: {
        // A sum of whole numbers is a whole number, as in a file; anything else a fraction.
        std::int64_t n = 0;
        // Numeric "12" becomes the integer 12, and "12.50" becomes the double 12.5.
        const auto [end, ec] = std::from_chars(p, p + length, n);
        if (ec == std::errc() && end == p + length)
            return QVariant(qlonglong(n));
        return QVariant(std::strtod(p, nullptr));
    }
    default:
        return QVariant(QString::fromUtf8(p, length));
    }
}

} // namespace

PgEngine::PgEngine(std::shared_ptr<PgLink> link) : link_(std::move(link)) {}
PgEngine::~PgEngine() = default;

std::unique_ptr<PgEngine> PgEngine::open(const QString& connection, const QString& schema,
                                         bool readOnly) {
    // The link connects before the engine is made, so a failed connection raises without leaving
    // an engine behind.
    auto link = std::make_shared<PgLink>(connection, schema, readOnly);
    link->connect();
    return std::unique_ptr<PgEngine>(new PgEngine(std::move(link)));
}

QString PgEngine::place() const {
    return link_->place();
}

std::unique_ptr<StatementEngine> PgEngine::prepare(const QString& sql) {
    return std::make_unique<PgStatement>(link_, link_->prepared(sql), false);
}

std::unique_ptr<StatementEngine> PgEngine::prepareReader(const QString& sql) {
    // The file engine's own check decides what a report may run, so a template is refused alike
    // on both; the server then runs it in a read-only transaction.
    if (!link_->shadow) {
        // The shadow is an in-memory file engine built once per link from one layout, chosen by
        // the schema name: a schema beginning with "vendor_" takes the vendor layout, any other
        // the system layout.
        const DbKind kind =
            link_->schema.startsWith(QLatin1String("vendor_")) ? DbKind::Vendor : DbKind::System;
        link_->shadow = SqlCipherEngine::openMemory(schemaSql(kind));
    }
    // Only the check matters here: the shadow's statement is thrown away, and the server prepares
    // its own.
    link_->shadow->prepareReader(sql);
    return std::make_unique<PgStatement>(link_, link_->prepared(sql), true);
}

void PgEngine::execScript(const QString& sql) {
    // The script text is passed through toPgSql before the link runs it.
    link_->script(toPgSql(sql).text);
}

void PgEngine::begin() {
    link_->begin();
}

void PgEngine::commit() {
    link_->commit();
}

void PgEngine::rollback() {
    link_->rollback();
}

bool PgEngine::inTransaction() const {
    return link_->inTransaction();
}

std::int64_t PgEngine::lastInsertRowId() const {
    return link_->lastInsertRowId();
}

int PgEngine::changes() const {
    return link_->changes;
}

void PgEngine::setProgressCheck(std::function<bool()> keepGoing) {
    link_->keepGoing = std::move(keepGoing);
}

QStringList PgEngine::columnsOf(const QString& table) {
    // The row numbers the server keeps in a column of their own are the file engine's hidden
    // row ids, not a column of the layout.
    auto st = prepare(
        QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ?1 "
                       "AND table_name = ?2 AND column_name <> 'rowid' ORDER BY ordinal_position"));
    st->bindText(1, link_->schema);
    // PostgreSQL folds unquoted names to lower case, so the table is looked up in lower case.
    st->bindText(2, table.toLower());
    QStringList columns;
    while (st->next())
        columns << st->textView(0).toString();
    return columns;
}
