#pragma once

#include "database.h"

#include <optional>

// A unit of writes that joins the caller's transaction when one is open and is its own
// transaction otherwise; rolled back unless commit() is reached.
class WriteUnit {
public:
    explicit WriteUnit(Database& db) {
        if (!db.inTransaction())
            tx_.emplace(db);
    }
    void commit() {
        if (tx_)
            tx_->commit();
    }

private:
    std::optional<Transaction> tx_;
};
