#pragma once

#include "dataerror.h"
#include "money.h"

#include <QDate>
#include <QString>
#include <QUtf8StringView>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

struct sqlite3;
class Database;
class DatabaseEngine;
class StatementEngine;

// One prepared statement. Values are always bound, never pasted into the SQL text, so quotes in
// user data are ordinary characters.
class Statement {
public:
    Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    // Parameters are numbered from 1, as in the SQL text.
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value) { return bind(index, QString::fromUtf8(value)); }
    Statement& bind(int index, int value);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, Money value) { return bind(index, value.units()); }
    Statement& bind(int index, const QDate& value); // invalid date binds NULL
    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, const QVariant& value);

    template <typename... Args> Statement& bindAll(const Args&... args) {
        int index = 1;
        (bind(index++, args), ...);
        return *this;
    }

    // Runs the statement one step; true while a row is available.
    bool next();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as the empty text
    // The same without a copy, valid until the statement steps or resets.
    QUtf8StringView textView(int column) const;
    int toInt(int column) const; // NULL reads as 0
    std::int64_t toInt64(int column) const;
    Money money(int column) const;
    QDate date(int column) const;     // from ISO text; invalid when NULL or empty
    QVariant value(int column) const; // NULL gives an invalid QVariant

    // Column by name, for readers that mirror the record-set style "field value by name".
    int indexOf(const QString& name) const;

    // The statement's parameters, numbered from 1; a named one keeps its prefix (":ordnum"),
    // an anonymous "?" gives the empty text.
    int parameterCount() const;
    QString parameterName(int index) const;

private:
    friend class Database;
    explicit Statement(std::unique_ptr<StatementEngine> engine);
    std::unique_ptr<StatementEngine> e_;
};

// One database, reached through the engine that holds it: an SQLCipher file keyed with its
// password, or one schema on a PostgreSQL server. The stores use either through the same calls.
class Database {
public:
    enum class Mode { OpenExisting, Create };

    Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    // Sees a freshly keyed file before anything is written to it; raises DataError to refuse it.
    using Check = std::function<void(Database&)>;

    // Opens (or creates) the file, keys it and proves the key by reading the schema. A wrong
    // password, a file that is not a database, an empty file, or a missing file in OpenExisting
    // mode raise a DataError and leave this object closed and the file untouched; so does a
    // refusal of check, which runs before the journal settings are made.
    void open(const QString& path, const QString& password, Mode mode = Mode::OpenExisting,
              const Check& check = {});
    // Opens an existing file for reading only, keyed like open(): every write through it fails
    // and the file is never changed, not even by the journal settings open() makes.
    void openReadOnly(const QString& path, const QString& password, const Check& check = {});
    // The same, and the file's folder is left as it was found: no log or shared-memory file is
    // made or changed beside it, and what a program that ended without closing the file left in
    // its log is read all the same. Only for a folder no other program writes to meanwhile:
    // what is read is the file as it stood when opened.
    void openUntouched(const QString& path, const QString& password, const Check& check = {});
    // Takes a database another engine opened, shows it to check and lets the engine make its
    // settings once check has accepted it; a refusal leaves this object closed.
    void adopt(std::unique_ptr<DatabaseEngine> engine, const Check& check = {});
    void close();
    bool isOpen() const { return bool(engine_); }
    bool onServer() const;
    // Where the database is, for messages: the file's path, or its schema and server; empty when
    // closed.
    const QString& path() const { return path_; }
    // The engine under it, for the data layer's own helpers; never for the stores.
    DatabaseEngine& engine() const;

    Statement prepare(const QString& sql);
    // For SQL written outside the program (report templates): exactly one statement, and one that
    // only reads this file's tables. Anything else (a write, a schema change, ATTACH, PRAGMA, a
    // second statement) raises a DataError saying so.
    Statement prepareReader(const QString& sql);

    // Runs one statement with bound arguments and no result rows.
    template <typename... Args> void exec(const QString& sql, const Args&... args) {
        Statement st = prepare(sql);
        st.bindAll(args...);
        st.run();
    }
    // Prepares a statement and binds its arguments; step it with next().
    template <typename... Args> Statement query(const QString& sql, const Args&... args) {
        Statement st = prepare(sql);
        st.bindAll(args...);
        return st;
    }
    // First column of the first row, or an invalid QVariant when there is no row.
    template <typename... Args> QVariant scalar(const QString& sql, const Args&... args) {
        Statement st = query(sql, args...);
        return st.next() ? st.value(0) : QVariant();
    }

    // Several statements without parameters (schema creation, pragmas).
    void execScript(const QString& sql);

    // While a statement runs, `keepGoing` is asked every few thousand steps of the engine; when
    // it answers false the statement stops and fails with a DataError. Without one (the
    // default) statements run to their end.
    void setProgressCheck(std::function<bool()> keepGoing);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    void begin();
    void commit();
    void rollback();
    // The file engine's handle, for measuring it; null when closed.
    sqlite3* handle() const;

    // The cipher library's version; an empty text means a plain SQLite was linked by mistake.
    static QString cipherVersion();

private:
    std::unique_ptr<DatabaseEngine> engine_;
    QString path_;
};

// Runs the enclosed writes as one unit: rolled back unless commit() is reached.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};
