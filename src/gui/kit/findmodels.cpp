#include "findmodels.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace {

// A pass over entries held in memory.
int findPrefixIn(const std::vector<QString>& entries, const QString& prefix, int after) {
    const int n = int(entries.size());
    if (n == 0)
        return -1;
    const int start = std::clamp(after, 0, n - 1);
    // Most entries differ in their first character; testing it alone first keeps a full pass
    // over a million entries quick. A surrogate may fold with its partner, so it gets the full
    // comparison.
    const QChar first = prefix.isEmpty() ? QChar() : prefix[0];
    const bool quickTest = !prefix.isEmpty() && !first.isSurrogate();
    const char16_t folded = first.toCaseFolded().unicode();
    for (int step = 1; step <= n; ++step) {
        const int row = (start + step) % n;
        const QString& entry = entries[size_t(row)];
        if (quickTest && (entry.isEmpty() || entry[0].toCaseFolded().unicode() != folded))
            continue;
        if (QStringView(entry).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

// Every character that matches c when case is ignored: those with the same case folding.
QList<char32_t> caseVariants(char32_t c) {
    static const QHash<char32_t, QList<char32_t>> byFolding = [] {
        QHash<char32_t, QList<char32_t>> map;
        for (char32_t u = 0; u <= 0x1FFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const char32_t f = QChar::toCaseFolded(u);
            if (f != u) {
                QList<char32_t>& variants = map[f];
                if (variants.isEmpty())
                    variants << f;
                variants << u;
            }
        }
        return map;
    }();
    return byFolding.value(QChar::toCaseFolded(c), {c});
}

// The engine orders text by its UTF-8 bytes, which is the order of code points.
bool binaryLess(const QString& a, const QString& b) {
    return a.toUtf8() < b.toUtf8();
}

// The smallest text above every text that begins with prefix; empty when there is none.
QString pastPrefix(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last < 0x10FFFF) {
            ++last;
            if (last == 0xD800)
                last = 0xE000;
            points << last;
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                     points.size());
        }
    }
    return QString();
}

} // namespace

QVariant FindEntries::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return entry(index.row());
    return {};
}

int FindListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

void FindListModel::setEntries(std::vector<QString> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int FindListModel::findPrefix(const QString& prefix, int after) {
    return findPrefixIn(entries_, prefix, after);
}

IndexedColumnModel::IndexedColumnModel(Database& db, const QString& table, const QString& column,
                                       QObject* parent)
    : FindEntries(parent), db_(db), table_(table), column_(column) {}

void IndexedColumnModel::open(int wholeUpTo) {
    beginResetModel();
    blocks_.clear();
    anchors_.clear();
    whole_.reset();
    // The names are the program's own constants; values are always bound.
    count_ = db_.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table_)).toInt();
    if (count_ <= wholeUpTo) {
        std::vector<QString> entries;
        entries.reserve(size_t(count_));
        Statement all =
            db_.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, rowid").arg(column_, table_));
        while (all.next())
            entries.push_back(all.text(0));
        count_ = int(entries.size());
        whole_ = std::move(entries);
    }
    endResetModel();
}

int IndexedColumnModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QString IndexedColumnModel::entry(int row) const {
    if (row < 0 || row >= count_)
        return QString();
    if (whole_)
        return (*whole_)[size_t(row)];
    const std::vector<Key>& rows = block(row / BlockRows);
    const size_t at = size_t(row % BlockRows);
    // Rows that went after the count was taken read as nothing.
    return at < rows.size() ? rows[at].value : QString();
}

void IndexedColumnModel::remember(int row, const Key& key) const {
    anchors_.insert_or_assign(row, key);
}

const std::vector<IndexedColumnModel::Key>& IndexedColumnModel::block(int number) const {
    lastBlock_ = number;
    if (const auto found = blocks_.find(number); found != blocks_.end())
        return found->second;
    // Start from the nearest row known at or before the block: reading on through the index
    // from there is all the engine can do, as it keeps no row numbers.
    const int first = number * BlockRows;
    auto anchor = anchors_.upper_bound(first);
    const bool fromAnchor = anchor != anchors_.begin();
    if (fromAnchor)
        --anchor;
    const int skip = fromAnchor ? first - anchor->first : first;
    // A block nearer the end is read backwards from there instead. The view asks for the last
    // row before it first paints (it sizes every row like that one), which would otherwise
    // read through the whole index.
    const int last = std::min(first + BlockRows, count_);
    const int tail = count_ - last;
    Statement rows;
    const bool backwards = first < count_ && tail < skip;
    if (backwards) {
        rows = db_.query(QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY %1 DESC, rowid DESC "
                                        "LIMIT ?1 OFFSET ?2")
                             .arg(column_, table_),
                         last - first, tail);
    } else if (fromAnchor) {
        rows = db_.query(QStringLiteral("SELECT %1, rowid FROM %2 WHERE (%1, rowid) >= (?1, ?2) "
                                        "ORDER BY %1, rowid LIMIT ?3 OFFSET ?4")
                             .arg(column_, table_),
                         anchor->second.value, anchor->second.rowid, BlockRows, skip);
    } else {
        rows = db_.query(QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY %1, rowid "
                                        "LIMIT ?1 OFFSET ?2")
                             .arg(column_, table_),
                         BlockRows, skip);
    }
    std::vector<Key> keys;
    keys.reserve(BlockRows);
    while (rows.next())
        keys.push_back({rows.text(0), rows.toInt64(1)});
    // Read backwards, the block is whole only when every row counted is still there.
    if (backwards) {
        std::reverse(keys.begin(), keys.end());
        if (int(keys.size()) < last - first)
            keys.clear();
    }
    if (!keys.empty())
        remember(first, keys.front());
    // Only the blocks near where the list was last read stay in memory.
    if (blocks_.size() >= KeptBlocks) {
        auto farthest = std::max_element(blocks_.begin(), blocks_.end(), [&](auto& a, auto& b) {
            return std::abs(a.first - number) < std::abs(b.first - number);
        });
        blocks_.erase(farthest);
    }
    return blocks_.emplace(number, std::move(keys)).first->second;
}

std::optional<IndexedColumnModel::Key> IndexedColumnModel::keyAt(int row) const {
    const std::vector<Key>& rows = block(row / BlockRows);
    const size_t at = size_t(row % BlockRows);
    if (at >= rows.size())
        return std::nullopt;
    return rows[at];
}

bool IndexedColumnModel::anyBeginsWith(const QString& binaryPrefix) const {
    const QString past = pastPrefix(binaryPrefix);
    Statement probe =
        past.isEmpty()
            ? db_.query(
                  QStringLiteral("SELECT 1 FROM %2 WHERE %1 >= ?1 LIMIT 1").arg(column_, table_),
                  binaryPrefix)
            : db_.query(QStringLiteral("SELECT 1 FROM %2 WHERE %1 >= ?1 AND %1 < ?2 LIMIT 1")
                            .arg(column_, table_),
                        binaryPrefix, past);
    return probe.next();
}

std::vector<QString> IndexedColumnModel::binaryPrefixes(const QString& prefix) const {
    // Each typed character may stand for any of its case variants; only the spellings some
    // entry begins with are taken further, so a long prefix stays a handful of index seeks.
    std::vector<QString> spellings{QString()};
    for (const uint c : prefix.toUcs4()) {
        std::vector<QString> longer;
        for (const QString& spelling : spellings)
            for (const char32_t variant : caseVariants(c)) {
                const QString next = spelling + QString::fromUcs4(&variant, 1);
                if (anyBeginsWith(next))
                    longer.push_back(next);
            }
        spellings = std::move(longer);
        if (spellings.empty())
            break;
    }
    std::sort(spellings.begin(), spellings.end(), binaryLess);
    return spellings;
}

std::optional<IndexedColumnModel::Key>
IndexedColumnModel::firstMatch(const std::vector<QString>& prefixes,
                               const std::optional<Key>& after) const {
    // The spellings are in index order and none begins another, so the first one with a row
    // past `after` holds the first match.
    for (const QString& spelling : prefixes) {
        const QString past = pastPrefix(spelling);
        QString sql = QStringLiteral("SELECT %1, rowid FROM %2 WHERE %1 >= ?1");
        if (!past.isEmpty())
            sql += QStringLiteral(" AND %1 < ?2");
        if (after)
            sql += QStringLiteral(" AND (%1, rowid) > (?3, ?4)");
        sql += QStringLiteral(" ORDER BY %1, rowid LIMIT 1");
        Statement first = db_.prepare(sql.arg(column_, table_));
        first.bind(1, spelling);
        if (!past.isEmpty())
            first.bind(2, past);
        if (after) {
            first.bind(3, after->value);
            first.bind(4, std::int64_t(after->rowid));
        }
        if (first.next())
            return Key{first.text(0), first.toInt64(1)};
    }
    return std::nullopt;
}

int IndexedColumnModel::rankOf(const Key& key) const {
    // Count on from the nearest known row before it.
    auto anchor = std::upper_bound(anchors_.begin(), anchors_.end(), key,
                                   [](const Key& k, const auto& known) {
                                       const QByteArray a = k.value.toUtf8();
                                       const QByteArray b = known.second.value.toUtf8();
                                       return a < b || (a == b && k.rowid < known.second.rowid);
                                   });
    int rank = 0;
    Statement count;
    if (anchor != anchors_.begin()) {
        --anchor;
        rank = anchor->first;
        count = db_.query(QStringLiteral("SELECT count(*) FROM %2 WHERE (%1, rowid) >= (?1, ?2) "
                                         "AND (%1, rowid) < (?3, ?4)")
                              .arg(column_, table_),
                          anchor->second.value, anchor->second.rowid, key.value, key.rowid);
    } else {
        count = db_.query(QStringLiteral("SELECT count(*) FROM %2 WHERE (%1, rowid) < (?1, ?2)")
                              .arg(column_, table_),
                          key.value, key.rowid);
    }
    if (count.next())
        rank += count.toInt(0);
    remember(rank, key);
    return rank;
}

int IndexedColumnModel::findPrefix(const QString& prefix, int after) {
    if (whole_)
        return findPrefixIn(*whole_, prefix, after);
    if (count_ == 0)
        return -1;
    const std::vector<QString> spellings = binaryPrefixes(prefix);
    if (spellings.empty())
        return -1;
    const int start = std::clamp(after, 0, count_ - 1);
    const std::optional<Key> from = keyAt(start);
    // After `after` first; then from the top, which finds `after` itself at the latest.
    std::optional<Key> found = firstMatch(spellings, from);
    if (!found)
        found = firstMatch(spellings, std::nullopt);
    return found ? rankOf(*found) : -1;
}
