#pragma once

#include "database.h"

#include <QVariant>
#include <QVariantList>
#include <vector>

// Browses a query one row at a time: the keys of its rows are fixed when opened, in the query's
// order, and the current row is read afresh on every visit. Positions are 1-based; 0 means empty.
class Keyset {
public:
    Keyset() = default;

    // keysSql returns one column, the key of each row, in browse order.
    void open(Database& db, const QString& keysSql, const QVariantList& args = {});
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Reads the keys again and stays on the same key when it is still there.
    void requery();

    int count() const { return int(keys_.size()); }
    bool isEmpty() const { return keys_.empty(); }
    int position() const { return position_; }
    bool atFirst() const { return position_ == 1; }
    bool atLast() const { return position_ == count(); }

    void first() { moveTo(isEmpty() ? 0 : 1); }
    void last() { moveTo(count()); }
    void next() { moveTo(std::min(position_ + 1, count())); }
    void previous() { moveTo(std::max(position_ - 1, isEmpty() ? 0 : 1)); }
    void moveTo(int position);
    // Moves to the row with this key; false (position unchanged) when it is not in the set.
    bool moveToKey(const QVariant& key);

    QVariant key() const;
    // The current row, read now: rowSql takes the key as its only parameter.
    Statement current(const QString& rowSql) const;

private:
    Database* db_ = nullptr;
    QString keysSql_;
    QVariantList args_;
    std::vector<QVariant> keys_;
    int position_ = 0;
};
