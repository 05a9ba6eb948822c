#pragma once

#include "transfer.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

namespace admin {

// "1 vendor record, 2 barcode rules, 1,000 items, 12 orders, 96 order lines" from a copy's
// figures.
QString describe(const QList<transfer::TableFigures>& figures);

// "2.4 s" since the timer started.
QString took(const QElapsedTimer& timer);

} // namespace admin
