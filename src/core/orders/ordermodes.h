#pragma once

#include "orderstore.h"

#include <QString>
#include <optional>

// The six ways the order window can be opened, each named by the mode word its openers pass.
enum class OrderMode { None, NewOrder, LoadOrder, PrintOrder, ExpOrder, RcvOrder, LiveOrder };

// What a mode finally does to an order it is given, once confirmed or picked from its list.
enum class OrderAction { None, Print, Export, Receive };

// Everything that differs between the modes, in one place.
struct ModeDef {
    OrderMode mode;
    const char* word;
    // The selection list the mode opens; nothing when it opens none.
    std::optional<OrderList> list;
    // Stored statuses of the order on screen that the mode acts on at once, after asking.
    const char* directStatuses;
    const char* confirmTitle;
    const char* confirmText;
    // The instruction line while the mode sets up or browses its list.
    const char* instruction;
    // What an empty selection list says.
    const char* noOrders;
    // Line entry follows, so the barcode rules are wanted.
    bool loadsRules;
    OrderAction action;
};

const ModeDef& modeDef(OrderMode mode);
// The mode of a mode word; OrderMode::None for a word that names none.
OrderMode modeFromWord(const QString& word);
// The word that names the mode; empty for OrderMode::None.
QString modeWord(OrderMode mode);
