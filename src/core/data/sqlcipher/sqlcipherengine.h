#pragma once

#include "engine.h"

#include <memory>

struct sqlite3;

// The file engine: one SQLCipher file, keyed with its password.
class SqlCipherEngine : public DatabaseEngine {
public:
    enum class Access { ReadWrite, Create, ReadOnly, Untouched };

    // Opens (or creates) the file, keys it and proves the key by reading the schema; raises a
    // DataError naming the cause otherwise, with the file untouched.
    static std::unique_ptr<SqlCipherEngine> open(const QString& path, const QString& password,
                                                 Access access);
    static QString cipherVersion();
    // An empty database in memory holding the tables the script makes: where a server proves a
    // report's SQL with the file engine's own statement check before it runs it.
    static std::unique_ptr<SqlCipherEngine> openMemory(const QString& script);

    sqlite3* handle() const { return db_.get(); }

    bool onServer() const override { return false; }
    void settle() override;
    QString place() const override { return path_; }
    std::unique_ptr<StatementEngine> prepare(const QString& sql) override;
    std::unique_ptr<StatementEngine> prepareReader(const QString& sql) override;
    void execScript(const QString& sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    std::int64_t lastInsertRowId() const override;
    int changes() const override;
    void setProgressCheck(std::function<bool()> keepGoing) override;
    QStringList columnsOf(const QString& table) override;
    void checkIntact() override;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    SqlCipherEngine(std::unique_ptr<sqlite3, Closer> db, const QString& path, Access access);

    std::unique_ptr<sqlite3, Closer> db_;
    QString path_;
    Access access_;
    // Held apart so that its address, which the engine keeps, stays put.
    std::unique_ptr<std::function<bool()>> progress_;
};
