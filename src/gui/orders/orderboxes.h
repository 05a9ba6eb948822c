#pragma once

#include "boxtable.h"
#include "orderdesk.h"

// The order window's boxes: the header, then the item entry. Tag "2": shown only, never typed
// into; tag "1": the box to fill when the group opens.
inline constexpr BoxSpec orderHeaderBoxes[HeaderFields] = {
    {"Order Number", 10, "2"}, {"Order Date", 0, "2"},  {"Contact Name", 28, ""},
    {"Reference", 28, ""},     {"Notes", 100, ""},      {"Notes", 100, ""},
    {"Status", 0, "2"},        {"Total Value", 0, "2"},
};
inline constexpr BoxSpec orderItemBoxes[EntryFields] = {
    {"Code", 25, "1"},      {"Decription", 55, "2"}, {"Qty", 5, "2"},
    {"Unit Price", 8, "2"}, {"Pack", 5, "2"},
};
