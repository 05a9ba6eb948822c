#pragma once

#include "pagelayout.h"
#include "reportcontent.h"

#include <QLocale>
#include <QRectF>

class FontBook;

// The height of a chart whose template gives none, and the least one can take: its title,
// legend, axis and labels need room whatever the template says.
inline constexpr double DefaultChartHeight = 65 * UnitsPerMm;
inline constexpr double LeastChartHeight = 30 * UnitsPerMm;

// The value axis of a chart: from low to high in steps, each step written with that many
// decimals. Zero is always on it, and the ends are whole steps, so the grid lines fall on round
// numbers.
struct ChartScale {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;
};
ChartScale chartScale(double least, double most, int intervals);

// Draws the chart as vectors in the box (layout units): bars, grid, axis, the value axis's
// numbers under the locale, a label under each place that fits and a legend for two or more
// series.
PageItems layOutChart(const Chart& chart, const QRectF& box, FontBook& book, const QLocale& locale);
