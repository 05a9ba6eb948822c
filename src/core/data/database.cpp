/*
 * Error wording, statements, connections and transactions over a pluggable engine. A Database owns
 * one DatabaseEngine, which an open call replaces after closing the last; prepare hands back a
 * Statement that owns its StatementEngine, and each Statement call forwards to it. Binding turns
 * Qt values into the engine's text, integer or null, and the readers turn them back. A Transaction
 * begins when it is built and rolls back when it is destroyed unless commit succeeded first.
 */
#include "database.h"

#include "dates.h"
#include "engine.h"
#include "sqlcipher/sqlcipherengine.h"

// Other yields empty text, and reason() then shows the error's own text instead.
QString DataError::reasonText(Cause cause, bool onServer) {
    switch (cause) {
    case Cause::Missing:
        return onServer ? QStringLiteral("the server holds no such database")
                        : QStringLiteral("the file is missing");
    case Cause::Empty:
        return QStringLiteral("the file is empty");
    case Cause::Damaged:
        return onServer ? QStringLiteral("the database on the server is damaged")
                        : QStringLiteral("the file is damaged");
    case Cause::DiskFull:
        return onServer ? QStringLiteral("the server's disk is full")
                        : QStringLiteral("the disk is full");
    case Cause::NotADatabase:
        return QStringLiteral("the password is wrong or it is not a database");
    case Cause::Unreachable:
        return QStringLiteral("the server cannot be reached");
    case Cause::PasswordRefused:
        return QStringLiteral("the server refused the user name or password");
    case Cause::ConnectionLost:
        return QStringLiteral("the connection to the server was lost");
    case Cause::MissingTable:
        return QStringLiteral("a table is missing on the server");
    case Cause::Other:
        break;
    }
    return {};
}

QString DataError::reason() const {
    return cause_ == Cause::Other ? text_ : reasonText(cause_, onServer_);
}

Statement::Statement() = default;
Statement::Statement(std::unique_ptr<StatementEngine> engine) : e_(std::move(engine)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

// Each bind returns the statement so calls chain, as bind(1, a).bind(2, b).
Statement& Statement::bind(int index, const QString& value) {
    e_->bindText(index, value);
    return *this;
}

Statement& Statement::bind(int index, int value) {
    e_->bindInt64(index, value);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    e_->bindInt64(index, value);
    return *this;
}

// An invalid date is stored as NULL and a valid one as ISO text, the form date() reads back
// through dates::fromIso.
Statement& Statement::bind(int index, const QDate& value) {
    if (!value.isValid())
        return bind(index, nullptr);
    return bind(index, dates::toIso(value));
}

Statement& Statement::bind(int index, std::nullptr_t) {
    e_->bindNull(index);
    return *this;
}

// Bool goes in as 0 or 1, and UInt goes in as 64-bit because it may not fit an int. Every type not
// listed, doubles among them, is stored as its string form.
Statement& Statement::bind(int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return bind(index, nullptr);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Bool:
        return bind(index, value.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
        return bind(index, std::int64_t(value.toLongLong()));
    case QMetaType::QDate:
        return bind(index, value.toDate());
    default:
        return bind(index, value.toString());
    }
}

bool Statement::next() {
    return e_->next();
}

// Steps through every row and drops it, for statements run only for their effect.
void Statement::run() {
    while (next()) {
    }
}

void Statement::reset() {
    e_->reset();
}

int Statement::columnCount() const {
    return e_->columnCount();
}

QString Statement::columnName(int column) const {
    return e_->columnName(column);
}

bool Statement::isNull(int column) const {
    return e_->isNull(column);
}

// A null view gives a null QString rather than an empty one, so callers can tell the two apart
// with isNull.
QString Statement::text(int column) const {
    const QUtf8StringView view = e_->textView(column);
    return view.isNull() ? QString() : view.toString();
}

QUtf8StringView Statement::textView(int column) const {
    return e_->textView(column);
}

// The 64-bit value is narrowed to int, so values outside int's range do not survive.
int Statement::toInt(int column) const {
    return int(e_->toInt64(column));
}

std::int64_t Statement::toInt64(int column) const {
    return e_->toInt64(column);
}

// Stored money is a whole number of units, so 12345 read here becomes Money::fromUnits(12345).
Money Statement::money(int column) const {
    return Money::fromUnits(toInt64(column));
}

QDate Statement::date(int column) const {
    return dates::fromIso(text(column));
}

QVariant Statement::value(int column) const {
    return e_->value(column);
}

// Linear scan with a case-insensitive match, so "Code" finds a column named code. A name no column
// has throws rather than returning -1.
int Statement::indexOf(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DataError(QStringLiteral("No column named %1").arg(name));
}

int Statement::parameterCount() const {
    return e_->parameterCount();
}

QString Statement::parameterName(int index) const {
    return e_->parameterName(index);
}

Database::Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

QString Database::cipherVersion() {
    return SqlCipherEngine::cipherVersion();
}

// The check runs before settle. If the check throws, the database is closed and the error passed
// on, so the caller is never left holding a database that failed its check.
void Database::adopt(std::unique_ptr<DatabaseEngine> engine, const Check& check) {
    engine_ = std::move(engine);
    path_ = engine_->place();
    // The caller's check sees the database before anything below may write to it.
    if (check) {
        try {
            check(*this);
        } catch (...) {
            close();
            throw;
        }
    }
    engine_->settle();
}

// Closing first means a failed open leaves the database closed, never still on the previous file.
void Database::open(const QString& path, const QString& password, Mode mode, const Check& check) {
    close();
    adopt(SqlCipherEngine::open(path, password,
                                mode == Mode::Create ? SqlCipherEngine::Access::Create
                                                     : SqlCipherEngine::Access::ReadWrite),
          check);
}

void Database::openReadOnly(const QString& path, const QString& password, const Check& check) {
    close();
    adopt(SqlCipherEngine::open(path, password, SqlCipherEngine::Access::ReadOnly), check);
}

void Database::openUntouched(const QString& path, const QString& password, const Check& check) {
    close();
    adopt(SqlCipherEngine::open(path, password, SqlCipherEngine::Access::Untouched), check);
}

bool Database::onServer() const {
    return engine_ && engine_->onServer();
}

void Database::close() {
    engine_.reset();
    path_.clear();
}

// Every forwarding method goes through here, so a closed database throws DataError instead of
// dereferencing null. onServer and inTransaction test engine_ themselves and answer false when
// closed.
DatabaseEngine& Database::engine() const {
    if (!engine_)
        throw DataError(QStringLiteral("The database is not open"));
    return *engine_;
}

Statement Database::prepare(const QString& sql) {
    return Statement(engine().prepare(sql));
}

Statement Database::prepareReader(const QString& sql) {
    return Statement(engine().prepareReader(sql));
}

void Database::execScript(const QString& sql) {
    engine().execScript(sql);
}

void Database::setProgressCheck(std::function<bool()> keepGoing) {
    engine().setProgressCheck(std::move(keepGoing));
}

std::int64_t Database::lastInsertRowId() const {
    return engine().lastInsertRowId();
}

int Database::changes() const {
    return engine().changes();
}

bool Database::inTransaction() const {
    return engine_ && engine_->inTransaction();
}

void Database::begin() {
    engine().begin();
}

void Database::commit() {
    engine().commit();
}

void Database::rollback() {
    engine().rollback();
}

// Null both when closed and when the engine is not a SqlCipherEngine.
sqlite3* Database::handle() const {
    const auto* file = dynamic_cast<const SqlCipherEngine*>(engine_.get());
    return file ? file->handle() : nullptr;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

// Rolls back only when commit never completed and the database is still open inside a transaction.
// A rollback failure is swallowed, since a destructor must not throw.
Transaction::~Transaction() {
    if (!done_ && db_.isOpen() && db_.inTransaction()) {
        try {
            db_.rollback();
        } catch (const DataError&) {
            // Nothing more can be done from a destructor; the engine rolls back on close.
        }
    }
}

// done_ is set only after commit returns, so a commit that throws leaves the destructor to attempt
// the rollback.
void Transaction::commit() {
    db_.commit();
    done_ = true;
}
