#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <vector>

class DataError;
class SqlCipherEngine;

struct PgResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

// One statement as the server knows it: prepared once per connection under a name of its own.
struct PgPrepared {
    QByteArray sql;
    int parameterCount = 0;
    QStringList parameterNames;
    QByteArray name;     // on the server; empty until prepared there
    int generation = -1; // of the connection it was prepared on
    QStringList columns;
    int describedIn = -1;
};

// A connection to the server and what it knows: the schema it works in, the statements it has
// prepared, whether a transaction is open. Shared by the engine and its statements, so a
// statement outliving its Database fails cleanly instead of touching a closed connection.
struct PgLink {
    PgLink(const QString& connection, const QString& schema, bool readOnly);
    ~PgLink();
    PgLink(const PgLink&) = delete;
    PgLink& operator=(const PgLink&) = delete;

    // Connects, or raises a DataError naming the server and the cause.
    void connect();
    // The server and schema, for messages.
    QString place() const;
    QString server() const;

    std::shared_ptr<PgPrepared> prepared(const QString& sql);
    const QStringList& describe(PgPrepared& p);
    // Runs a prepared statement with its values (null for NULL); a reader's runs in a read-only
    // transaction of its own when none is open.
    PgResult run(PgPrepared& p, const std::vector<const char*>& values, bool reader);
    // Statements without parameters, one after another.
    void script(const QByteArray& sql);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;
    std::int64_t lastInsertRowId();

    QByteArray connection;
    QString schema;
    bool readOnly;
    PGconn* conn = nullptr;
    int changes = 0;
    // Statements of a report are first proven on an empty file-engine database of the layout.
    std::unique_ptr<SqlCipherEngine> shadow;
    // Asked while a statement runs; false cancels it on the server.
    std::function<bool()> keepGoing;

private:
    // Before any action: a connection lost between actions is made again, unless a transaction
    // was open on it, whose loss the caller must hear of first.
    void ensure();
    void setUp();
    void prepareOnServer(PgPrepared& p);
    PgResult simple(const char* sql);
    // Waits for the answer to what was sent, asking keepGoing meanwhile.
    PgResult awaitResult();
    [[noreturn]] void fail(const PGresult* result);
    DataError connectionError(const QString& what) const;

    int generation_ = 0;
    int nextName_ = 0;
    bool inBlock_ = false;
    bool blockBroken_ = false;
    bool insertedSinceConnect_ = false;
    QHash<QString, std::shared_ptr<PgPrepared>> cache_;
};
