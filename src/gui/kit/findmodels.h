#pragma once

#include "Databasemod.h"

#include <QAbstractListModel>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the find list shows: entries by row, and the prefix search its type-ahead makes.
class FindEntries : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    virtual QString entry(int row) const = 0;
    // The first entry after `after` that begins with prefix, ignoring case, going on from the
    // top when the end is reached and stopping back at `after` itself; -1 when none does.
    virtual int findPrefix(const QString& prefix, int after = 0) = 0;
};

// The entries held as plain texts, for a query of any shape.
class FindListModel : public FindEntries {
    Q_OBJECT

public:
    using FindEntries::FindEntries;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString entry(int row) const override { return entries_[size_t(row)]; }
    int findPrefix(const QString& prefix, int after = 0) override;

    void setEntries(std::vector<QString> entries);

private:
    std::vector<QString> entries_;
};

// One text column of a table in the order of an index on it, read as rows come into view: a
// catalogue of a million descriptions opens without reading them all, and type-ahead seeks
// through the index instead of passing over every entry. A list small enough to read at once is
// read whole when it opens, so it shows exactly the rows there were then.
class IndexedColumnModel : public FindEntries {
    Q_OBJECT

public:
    // table and column are the program's own names, never the user's; the column must lead an
    // index of the table.
    IndexedColumnModel(Database& db, const QString& table, const QString& column,
                       QObject* parent = nullptr);

    // Reads the count, and every entry when there are no more than wholeUpTo.
    void open(int wholeUpTo = DefaultWholeUpTo);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString entry(int row) const override;
    int findPrefix(const QString& prefix, int after = 0) override;

    static constexpr int DefaultWholeUpTo = 20000;

private:
    // A row's place in the index: its value and the row id that orders equal values.
    struct Key {
        QString value;
        std::int64_t rowid = 0;
    };
    static constexpr int BlockRows = 256;
    static constexpr size_t KeptBlocks = 64;

    const std::vector<Key>& block(int number) const;
    std::optional<Key> keyAt(int row) const;
    // The first row at or after `from` (or from the top) whose value begins with one of the
    // binary prefixes, nothing when none does.
    std::optional<Key> firstMatch(const std::vector<QString>& prefixes,
                                  const std::optional<Key>& after) const;
    int rankOf(const Key& key) const;
    std::vector<QString> binaryPrefixes(const QString& prefix) const;
    bool anyBeginsWith(const QString& binaryPrefix) const;
    void remember(int row, const Key& key) const;

    Database& db_;
    QString table_;
    QString column_;
    int count_ = 0;
    // Every entry, when the list was small enough to read whole.
    std::optional<std::vector<QString>> whole_;
    mutable std::map<int, std::vector<Key>> blocks_;
    // Rows whose place is known, so a later read or count starts from the nearest one.
    mutable std::map<int, Key> anchors_;
    mutable int lastBlock_ = 0;
};
