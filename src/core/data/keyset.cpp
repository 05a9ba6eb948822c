/*
 * Keeps the keys a query returns and a 1-based position among them; 0 means there are no keys.
 * requery reruns the stored SQL with its arguments and tries to stay on the same key. current
 * binds the key at the position as parameter 1 of a row query.
 */
#include "keyset.h"

void Keyset::open(Database& db, const QString& keysSql, const QVariantList& args) {
    db_ = &db;
    keysSql_ = keysSql;
    args_ = args;
    position_ = 0;
    requery();
    first();
}

void Keyset::close() {
    db_ = nullptr;
    keys_.clear();
    position_ = 0;
}

void Keyset::requery() {
    if (!db_)
        return;
    const QVariant was = key();
    Statement st = db_->prepare(keysSql_);
    for (int i = 0; i < args_.size(); ++i)
        st.bind(i + 1, args_[i]);
    keys_.clear();
    while (st.next())
        keys_.push_back(st.value(0));
    if (!(was.isValid() && moveToKey(was)))
        moveTo(std::min(std::max(position_, isEmpty() ? 0 : 1), count()));
}

void Keyset::moveTo(int position) {
    if (isEmpty()) {
        position_ = 0;
        return;
    }
    position_ = std::clamp(position, 1, count());
}

bool Keyset::moveToKey(const QVariant& key) {
    for (int i = 0; i < count(); ++i) {
        if (keys_[size_t(i)] == key) {
            position_ = i + 1;
            return true;
        }
    }
    return false;
}

QVariant Keyset::key() const {
    if (position_ < 1 || position_ > count())
        return {};
    return keys_[size_t(position_ - 1)];
}

Statement Keyset::current(const QString& rowSql) const {
    if (!db_)
        throw DataError(QStringLiteral("The record set is not open"));
    Statement st = db_->prepare(rowSql);
    st.bind(1, key());
    return st;
}
