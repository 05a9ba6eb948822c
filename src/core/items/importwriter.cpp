#include "importwriter.h"

#include "schema.h"

#include <algorithm>

namespace {
// How often the window hears from a running import, in lines.
constexpr int TellEvery = 2048;
// The description index is made afresh when at least one line in this many changed it.
constexpr size_t DropIndexShare = 4;
} // namespace

ItemImportWriter::ItemImportWriter(Database& db, std::function<void(int)> progress, int batchLines)
    : db_(db), cache_(db), progress_(std::move(progress)),
      batchLines_(size_t(std::max(1, batchLines))) {
    lookup_ = db_.prepare(QStringLiteral(
        "SELECT descr, packqty, defqty, price, priceexp FROM items WHERE code = ?1"));
    // A statement that may stop halfway after changing a row first copies each page it is
    // about to change aside, encrypted, so it can undo just itself: that tripled the cost of
    // each line. These change one row, checked before anything is written, and the import
    // undoes itself as a whole on any failure, so they stop where they fail ("OR FAIL") and
    // copy nothing aside.
    updateAll_ = db_.prepare(QStringLiteral("UPDATE OR FAIL items SET descr = ?1, packqty = ?2, "
                                            "defqty = ?3, price = ?4, priceexp = ?5 "
                                            "WHERE code = ?6"));
    // Leaving the description out of the update spares its index when it has not changed.
    updateTerms_ = db_.prepare(QStringLiteral("UPDATE OR FAIL items SET packqty = ?2, "
                                              "defqty = ?3, price = ?4, priceexp = ?5 "
                                              "WHERE code = ?6 AND descr = ?1"));
    insert_ = db_.prepare(QStringLiteral("INSERT OR FAIL INTO items (descr, packqty, defqty, "
                                         "price, priceexp, code) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    held_.reserve(batchLines_);
}

ItemImportWriter::~ItemImportWriter() {
    // An unfinished import rolls back before the cache guard puts the settings back.
    transaction_.reset();
}

void ItemImportWriter::tell(int lines) {
    if (progress_)
        progress_(lines);
}

void ItemImportWriter::add(Item item) {
    held_.push_back({std::move(item), ++taken_});
    if (held_.size() >= batchLines_)
        writeBatch();
    else if (held_.size() % TellEvery == 0)
        tell(written_);
}

bool ItemImportWriter::writeOne(const Item& item) {
    // Each page written costs an encryption, so write only what changes: most lines of a price
    // list repeat a known item, many with the same description and often the same price.
    const QString expiry = dates::toIso(item.priceexp);
    lookup_.reset();
    lookup_.bind(1, item.code);
    Statement* change = &insert_;
    if (lookup_.next()) {
        const bool sameDescr = QAnyStringView::equal(lookup_.textView(0), item.descr);
        if (sameDescr && lookup_.toInt(1) == item.packqty && lookup_.toInt(2) == item.defqty &&
            lookup_.toInt64(3) == item.price.units() &&
            QAnyStringView::equal(lookup_.textView(4), expiry)) {
            lookup_.reset();
            return false;
        }
        change = sameDescr ? &updateTerms_ : &updateAll_;
    }
    lookup_.reset();
    change->reset();
    change->bindAll(item.descr, item.packqty, item.defqty, item.price, expiry, item.code);
    change->run();
    return change != &updateTerms_;
}

void ItemImportWriter::writeBatch() {
    if (held_.empty())
        return;
    if (!transaction_)
        transaction_.emplace(db_);
    // In code order, the later of two lines with one code last, so it is the one that stays.
    std::stable_sort(held_.begin(), held_.end(),
                     [](const Held& a, const Held& b) { return a.item.code < b.item.code; });
    size_t descrChanges = 0;
    const size_t n = held_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && held_[i + 1].item.code == held_[i].item.code)
            continue;
        refusedLine_ = held_[i].line;
        descrChanges += writeOne(held_[i].item);
        if (i % TellEvery == TellEvery - 1)
            tell(written_ + int(i));
    }
    refusedLine_ = 0;
    // A first full batch that mostly changed descriptions foretells a long list of new items:
    // making the description index once from sorted rows then costs far less than placing each
    // new description in it one by one.
    if (++batches_ == 1 && n == batchLines_ && descrChanges * DropIndexShare >= n) {
        db_.execScript(QStringLiteral("DROP INDEX IF EXISTS items_descr"));
        descrIndexDropped_ = true;
    }
    written_ += int(n);
    held_.clear();
    tell(written_);
}

void ItemImportWriter::commit() {
    writeBatch();
    // Nothing held is needed again; its memory serves the index made afresh.
    std::vector<Held>().swap(held_);
    if (!transaction_)
        return;
    if (descrIndexDropped_)
        addMissingIndexes(db_, DbKind::Vendor);
    transaction_->commit();
    transaction_.reset();
}

ItemImportResult ImportItemFile(Database& db, const QString& path, bool utf8, QDate today,
                                const std::function<void(int)>& progress, int batchLines) {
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
    ItemImportWriter writer(db, progress, batchLines);
    QString text;
    try {
        while (file.next(text)) {
            ++result.lines;
            std::optional<ImportLine> line = rules.check(text);
            if (!line) {
                // Every line before this one stays imported.
                writer.commit();
                result.outcome = Outcome::IncorrectLine;
                result.badLine = text;
                return result;
            }
            if (line->expired)
                ++result.expired;
            writer.add(std::move(line->item));
        }
        writer.commit();
    } catch (const DataError& e) {
        // The writer's transaction rolls back as it goes: the catalogue is as it was.
        result.outcome = Outcome::DatabaseFailed;
        result.error = e.text();
        if (writer.refusedLine() > 0)
            result.lines = writer.refusedLine();
        return result;
    }
    if (!file.errorString().isEmpty()) {
        result.outcome = Outcome::ReadFailed;
        result.error = file.errorString();
    }
    return result;
}
