#pragma once

#include "Databasemod.h"
#include "importfile.h"
#include "importline.h"
#include "tuning.h"

#include <functional>
#include <optional>
#include <vector>

// Writes imported lines into the catalogue in large batches, each in code order so the pages of
// the catalogue are read and written one after another rather than all over the file, and all in
// one transaction, so each page is encrypted once per import rather than once per small commit.
// An interruption, or a line the database refuses, leaves the catalogue as it was.
class ItemImportWriter {
public:
    // Lines held, checked, before they are written in code order. Larger batches write each
    // page of the catalogue fewer times; these stay a few tens of MB.
    static constexpr int DefaultBatchLines = 131072;

    // progress is told how many lines are in the catalogue as each batch goes in, and is called
    // now and then meanwhile so the window stays alive.
    explicit ItemImportWriter(Database& db, std::function<void(int)> progress = {},
                              int batchLines = DefaultBatchLines);
    // Anything not committed is rolled back.
    ~ItemImportWriter();
    ItemImportWriter(const ItemImportWriter&) = delete;
    ItemImportWriter& operator=(const ItemImportWriter&) = delete;

    // Takes the next line of the file, every line before it having been taken: it overwrites
    // the item with its code, or adds one.
    void add(Item item);
    // Writes the lines still held and commits every line taken.
    void commit();
    // After a DataError from add() or commit(): the line the database refused.
    int refusedLine() const { return refusedLine_; }

private:
    struct Held {
        Item item;
        int line;
    };
    void writeBatch();
    // Whether the description index changed.
    bool writeOne(const Item& item);
    void tell(int lines);

    Database& db_;
    LargePageCache cache_;
    std::function<void(int)> progress_;
    Statement lookup_;
    Statement updateAll_;
    Statement updateTerms_;
    Statement insert_;
    std::optional<Transaction> transaction_;
    const size_t batchLines_;
    std::vector<Held> held_;
    int taken_ = 0;
    int written_ = 0;
    int batches_ = 0;
    int refusedLine_ = 0;
    // The description index is dropped while a list mostly of new descriptions loads, and made
    // again before the commit.
    bool descrIndexDropped_ = false;
};

struct ItemImportResult {
    enum class Outcome { Completed, IncorrectLine, ReadFailed, DatabaseFailed };
    Outcome outcome = Outcome::Completed;
    int lines = 0;   // lines read, including the one that stopped the import (for a write
                     // the database refused, that line)
    int expired = 0; // lines whose price had expired
    QString badLine; // the text of an incorrect line
    QString error;   // why reading or writing failed
};

// Imports every line of the file into the items of db, stopping at the first incorrect line
// with every line before it kept; a write the database refuses leaves the catalogue as it was.
// progress is told, now and then, how many lines are imported.
ItemImportResult ImportItemFile(Database& db, const QString& path, bool utf8, QDate today,
                                const std::function<void(int)>& progress = {},
                                int batchLines = ItemImportWriter::DefaultBatchLines);
