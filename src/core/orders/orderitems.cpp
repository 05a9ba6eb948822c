/*
 * Catalogue lookups for line entry: a typed code resolved through the barcode rules, an item found
 * by exact description, and an unknown item added on the spot.
 */
#include "orderitems.h"

namespace orderitems {

ItemLookup lookupitem(Database& db, const BarcodeRules& rules, const QString& code) {
    std::optional<Item> item;
    const CodeLookup reduced =
        ReduceCode(rules, code, itemstore::HasItems(db), [&](const QString& candidate) {
            item = itemstore::Read(db, candidate);
            return item.has_value();
        });
    return {reduced.code, item};
}

std::optional<Item> findByDescription(Database& db, const QString& descr) {
    const std::optional<QString> code = itemstore::CodeOfDescription(db, descr);
    if (!code)
        return std::nullopt;
    return itemstore::Read(db, *code);
}

std::optional<Item> saveunknown(Database& db, const QString& code, const QString& descr,
                                Money price, int packqty) {
    Item item;
    item.code = code;
    item.descr = descr;
    item.packqty = packqty;
    item.defqty = 1;
    item.price = price.roundedToCents();
    item.priceexp = UnknownExpiry;
    // A failed Add gives nothing.
    if (!itemstore::Add(db, item))
        return std::nullopt;
    return item;
}

} // namespace orderitems
