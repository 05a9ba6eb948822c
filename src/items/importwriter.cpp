#include "importwriter.h"

namespace {
constexpr int BatchLines = 5000;
constexpr int BatchMs = 100;
// Pages kept decrypted in memory while importing (negative: in KiB). Random codes touch index
// pages all over the file; keeping them avoids decrypting and re-encrypting the same pages for
// every batch.
constexpr int ImportCacheKiB = 65536;
} // namespace

ItemImportWriter::ItemImportWriter(Database& db) : db_(db) {
    oldCacheSize_ = db_.scalar(QStringLiteral("PRAGMA cache_size"));
    db_.execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(ImportCacheKiB));
    update_ = db_.prepare(QStringLiteral("UPDATE items SET descr = ?1, packqty = ?2, defqty = ?3, "
                                         "price = ?4, priceexp = ?5 WHERE code = ?6"));
    insert_ = db_.prepare(QStringLiteral("INSERT INTO items (descr, packqty, defqty, price, "
                                         "priceexp, code) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
}

ItemImportWriter::~ItemImportWriter() {
    batch_.reset();
    try {
        if (oldCacheSize_.isValid())
            db_.execScript(
                QStringLiteral("PRAGMA cache_size = %1").arg(oldCacheSize_.toLongLong()));
    } catch (const DataError&) {
        // Only the cache size is lost; the connection works as before.
    }
}

void ItemImportWriter::write(const Item& item) {
    if (!batch_) {
        batch_.emplace(db_);
        age_.start();
    }
    // Most lines of a price list overwrite a known item; updating first and inserting only when
    // nothing was there rewrites far fewer pages than replacing every row.
    update_.reset();
    update_.bindAll(item.descr, item.packqty, item.defqty, item.price, item.priceexp, item.code);
    update_.run();
    if (db_.changes() == 0) {
        insert_.reset();
        insert_.bindAll(item.descr, item.packqty, item.defqty, item.price, item.priceexp,
                        item.code);
        insert_.run();
    }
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
