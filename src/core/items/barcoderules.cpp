/*
 * Reads and writes rows of the barcodes table and uses the active rules to turn a scanned code
 * into an item code. The barcodestore functions share one select list and build each rule with
 * fromRow. loadbarcoderules gathers the active rules once, padding a lone rule so the list never
 * holds a single element. ReduceCode tries the code as typed and then walks the rules in order,
 * each cutting from what the earlier ones left, stopping at the first code the catalogue knows.
 * The Database overload supplies the catalogue checks.
 */
#include "barcoderules.h"

#include "Databasemod.h"
#include "itemstore.h"

#include <algorithm>

namespace {

// Every query appends its WHERE or ORDER text after the trailing space, and fromRow reads the
// columns by these positions, 0 to 4.
const QString Columns = QStringLiteral("SELECT codenum, codestart, skipfirst, skiplast, status "
                                       "FROM barcodes ");

BarcodeRule fromRow(const Statement& row) {
    BarcodeRule rule;
    rule.codenum = row.toInt(0);
    rule.codestart = row.text(1);
    rule.skipfirst = row.toInt(2);
    rule.skiplast = row.toInt(3);
    // Only the Active letter counts as active; any other status letter reads as inactive.
    rule.active = letterOf(row.text(4)) == activestatus::Active;
    return rule;
}

std::vector<BarcodeRule> readAll(Statement st) {
    std::vector<BarcodeRule> rules;
    while (st.next())
        rules.push_back(fromRow(st));
    return rules;
}

} // namespace

namespace barcodestore {

std::vector<BarcodeRule> All(Database& db) {
    // Active rules first: A sorts before D.
    return readAll(db.query(Columns + "ORDER BY status, codenum"));
}

std::optional<BarcodeRule> Read(Database& db, int codenum) {
    Statement st = db.query(Columns + "WHERE codenum = ?", codenum);
    if (!st.next())
        return std::nullopt;
    return fromRow(st);
}

// When several rules share the prefix, only the lowest-numbered one is returned. The prefix is
// compared as passed, so the caller supplies it in the stored form.
std::optional<BarcodeRule> WithPrefix(Database& db, const QString& prefix, int except) {
    Statement st =
        db.query(Columns + "WHERE codestart = ? AND codenum <> ? ORDER BY codenum", prefix, except);
    if (!st.next())
        return std::nullopt;
    return fromRow(st);
}

// The number comes from lastInsertRowId, so nothing else may insert on this connection between the
// insert and this read.
int Add(Database& db, const QString& prefix, int skipfirst, int skiplast) {
    db.exec("INSERT INTO barcodes (codestart, skipfirst, skiplast, status) VALUES (?,?,?,?)",
            prefix, skipfirst, skiplast, letterText(activestatus::Active));
    return int(db.lastInsertRowId());
}

// Status is set to Active as well, so editing a deactivated rule switches it back on.
void Update(Database& db, int codenum, const QString& prefix, int skipfirst, int skiplast) {
    db.exec("UPDATE barcodes SET codestart = ?, skipfirst = ?, skiplast = ?, status = ? "
            "WHERE codenum = ?",
            prefix, skipfirst, skiplast, letterText(activestatus::Active), codenum);
}

// Reading first gives nullopt for a missing rule instead of an update that touches no row.
std::optional<bool> ToggleStatus(Database& db, int codenum) {
    const std::optional<BarcodeRule> rule = Read(db, codenum);
    if (!rule)
        return std::nullopt;
    const bool active = !rule->active;
    db.exec("UPDATE barcodes SET status = ? WHERE codenum = ?",
            letterText(active ? activestatus::Active : activestatus::Deactivated), codenum);
    return active;
}

} // namespace barcodestore

BarcodeRules loadbarcoderules(Database& db, const std::function<void(const QString&)>& progress) {
    if (progress)
        progress(QStringLiteral("Loading Barcode rules"));
    BarcodeRules rules;
    rules.entries = readAll(
        db.query(Columns + "WHERE status = ? ORDER BY codenum", letterText(activestatus::Active)));
    // Computed before the padding below, so the empty entry added for a lone rule never counts as
    // a rule.
    rules.present = !rules.entries.empty();
    // Example: one active rule gives two entries, a default one with an empty prefix and then the
    // rule. ReduceCode skips empty prefixes, so the padding never matches.
    if (rules.entries.size() == 1)
        rules.entries.insert(rules.entries.begin(), BarcodeRule{});
    rules.loaded = true;
    return rules;
}

// An empty catalogue returns the code untouched and not found. A direct hit on the code as typed
// wins before any rule is tried.
CodeLookup ReduceCode(const BarcodeRules& rules, const QString& code, bool hasItems,
                      const std::function<bool(const QString&)>& isItem) {
    CodeLookup result{false, code};
    if (!hasItems)
        return result;
    if (isItem(code)) {
        result.found = true;
        return result;
    }
    if (!rules.present)
        return result;
    for (const BarcodeRule& rule : rules.entries) {
        // Each rule sees what the rules before it left in the box.
        const QString current = result.code;
        if (rule.codestart.isEmpty() || !current.startsWith(rule.codestart, Qt::CaseSensitive))
            continue;
        // Counts below zero cut nothing: a cut never starts before the first character.
        const qsizetype front = std::max(rule.skipfirst, 0);
        const qsizetype back = std::max(rule.skiplast, 0);
        // Example: code "99ABC1234X", prefix "99", skipfirst 2, skiplast 1. front is 2, below 10,
        // so rest is "ABC1234X"; back is 1, below 8, so the result is "ABC1234". A cut that would
        // leave nothing skips the rule and keeps the code as it was.
        if (front >= current.size())
            continue;
        const QString rest = current.mid(front);
        if (back >= rest.size())
            continue;
        // The reduction is kept even when no item matches, so the next rule starts from it and the
        // caller sees the last reduction.
        result.code = rest.left(rest.size() - back);
        if (isItem(result.code)) {
            result.found = true;
            return result;
        }
    }
    return result;
}

// isItem runs one catalogue query on db for each code tried.
CodeLookup ReduceCode(Database& db, const BarcodeRules& rules, const QString& code) {
    return ReduceCode(rules, code, itemstore::HasItems(db),
                      [&db](const QString& c) { return itemstore::Exists(db, c); });
}
