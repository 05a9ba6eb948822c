#pragma once

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

// What an engine provides behind Database and Statement. Stores never see these: they talk to
// Database and Statement, which forward here, so a store runs unchanged on whichever engine
// holds its tables.
class StatementEngine {
public:
    virtual ~StatementEngine() = default;

    // Parameters are numbered from 1. Binding while the statement is part way through its rows
    // raises a DataError and leaves the rows being read as they were.
    virtual void bindText(int index, const QString& value) = 0;
    virtual void bindInt64(int index, std::int64_t value) = 0;
    virtual void bindNull(int index) = 0;

    virtual bool next() = 0;
    // Ready to run again, with every parameter unbound.
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // Valid until the statement steps or resets; a number or a date reads as the text a file
    // holds for it (decimal digits, ISO dates).
    virtual QUtf8StringView textView(int column) const = 0;
    virtual std::int64_t toInt64(int column) const = 0;
    // NULL gives an invalid QVariant, a whole number a qlonglong, a date its ISO text.
    virtual QVariant value(int column) const = 0;

    virtual int parameterCount() const = 0;
    virtual QString parameterName(int index) const = 0;
};

class DatabaseEngine {
public:
    virtual ~DatabaseEngine() = default;

    virtual bool onServer() const = 0;
    // Runs once the caller's check has accepted the database just opened: settings that may
    // write are made only then.
    virtual void settle() = 0;
    // Where the database is, for messages: the file's path, or the schema and server.
    virtual QString place() const = 0;

    virtual std::unique_ptr<StatementEngine> prepare(const QString& sql) = 0;
    virtual std::unique_ptr<StatementEngine> prepareReader(const QString& sql) = 0;
    virtual void execScript(const QString& sql) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual std::int64_t lastInsertRowId() const = 0;
    virtual int changes() const = 0;

    // Asked while a statement runs; an empty function lets statements run to their end.
    virtual void setProgressCheck(std::function<bool()> keepGoing) = 0;

    // The columns of one of our tables, empty when it is missing.
    virtual QStringList columnsOf(const QString& table) = 0;
    // Reads every page and raises a DataError (damaged) naming the damage; nothing is written.
    virtual void checkIntact() = 0;
};
