#include "importwriter.h"

namespace {
constexpr int BatchLines = 5000;
constexpr int BatchMs = 100;
// Random codes touch index pages all over the file; keeping them decrypted in memory saves
// decrypting the same pages again and again.
constexpr int ImportCacheKiB = LargePageCache::CacheKiB;
// Pages the log may hold before they are copied into the file. Each batch rewrites pages all
// over the catalogue; copying them after every batch would write most of them many times.
constexpr int ImportCheckpointPages = 16384;
} // namespace

LargePageCache::LargePageCache(Database& db) : db_(db) {
    try {
        const qint64 current = db_.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        // A negative size is in KiB, a positive one in pages; an outer guard may already be
        // active.
        if (current < 0 && -current >= ImportCacheKiB)
            return;
        const qint64 checkpoint =
            db_.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toLongLong();
        const qint64 synchronous = db_.scalar(QStringLiteral("PRAGMA synchronous")).toLongLong();
        // A batch lost to a power cut is read again from the file; waiting for the disk at
        // every batch would only slow the import.
        db_.execScript(QStringLiteral("PRAGMA cache_size = -%1; PRAGMA wal_autocheckpoint = %2; "
                                      "PRAGMA synchronous = NORMAL")
                           .arg(ImportCacheKiB)
                           .arg(ImportCheckpointPages));
        oldCacheSize_ = current;
        oldCheckpoint_ = checkpoint;
        oldSynchronous_ = synchronous;
    } catch (const DataError&) {
        // Only slower without it; the import itself reports what the database refuses.
    }
}

LargePageCache::~LargePageCache() {
    if (!oldCacheSize_)
        return;
    try {
        db_.execScript(QStringLiteral("PRAGMA cache_size = %1; PRAGMA wal_autocheckpoint = %2; "
                                      "PRAGMA synchronous = %3")
                           .arg(*oldCacheSize_)
                           .arg(oldCheckpoint_)
                           .arg(oldSynchronous_));
    } catch (const DataError&) {
        // Only the tuning is lost; the connection works as before.
    }
}

ItemImportWriter::ItemImportWriter(Database& db) : db_(db), cache_(db) {
    lookup_ = db_.prepare(QStringLiteral(
        "SELECT descr, packqty, defqty, price, priceexp FROM items WHERE code = ?1"));
    updateAll_ = db_.prepare(QStringLiteral("UPDATE items SET descr = ?1, packqty = ?2, "
                                            "defqty = ?3, price = ?4, priceexp = ?5 "
                                            "WHERE code = ?6"));
    // Leaving the description out of the update spares its index when it has not changed.
    updateTerms_ = db_.prepare(QStringLiteral("UPDATE items SET packqty = ?2, defqty = ?3, "
                                              "price = ?4, priceexp = ?5 WHERE code = ?6 "
                                              "AND descr = ?1"));
    insert_ = db_.prepare(QStringLiteral("INSERT INTO items (descr, packqty, defqty, price, "
                                         "priceexp, code) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
}

ItemImportWriter::~ItemImportWriter() {
    // An unfinished batch rolls back before the cache guard puts the settings back.
    batch_.reset();
}

void ItemImportWriter::write(const Item& item) {
    if (!batch_) {
        batch_.emplace(db_);
        age_.start();
    }
    // Each page written costs an encryption, so write only what changes: most lines of a price
    // list repeat a known item, many with the same description and often the same price.
    const QString expiry = dates::toIso(item.priceexp);
    lookup_.reset();
    lookup_.bind(1, item.code);
    Statement* change = &insert_;
    if (lookup_.next()) {
        const bool sameDescr = lookup_.text(0) == item.descr;
        if (sameDescr && lookup_.toInt(1) == item.packqty && lookup_.toInt(2) == item.defqty &&
            lookup_.toInt64(3) == item.price.units() && lookup_.text(4) == expiry) {
            lookup_.reset();
            ++pending_;
            return;
        }
        change = sameDescr ? &updateTerms_ : &updateAll_;
    }
    lookup_.reset();
    change->reset();
    change->bindAll(item.descr, item.packqty, item.defqty, item.price, expiry, item.code);
    change->run();
    ++pending_;
}

void ItemImportWriter::commitIfDue() {
    if (batch_ && (pending_ >= BatchLines || age_.elapsed() >= BatchMs))
        commit();
}

void ItemImportWriter::commit() {
    if (!batch_)
        return;
    batch_->commit();
    batch_.reset();
    pending_ = 0;
}

ItemImportResult ImportItemFile(Database& db, const QString& path, bool utf8, QDate today,
                                const std::function<void(int)>& progress) {
    using Outcome = ItemImportResult::Outcome;
    ItemImportResult result;
    ImportFile file;
    if (!file.open(path)) {
        result.outcome = Outcome::ReadFailed;
        result.error = file.errorString();
        return result;
    }
    file.setUtf8(utf8);
    ImportLineRules rules(today);
    ItemImportWriter writer(db);
    QString text;
    try {
        while (file.next(text)) {
            ++result.lines;
            if (progress)
                progress(result.lines);
            const std::optional<ImportLine> line = rules.check(text);
            if (!line) {
                // Every line before this one stays imported.
                writer.commit();
                result.outcome = Outcome::IncorrectLine;
                result.badLine = text;
                return result;
            }
            if (line->expired)
                ++result.expired;
            writer.write(line->item);
            writer.commitIfDue();
        }
        writer.commit();
    } catch (const DataError& e) {
        result.outcome = Outcome::DatabaseFailed;
        result.error = e.text();
        // The engine undid only the failed statement; keep the lines before it if it can.
        try {
            if (db.inTransaction())
                writer.commit();
        } catch (const DataError&) {
        }
        return result;
    }
    if (!file.errorString().isEmpty()) {
        result.outcome = Outcome::ReadFailed;
        result.error = file.errorString();
    }
    return result;
}
