#pragma once

#include "itemstore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

// One correct line of an item file, ready to be written to the catalogue.
struct ImportLine {
    Item item;
    bool expired = false; // the price had run out and was set to 0.00
};

// Checks the six comma-separated fields of a line (code, description, pack quantity, default
// quantity, price, expiry date). Fields are split at the first five commas and taken as they
// stand; the code is upper-cased. Nothing comes back for an incorrect line: one longer than any
// correct line can be, one holding a control character or a broken UTF-16 surrogate, or one
// whose fields break their rules.
class ImportLineRules {
public:
    // The longest correct line in UTF-16 units: every field at its longest, a description of
    // characters outside the basic plane (two units each), and the five commas.
    static const qsizetype MaxLine;

    explicit ImportLineRules(QDate today) : today_(today) {}
    std::optional<ImportLine> check(QStringView text);

private:
    QDate date(QStringView text);

    QDate today_;
    // Price lists repeat a few expiry dates many times; reading a date under the user's formats
    // is the slowest check, so each distinct text is read once.
    QHash<QString, QDate> dates_;
};

// A line as a message shows it: control characters as their visible symbols, and only its first
// MaxShownLineCharacters characters, then "…", so a huge line cannot swamp the box.
constexpr qsizetype MaxShownLineCharacters = 200;
QString ShownImportLine(QStringView line);
