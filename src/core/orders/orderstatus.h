#pragma once

#include "statusletter.h"

#include <QChar>

// The status letters an order header and its lines carry.
namespace orderstatus {
inline constexpr QChar Live = u'L';
inline constexpr QChar Entered = u'E';
inline constexpr QChar Printed = u'P';
inline constexpr QChar Exported = u'X';
inline constexpr QChar PartReceived = u'S';
inline constexpr QChar Received = u'R';
inline constexpr QChar Cancelled = u'C';
} // namespace orderstatus
