#include "sqlcipherengine.h"

#include "cipherkeys.h"
#include "dataerror.h"
#include "readerrules.h"
#include "untouchedvfs.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <sqlcipher/sqlite3.h>
#include <vector>

DataError::Cause DataError::causeOf(int resultCode, int systemError) {
#ifdef _WIN32
    // ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL
    const bool noSpace = systemError == 39 || systemError == 112;
#else
    const bool noSpace = systemError == ENOSPC;
#endif
    switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
        return Cause::Damaged;
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_NOTADB:
        return Cause::NotADatabase;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return noSpace ? Cause::DiskFull : Cause::Other;
    default:
        return Cause::Other;
    }
}

namespace {
// For a file already open: its key was proven then, so a page that will not decode is damage,
// not a wrong password.
DataError engineError(sqlite3* db, int rc, const QString& text) {
    DataError::Cause cause = DataError::causeOf(db ? sqlite3_extended_errcode(db) : rc,
                                                db ? sqlite3_system_errno(db) : 0);
    if (cause == DataError::Cause::NotADatabase)
        cause = DataError::Cause::Damaged;
    return DataError(text, cause);
}

// For a file being opened, before its key is proven.
DataError::Cause openingCause(sqlite3* db, int rc) {
    return DataError::causeOf(db ? sqlite3_extended_errcode(db) : rc,
                              db ? sqlite3_system_errno(db) : 0);
}

class SqlCipherStatement : public StatementEngine {
public:
    SqlCipherStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

    void bindText(int index, const QString& value) override;
    void bindInt64(int index, std::int64_t value) override {
        check(sqlite3_bind_int64(stmt_.get(), index, value));
    }
    void bindNull(int index) override { check(sqlite3_bind_null(stmt_.get(), index)); }

    bool next() override;
    void reset() override {
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }

    int columnCount() const override { return sqlite3_column_count(stmt_.get()); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_.get(), column));
    }
    bool isNull(int column) const override {
        return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
    }
    QUtf8StringView textView(int column) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
        if (!p)
            return {};
        return QUtf8StringView(p, sqlite3_column_bytes(stmt_.get(), column));
    }
    std::int64_t toInt64(int column) const override {
        return sqlite3_column_int64(stmt_.get(), column);
    }
    QVariant value(int column) const override;

    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_.get()); }
    QString parameterName(int index) const override {
        return QString::fromUtf8(sqlite3_bind_parameter_name(stmt_.get(), index));
    }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    [[noreturn]] void fail(int rc) const {
        const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        throw engineError(db_, rc, QString::fromUtf8(detail));
    }
    void check(int rc) const {
        if (rc != SQLITE_OK)
            fail(rc);
    }

    sqlite3* db_ = nullptr;
    // The bound texts in UTF-8, one buffer per parameter, reused from one run to the next.
    // Declared before the statement so it outlives it.
    std::vector<QByteArray> texts_;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

void SqlCipherStatement::bindText(int index, const QString& value) {
    if (index < 1 || index > sqlite3_bind_parameter_count(stmt_.get()) ||
        sqlite3_stmt_busy(stmt_.get())) {
        // A statement part way through its rows may still read the buffer; the engine refuses
        // the value and names the fault.
        const QByteArray utf8 = value.toUtf8();
        check(sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()),
                                SQLITE_TRANSIENT));
        return;
    }
    // Encoded into the parameter's own buffer, which the engine reads in place rather than
    // copying: a large import binds a few texts per line, and the copies showed.
    if (texts_.size() < size_t(index))
        texts_.resize(size_t(index));
    QByteArray& buffer = texts_[size_t(index - 1)];
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype room = std::max<qsizetype>(1, encoder.requiredSpace(value.size()));
    if (buffer.size() < room)
        buffer.resize(room);
    const char* end = encoder.appendToBuffer(buffer.data(), value);
    check(sqlite3_bind_text(stmt_.get(), index, buffer.constData(), int(end - buffer.constData()),
                            SQLITE_STATIC));
}

bool SqlCipherStatement::next() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // A failed step leaves the statement to be reset before reuse; do it now so the error we
    // report is the real one.
    sqlite3_reset(stmt_.get());
    fail(rc);
}

QVariant SqlCipherStatement::value(int column) const {
    switch (sqlite3_column_type(stmt_.get(), column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(toInt64(column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_.get(), column));
    default: {
        const QUtf8StringView view = textView(column);
        return QVariant(view.isNull() ? QString() : view.toString());
    }
    }
}

// The longest text or blob a query written outside the program may make.
constexpr int ReaderValueLimit = 10 * 1000 * 1000;

// Why the authorizer refused the statement; empty while nothing was.
struct Refusal {
    QString reason;
};

// Lets a statement read our tables and call the functions a report needs, and nothing else.
// The engine asks before it compiles any part of the statement, so a refused one never runs.
int allowReadsOnly(void* refusal, int action, const char* first, const char* second, const char*,
                   const char*) {
    QString& reason = static_cast<Refusal*>(refusal)->reason;
    auto refuse = [&](const QString& why) {
        if (reason.isEmpty())
            reason = why;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        if (readerrules::tableAllowed(first))
            return SQLITE_OK;
        return refuse(QStringLiteral("it reads %1, which is not a table of the database")
                          .arg(QString::fromUtf8(first)));
    case SQLITE_FUNCTION:
        if (readerrules::functionAllowed(second))
            return SQLITE_OK;
        return refuse(QStringLiteral("it calls the function %1, which a report may not use")
                          .arg(QString::fromUtf8(second)));
    default:
        return refuse(QStringLiteral("it may only read the database"));
    }
}

int askProgress(void* keepGoing) {
    return (*static_cast<std::function<bool()>*>(keepGoing))() ? 0 : 1;
}
} // namespace

void SqlCipherEngine::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

QString SqlCipherEngine::cipherVersion() {
    sqlite3* probe = nullptr;
    if (sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(probe);
        return {};
    }
    QString version;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(probe, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        if (const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
            version = QString::fromUtf8(p);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(probe);
    return version;
}

SqlCipherEngine::SqlCipherEngine(std::unique_ptr<sqlite3, Closer> db, const QString& path,
                                 Access access)
    : db_(std::move(db)), path_(path), access_(access) {}

std::unique_ptr<SqlCipherEngine> SqlCipherEngine::open(const QString& path, const QString& password,
                                                       Access access) {
    static const QString version = cipherVersion();
    if (version.isEmpty())
        throw DataError(
            QStringLiteral("The database library has no encryption; refusing to open %1")
                .arg(path));

    if (access != Access::Create) {
        const QFileInfo file(path);
        if (!file.isFile())
            throw DataError(QStringLiteral("The database file %1 does not exist").arg(path),
                            DataError::Cause::Missing);
        // The engine takes an empty file for a new database and would write one into it.
        if (file.size() == 0)
            throw DataError(QStringLiteral("%1 cannot be read: the file is empty").arg(path),
                            DataError::Cause::Empty);
    }

    const bool reading = access == Access::ReadOnly || access == Access::Untouched;
    int flags = reading                    ? SQLITE_OPEN_READONLY
                : access == Access::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                           : SQLITE_OPEN_READWRITE;
    QByteArray name = path.toUtf8();
    const char* vfs = nullptr;
    // The engine makes a log and a shared-memory file beside a file in WAL mode even to read
    // it. With no log there is nothing to read from one, and the file is opened as one that
    // cannot change; a log left behind is read through a layer that makes and changes nothing.
    const bool logLeft = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    if (access == Access::Untouched && logLeft) {
        vfs = untouchedVfsName();
    } else if (access == Access::Untouched) {
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
               QByteArrayLiteral("?immutable=1");
        flags |= SQLITE_OPEN_URI;
    }
    const QByteArray key = cipherkeys::keyFor(path, password);
    // A file made before pages grew to 4 KB is read with the size it has; one being made gets
    // the new size.
    const bool made = QFileInfo(path).size() > 0;
    std::unique_ptr<sqlite3, Closer> db;
    for (const int pageSize : {cipherkeys::PageSize, cipherkeys::OldPageSize}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(name.constData(), &raw, flags, vfs);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            const DataError::Cause cause = openingCause(raw, rc);
            throw DataError(QStringLiteral("Cannot open %1: %2")
                                .arg(path, cause != DataError::Cause::Other
                                               ? DataError::reasonText(cause)
                                               : QString::fromUtf8(raw ? sqlite3_errmsg(raw)
                                                                       : "out of memory")),
                            cause);
        }
        sqlite3_extended_result_codes(raw, 1);
        if (sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK)
            throw DataError(QStringLiteral("Cannot key %1").arg(path));
        auto run = [raw](const char* sql) {
            return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        };
        // Files keep the settings of the 3.x library so both library generations read them.
        if (version.section('.', 0, 0).toInt() >= 4)
            run("PRAGMA cipher_compatibility = 3");
        run(QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)).constData());
        // Before the first read, so the log's index is kept in memory and never beside the file.
        if (access == Access::Untouched && logLeft)
            run("PRAGMA locking_mode = EXCLUSIVE");
        if (run("SELECT count(*) FROM sqlite_master") == SQLITE_OK)
            break;
        DataError::Cause cause = openingCause(raw, SQLITE_ERROR);
        // Anything the engine cannot name here is most often a key that does not fit.
        if (cause == DataError::Cause::Other)
            cause = DataError::Cause::NotADatabase;
        // Pages of the other size do not decrypt either.
        if (made && cause == DataError::Cause::NotADatabase && pageSize != cipherkeys::OldPageSize)
            continue;
        throw DataError(
            QStringLiteral("%1 cannot be read: %2").arg(path, DataError::reasonText(cause)), cause);
    }
    sqlite3_busy_timeout(db.get(), 2000);
    return std::unique_ptr<SqlCipherEngine>(new SqlCipherEngine(std::move(db), path, access));
}

void SqlCipherEngine::settle() {
    auto run = [this](const char* sql) { sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); };
    if (access_ == Access::ReadOnly || access_ == Access::Untouched) {
        // The handle already refuses writes to the file; query_only also refuses them in temporary
        // tables, so whatever a reader runs through it changes nothing at all.
        run("PRAGMA query_only = 1");
    } else {
        run("PRAGMA journal_mode = WAL");
        run("PRAGMA synchronous = NORMAL");
    }
}

void SqlCipherEngine::setProgressCheck(std::function<bool()> keepGoing) {
    if (!keepGoing) {
        sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
        progress_.reset();
        return;
    }
    progress_ = std::make_unique<std::function<bool()>>(std::move(keepGoing));
    sqlite3_progress_handler(db_.get(), 1000, askProgress, progress_.get());
}

std::unique_ptr<StatementEngine> SqlCipherEngine::prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db_.get(), utf8.constData(), int(utf8.size()), &st, nullptr) !=
        SQLITE_OK)
        throw engineError(db_.get(), SQLITE_ERROR, QString::fromUtf8(sqlite3_errmsg(db_.get())));
    return std::make_unique<SqlCipherStatement>(db_.get(), st);
}

std::unique_ptr<StatementEngine> SqlCipherEngine::prepareReader(const QString& sql) {
    // A value of any size (printf('%.*c', ...)) would only take memory a report never needs.
    sqlite3_limit(db_.get(), SQLITE_LIMIT_LENGTH, ReaderValueLimit);
    Refusal refusal;
    sqlite3_set_authorizer(db_.get(), allowReadsOnly, &refusal);
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), utf8.constData(), int(utf8.size()), &raw, &tail);
    auto st = std::make_unique<SqlCipherStatement>(db_.get(), raw);
    QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db_.get()));
    if (error.isEmpty() && !raw)
        error = QStringLiteral("it holds no statement");
    if (error.isEmpty() && tail) {
        sqlite3_stmt* next = nullptr;
        const int left = int(utf8.constData() + utf8.size() - tail);
        const int tailRc = sqlite3_prepare_v2(db_.get(), tail, left, &next, nullptr);
        if (next || tailRc != SQLITE_OK)
            error = QStringLiteral("it holds more than one statement");
        sqlite3_finalize(next);
    }
    sqlite3_set_authorizer(db_.get(), nullptr, nullptr);
    if (!refusal.reason.isEmpty())
        throw DataError(refusal.reason);
    if (!error.isEmpty())
        throw DataError(error);
    return st;
}

void SqlCipherEngine::execScript(const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString detail = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw engineError(db_.get(), SQLITE_ERROR, detail);
    }
}

void SqlCipherEngine::begin() {
    execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqlCipherEngine::commit() {
    execScript(QStringLiteral("COMMIT"));
}

void SqlCipherEngine::rollback() {
    execScript(QStringLiteral("ROLLBACK"));
}

bool SqlCipherEngine::inTransaction() const {
    return !sqlite3_get_autocommit(db_.get());
}

std::int64_t SqlCipherEngine::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int SqlCipherEngine::changes() const {
    return sqlite3_changes(db_.get());
}

QStringList SqlCipherEngine::columnsOf(const QString& table) {
    // A table name from our own layout, never from the user.
    auto st = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList columns;
    while (st->next())
        columns << st->textView(1).toString();
    return columns;
}

void SqlCipherEngine::checkIntact() {
    auto st = prepare(QStringLiteral("PRAGMA quick_check(1)"));
    const QString verdict = st->next() ? st->textView(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        throw DataError(QStringLiteral("%1 cannot be read: %2").arg(path_, verdict),
                        DataError::Cause::Damaged);
}

std::unique_ptr<SqlCipherEngine> SqlCipherEngine::openMemory(const QString& script) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw DataError(QStringLiteral("No database could be made in memory"));
    std::unique_ptr<SqlCipherEngine> engine(
        new SqlCipherEngine(std::move(db), QStringLiteral(":memory:"), Access::Create));
    engine->execScript(script);
    return engine;
}
