/*
 * Keeps one libpq connection to a PostgreSQL server for the data engine and turns every failure
 * into a DataError with a cause. connect opens the session and setUp fixes its settings. ensure
 * runs before each action: it reopens a lost session and bumps generation_, so statements prepared
 * on the old session are prepared again when next used. prepared translates engine SQL through
 * toPgSql and caches it by the original text. run executes it, wraps a reader in its own read-only
 * transaction when none is open, and records the changed-row count. begin, commit and rollback
 * track an explicit block in inBlock_ and blockBroken_, so a connection lost inside a block is
 * reported rather than quietly replaced.
 */
#include "pglink.h"

#include "dataerror.h"
#include "pgsql.h"
#include "sqlcipher/sqlcipherengine.h"

#include <cerrno>
#include <charconv>
#include <poll.h>

namespace {
// The server's remarks ("skipping, index already exists") are not for the user.
void ignoreNotice(void*, const char*) {}

// Any other status counts as failure and goes to fail; PGRES_EMPTY_QUERY passes, so a blank script
// or one of comments only is not an error.
bool ok(const PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// Maps the result's SQLSTATE to the cause callers act on. Any code of class 08 counts as a lost
// connection. An empty state, from a missing result or a result without a code, falls through to
// Other.
DataError::Cause causeOf(const QByteArray& state) {
    using Cause = DataError::Cause;
    if (state == "53100")
        return Cause::DiskFull;
    if (state == "XX001" || state == "XX002")
        return Cause::Damaged;
    if (state == "42P01" || state == "3F000")
        return Cause::MissingTable;
    if (state == "28P01" || state == "28000")
        return Cause::PasswordRefused;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return Cause::ConnectionLost;
    return Cause::Other;
}
} // namespace

// The connection text is kept as UTF-8 bytes because connect hands it to libpq as the dbname
// entry.
PgLink::PgLink(const QString& connection, const QString& schema, bool readOnly)
    : connection(connection.toUtf8()), schema(schema), readOnly(readOnly) {}

// connect and its failure paths reset conn to null after PQfinish, so a handle is never finished
// twice.
PgLink::~PgLink() {
    if (conn)
        PQfinish(conn);
}

// Builds the name used in messages. An empty host reads as the local server, and the port and
// database are added only when libpq reports them. Example: host db1, port 5432, database stock
// gives "db1 port 5432 database stock".
QString PgLink::server() const {
    if (!conn)
        return QStringLiteral("(not connected)");
    const QString host = QString::fromUtf8(PQhost(conn));
    const QString port = QString::fromUtf8(PQport(conn));
    const QString db = QString::fromUtf8(PQdb(conn));
    QString out = host.isEmpty() ? QStringLiteral("the local server") : host;
    if (!port.isEmpty())
        out += QStringLiteral(" port %1").arg(port);
    if (!db.isEmpty())
        out += QStringLiteral(" database %1").arg(db);
    return out;
}

QString PgLink::place() const {
    return QStringLiteral("schema %1 on %2").arg(schema, server());
}

// Must be called while conn still holds the failed handle, because both the message and the
// password checks read it. A handle that needed or used a password is taken as a refused password.
// A message containing FATAL means the server answered and refused, which gives Other. Anything
// else means the server was not reached.
DataError PgLink::connectionError(const QString& what) const {
    using Cause = DataError::Cause;
    // The message is folded onto one line and its FATAL prefix dropped, so the detail reads as
    // plain text after the server name.
    const QString detail = QString::fromUtf8(PQerrorMessage(conn))
                               .simplified()
                               .replace(QStringLiteral("FATAL: "), QString());
    Cause cause = Cause::Unreachable;
    if (PQconnectionNeedsPassword(conn) || PQconnectionUsedPassword(conn))
        cause = Cause::PasswordRefused;
    else if (QString::fromUtf8(PQerrorMessage(conn)).contains(QLatin1String("FATAL")))
        // The server answered and refused: its own words say why.
        cause = Cause::Other;
    return DataError(QStringLiteral("%1 %2: %3").arg(what, server(), detail), cause, true);
}

// Must run before any other action, since ensure refuses to work while conn is null.
void PgLink::connect() {
    // The caller's text may name its own time limit and application; ours only fill gaps,
    // except the encoding, which must be ours.
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname",
                          "client_encoding", nullptr};
    const char* values[] = {"10", "quorvex", connection.constData(), "UTF8", nullptr};
    // The last argument 1 lets the dbname entry expand as a full connection string whose settings
    // override the keys before it; client_encoding comes after it and so overrides the caller's.
    conn = PQconnectdbParams(keys, values, 1);
    // A null handle carries no message, so a fixed text is thrown instead.
    if (!conn)
        throw DataError(QStringLiteral("No connection to the server could be made"),
                        DataError::Cause::Other, true);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The error is built before PQfinish because it reads the handle's message and password
        // state.
        const DataError error = connectionError(QStringLiteral("Cannot connect to"));
        PQfinish(conn);
        conn = nullptr;
        throw error;
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    // A failed setUp leaves no half-set-up session behind: the handle is closed and the same error
    // is rethrown.
    try {
        setUp();
    } catch (...) {
        PQfinish(conn);
        conn = nullptr;
        throw;
    }
}

// Runs on every new session, from connect and after a reset in ensure, because set_config with
// false lasts only for the session. The values travel as parameters, not inside the SQL text.
// synchronous_commit is turned on only where it was off; any other setting is kept.
void PgLink::setUp() {
    // Dates read as ISO text, like the file engine's; the schema's tables are found unqualified,
    // and the functions that make report queries run alike (server::functionsSql) beside them.
    // A commit waits for the server's disk even where the server's own default would not: a
    // line shown as saved must outlive a power cut there.
    QByteArray path = "\"$user\", public";
    // The schema goes first, in double quotes so its case is kept, and the function schema follows
    // unless the two are the same. With no schema, the server's usual user-then-public order
    // stays.
    if (!schema.isEmpty())
        path = '"' + schema.toUtf8() + (schema == QLatin1String("quorvex") ? "\"" : "\", quorvex");
    // readOnly sets the session default, so every transaction on this link refuses writes; run
    // relies on this when it skips its own read-only wrapper.
    const char* values[] = {path.constData(), readOnly ? "on" : "off"};
    PgResult r(PQexecParams(conn,
                            "SELECT pg_catalog.set_config('search_path', $1, false), "
                            "pg_catalog.set_config('datestyle', 'ISO, YMD', false), "
                            "pg_catalog.set_config('default_transaction_read_only', $2, false), "
                            "pg_catalog.set_config('synchronous_commit', CASE "
                            "pg_catalog.current_setting('synchronous_commit') WHEN 'off' THEN 'on' "
                            "ELSE pg_catalog.current_setting('synchronous_commit') END, false)",
                            2, nullptr, values, nullptr, nullptr, 0));
    if (!ok(r.get()))
        fail(r.get());
}

// PQreset reconnects with the original parameters. If that fails, a connection error is thrown and
// the handle is kept, so the next call tries again.
void PgLink::ensure() {
    if (!conn)
        throw DataError(QStringLiteral("The database is not open"));
    if (PQstatus(conn) == CONNECTION_OK)
        return;
    // Reconnecting here would quietly drop the block's earlier statements, so the block is marked
    // broken for commit to report.
    if (inBlock_) {
        blockBroken_ = true;
        throw DataError(QStringLiteral("The connection to %1 was lost").arg(server()),
                        DataError::Cause::ConnectionLost, true);
    }
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK)
        throw connectionError(QStringLiteral("Cannot connect again to"));
    // A new session: nothing prepared on the old one exists here.
    ++generation_;
    // Cached PgPrepared objects held elsewhere keep their old generation, so run and describe
    // prepare them again when next used.
    cache_.clear();
    // lastval fails on a session that has produced no sequence value, so lastInsertRowId must not
    // ask until an insert runs here.
    insertedSinceConnect_ = false;
    setUp();
}

// Never returns. It takes the SQLSTATE and main message from the result when there is one, and
// otherwise the connection's last message, as after a failed send. A connection found down forces
// ConnectionLost whatever the code said, and inside a block it also marks the block broken.
void PgLink::fail(const PGresult* result) {
    const QByteArray state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString text =
        primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).simplified();
    DataError::Cause cause = causeOf(state);
    if (PQstatus(conn) != CONNECTION_OK) {
        cause = DataError::Cause::ConnectionLost;
        text = QStringLiteral("The connection to %1 was lost: %2").arg(server(), text);
        if (inBlock_)
            blockBroken_ = true;
    }
    throw DataError(text, cause, true);
}

// PQexec accepts several statements separated by semicolons and stops at the first that fails; any
// failure throws through fail.
PgResult PgLink::simple(const char* sql) {
    PgResult r(PQexec(conn, sql));
    if (!ok(r.get()))
        fail(r.get());
    return r;
}

void PgLink::prepareOnServer(PgPrepared& p) {
    // Names run q1, q2 and so on over the link's life and are never reused, so a name from an old
    // session cannot clash after a reset.
    const QByteArray name = "q" + QByteArray::number(++nextName_);
    PgResult r(PQprepare(conn, name.constData(), p.sql.constData(), p.parameterCount, nullptr));
    if (!ok(r.get()))
        fail(r.get());
    // Set only after success, so a statement whose prepare failed is tried again next time.
    p.name = name;
    p.generation = generation_;
}

// The cache key is the engine-dialect text before translation, so identical text from any caller
// shares one server statement. A failed prepare throws before the insert, so nothing failed is
// cached.
std::shared_ptr<PgPrepared> PgLink::prepared(const QString& sql) {
    ensure();
    if (auto found = cache_.constFind(sql); found != cache_.cend())
        return *found;
    auto p = std::make_shared<PgPrepared>();
    PgSql translated = toPgSql(sql);
    p->sql = std::move(translated.text);
    p->parameterCount = translated.parameterCount;
    p->parameterNames = std::move(translated.parameterNames);
    prepareOnServer(*p);
    cache_.insert(sql, p);
    return p;
}

const QStringList& PgLink::describe(PgPrepared& p) {
    // The cached names serve only when both the description and the preparation belong to the
    // current session; otherwise ensure may reconnect, the statement is prepared again if stale,
    // and the names are read from the server.
    if (p.describedIn == generation_ && p.generation == generation_)
        return p.columns;
    ensure();
    if (p.generation != generation_)
        prepareOnServer(p);
    PgResult r(PQdescribePrepared(conn, p.name.constData()));
    if (!ok(r.get()))
        fail(r.get());
    p.columns.clear();
    for (int i = 0; i < PQnfields(r.get()); ++i)
        p.columns << QString::fromUtf8(PQfname(r.get(), i));
    p.describedIn = generation_;
    return p.columns;
}

PgResult PgLink::run(PgPrepared& p, const std::vector<const char*>& values, bool reader) {
    ensure();
    if (p.generation != generation_)
        prepareOnServer(p);
    // A writable link wraps a lone reader in BEGIN READ ONLY so that it cannot change data. A
    // read-only link needs no wrapper, and inside an open transaction the reader simply joins it.
    const bool own = reader && !readOnly && !inTransaction();
    if (own)
        simple("BEGIN READ ONLY");
    PgResult r;
    // With a keepGoing callback the statement is sent without waiting, so awaitResult can cancel
    // it; otherwise PQexecPrepared blocks until the answer arrives.
    if (keepGoing) {
        if (!PQsendQueryPrepared(conn, p.name.constData(), int(values.size()), values.data(),
                                 nullptr, nullptr, 0))
            fail(nullptr);
        r = awaitResult();
    } else {
        r.reset(PQexecPrepared(conn, p.name.constData(), int(values.size()), values.data(), nullptr,
                               nullptr, 0));
    }
    if (!ok(r.get())) {
        // The reader's own transaction is rolled back before fail throws, so the session is not
        // left in an aborted transaction; the rollback's result is discarded.
        if (own && PQstatus(conn) == CONNECTION_OK)
            PgResult(PQexec(conn, "ROLLBACK"));
        fail(r.get());
    }
    if (own)
        simple("COMMIT");
    // changes moves only for INSERT, UPDATE and DELETE, and other commands leave the previous
    // count. Example: the command tag "INSERT 0 3" gives PQcmdTuples "3", so changes becomes 3.
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) {
        const QByteArray command(PQcmdStatus(r.get()));
        const bool insert = command.startsWith("INSERT");
        if (insert || command.startsWith("UPDATE") || command.startsWith("DELETE")) {
            changes = QByteArray(PQcmdTuples(r.get())).toInt();
            insertedSinceConnect_ = insertedSinceConnect_ || insert;
        }
    }
    return r;
}

// Polls the socket in 50 ms slices, so keepGoing is asked about twenty times a second while the
// server works. When it returns false, one cancel request is sent and the loop keeps reading until
// the server's answer arrives. A poll error other than EINTR, or a failed read, ends the wait
// early.
PgResult PgLink::awaitResult() {
    bool cancelled = false;
    while (PQisBusy(conn)) {
        pollfd watch{PQsocket(conn), POLLIN, 0};
        if (::poll(&watch, 1, 50) < 0 && errno != EINTR)
            break;
        if (!PQconsumeInput(conn))
            break;
        if (!cancelled && PQisBusy(conn) && !keepGoing()) {
            // The server stops the statement and answers with an error, read below.
            if (PGcancel* cancel = PQgetCancel(conn)) {
                char reason[256];
                // The cancel's own failure text lands in reason and is not used; the wait goes on
                // either way.
                PQcancel(cancel, reason, int(sizeof reason));
                PQfreeCancel(cancel);
            }
            cancelled = true;
        }
    }
    // Only the first result is returned. The rest are drained because libpq takes no new command
    // until PQgetResult returns null.
    PgResult r(PQgetResult(conn));
    // The connection answers once more, with nothing, when the command is over.
    for (PgResult more(PQgetResult(conn)); more; more.reset(PQgetResult(conn))) {
    }
    return r;
}

// The whole text goes to the server in one PQexec; outside an explicit transaction the server runs
// its statements as one implicit transaction.
void PgLink::script(const QByteArray& sql) {
    ensure();
    simple(sql.constData());
}

void PgLink::begin() {
    ensure();
    simple("BEGIN");
    // Set only after BEGIN succeeds, so a failed BEGIN leaves no block open.
    inBlock_ = true;
}

void PgLink::commit() {
    // A block broken by a lost connection is reported once, and its flags are cleared so the link
    // can be used again.
    if (blockBroken_) {
        inBlock_ = blockBroken_ = false;
        throw DataError(QStringLiteral("The connection to %1 was lost before the changes were "
                                       "kept")
                            .arg(server()),
                        DataError::Cause::ConnectionLost, true);
    }
    ensure();
    // Cleared before COMMIT is sent, so a failed COMMIT still ends the block on this side.
    inBlock_ = false;
    if (PQtransactionStatus(conn) == PQTRANS_INERROR) {
        // The server keeps nothing of a transaction in which a statement failed; saying it was
        // kept would be a lie.
        simple("ROLLBACK");
        throw DataError(QStringLiteral("The changes were undone: a statement among them failed"),
                        DataError::Cause::Other, true);
    }
    simple("COMMIT");
}

// Clears the block flags first, then sends ROLLBACK only to a live connection whose block did not
// break.
void PgLink::rollback() {
    const bool broken = blockBroken_;
    inBlock_ = blockBroken_ = false;
    // A transaction whose connection went was undone by the server when it went.
    if (!conn || broken || PQstatus(conn) != CONNECTION_OK)
        return;
    simple("ROLLBACK");
}

bool PgLink::inTransaction() const {
    // inBlock_ answers first, so a block still counts as open after its connection drops.
    // Otherwise the server's status decides, and a command still running (ACTIVE) counts too.
    if (inBlock_)
        return true;
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::int64_t PgLink::lastInsertRowId() {
    // Asking before any row was added would be an error, and one that spoils an open
    // transaction.
    if (!insertedSinceConnect_)
        return 0;
    ensure();
    // lastval gives the last value any sequence produced in this session, identity columns
    // included.
    PgResult r = simple("SELECT pg_catalog.lastval()");
    if (PQntuples(r.get()) < 1)
        return 0;
    std::int64_t id = 0;
    const char* p = PQgetvalue(r.get(), 0, 0);
    // A value that is not a number leaves id at 0.
    std::from_chars(p, p + PQgetlength(r.get(), 0, 0), id);
    return id;
}
