#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;

// A vendor's barcode rules: a code that starts with a prefix becomes an item code once so many
// characters are cut from its front and its back.
struct BarcodeRule {
    int codenum = 0;
    QString codestart;
    int skipfirst = 0;
    int skiplast = 0;
    bool active = true;
};

namespace barcodestore {

// Every rule, active ones first, each group in rule-number order.
std::vector<BarcodeRule> All(Database& db);
std::optional<BarcodeRule> Read(Database& db, int codenum);
// The rule that uses this prefix, other than `except`; prefixes are stored in capitals.
std::optional<BarcodeRule> WithPrefix(Database& db, const QString& prefix, int except = 0);
// Adds an active rule and returns its number.
int Add(Database& db, const QString& prefix, int skipfirst, int skiplast);
// Rewrites the rule's prefix and cuts and makes it active again.
void Update(Database& db, int codenum, const QString& prefix, int skipfirst, int skiplast);
// Active becomes deactivated and the other way round; the new state, or nothing when the rule
// is gone.
std::optional<bool> ToggleStatus(Database& db, int codenum);

} // namespace barcodestore

// The active rules as the order window holds them while it is open.
struct BarcodeRules {
    // In rule-number order. A single rule is preceded by an empty entry that never matches, so
    // the list is never a lone element.
    std::vector<BarcodeRule> entries;
    // At least one active rule exists.
    bool present = false;
    bool loaded = false;
};

// Reads the active rules. `progress` receives the text to show while they load.
BarcodeRules loadbarcoderules(Database& db,
                              const std::function<void(const QString&)>& progress = {});

// The outcome of looking up a typed or scanned code.
struct CodeLookup {
    bool found = false;
    // What the item code box holds afterwards: the item's code when found, otherwise the last
    // reduction made, or the code as typed when no rule reduced it.
    QString code;
};

// Looks the code up, then lets the rules reduce it one after another, each starting from what
// the one before left, until a reduced code names an item. `isItem` answers whether a code is
// in the catalogue; `hasItems` says whether the catalogue holds anything at all.
CodeLookup ReduceCode(const BarcodeRules& rules, const QString& code, bool hasItems,
                      const std::function<bool(const QString&)>& isItem);
// The same over the vendor's catalogue.
CodeLookup ReduceCode(Database& db, const BarcodeRules& rules, const QString& code);
