#pragma once

#include "engine.h"

#include <memory>

struct PgLink;

// The server engine: one connection to a PostgreSQL server through libpq, working in one schema.
// Statements are prepared once per connection and run with bound parameters; a lost connection
// is made again at the next action, outside any transaction it broke.
class PgEngine : public DatabaseEngine {
public:
    // Connects, or raises a DataError naming the server and the cause. The schema's tables are
    // then named without it; an empty schema leaves the server's own search path.
    static std::unique_ptr<PgEngine> open(const QString& connection, const QString& schema,
                                          bool readOnly);
    ~PgEngine() override;

    bool onServer() const override { return true; }
    void settle() override {}
    QString place() const override;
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
    // The server checks its own pages as it reads them.
    void checkIntact() override {}

private:
    explicit PgEngine(std::shared_ptr<PgLink> link);
    std::shared_ptr<PgLink> link_;
};
