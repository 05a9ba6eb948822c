#pragma once

#include "reportcontent.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <vector>

// Pages are laid out in units of 1/720 inch (a tenth of a point): fine enough that fonts keep
// their sizes as whole pixel sizes, and the same on the screen, a printer and PDF, which only
// scale the painter.
inline constexpr double UnitsPerInch = 720.0;
inline constexpr double UnitsPerMm = UnitsPerInch / 25.4;

struct PageText {
    QPointF origin; // left end of the baseline
    int font = 0;
    QString text;
};

struct PageFill {
    QRectF rect;
    QColor colour;
};

// A line of its own colour and width, such as a chart's grid.
struct PageStroke {
    QLineF line;
    QColor colour;
    qreal width = 0;
};

// What one page shows, ready to paint in this order: strokes (which lie under everything),
// fills, the black lines of rules and axes, then text.
struct PageItems {
    QList<PageStroke> strokes;
    QList<PageFill> fills;
    QList<QLineF> lines;
    QList<PageText> texts;
};

struct LaidOutPages {
    QSizeF paper;
    QRectF body;
    std::vector<QFont> fonts;
    QList<PageItems> pages;
};

// Lays the content out on sheets of the given paper size (layout units): margins, paragraphs
// that wrap and continue on the next page, tables whose rows split only when taller than a page
// and whose heading rows start every page they reach, charts whose numbers follow the locale,
// and a footer on each page with its number of the whole and the report's title.
// pageDone hears of each page as it is finished, and may throw to stop the layout.
LaidOutPages layOutPages(const ReportContent& content, QSizeF paper,
                         const QLocale& locale = QLocale(),
                         const std::function<void(int pages)>& pageDone = {});
