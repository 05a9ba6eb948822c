/*
 * Maps each OrderMode to its fixed row of settings in one table and translates between modes and
 * their mode words by scanning that table in order. The None row, listed first, doubles as the
 * fallback for any mode without a row.
 */
#include "ordermodes.h"

namespace {

constexpr const char* NoOrdersToLoad = "There are no orders to load, please create a new order";
constexpr const char* NoOrdersForMode =
    "There are no orders to load, please select a different option";

// Fields follow ModeDef's order; PrintOrder, for example, opens the ToPrint list but acts at once,
// after its confirm question, on a shown order whose status is P, L or E.
const ModeDef modeTable[] = {
    {OrderMode::None, "", std::nullopt, "", "", "", "", "", false, OrderAction::None},
    {OrderMode::NewOrder, "NEWORDER", std::nullopt, "", "", "", "Enter new order details", "", true,
     OrderAction::None},
    {OrderMode::LoadOrder, "LOADORDER", OrderList::ToLoad, "", "", "",
     "Please select an order to load", NoOrdersToLoad, true, OrderAction::None},
    {OrderMode::PrintOrder, "PRINTORDER", OrderList::ToPrint, "PLE", "Print order?",
     "Are you sure you want to print this order?", "Please Select an order to print",
     NoOrdersForMode, false, OrderAction::Print},
    {OrderMode::ExpOrder, "EXPORDER", OrderList::ToExport, "XP", "Export order?",
     "Are you sure you want to export this order?", "Please select an order to export",
     NoOrdersForMode, false, OrderAction::Export},
    {OrderMode::RcvOrder, "RCVORDER", OrderList::ToReceive, "SX", "Receive Order",
     "Are you sure you want to receive this order?", "Please select an order to receive",
     NoOrdersForMode, false, OrderAction::Receive},
    {OrderMode::LiveOrder, "LIVEORDER", std::nullopt, "", "", "", "Order recovered", "", true,
     OrderAction::None},
};

} // namespace

const ModeDef& modeDef(OrderMode mode) {
    for (const ModeDef& def : modeTable)
        if (def.mode == mode)
            return def;
    // A mode with no row gets the None row, so modeWord then returns an empty string.
    return modeTable[0];
}

OrderMode modeFromWord(const QString& word) {
    // Matching is exact and case-sensitive, so "neworder" gives None.
    if (word.isEmpty())
        return OrderMode::None;
    for (const ModeDef& def : modeTable)
        if (word == QLatin1String(def.word))
            return def.mode;
    return OrderMode::None;
}

QString modeWord(OrderMode mode) {
    return QString::fromLatin1(modeDef(mode).word);
}
