#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What a filled template says, read from its HTML: paragraphs and tables with their text styles,
// ready to be laid out on pages of any size. Lengths are in layout units (see pagelayout.h).

struct TextStyle {
    enum Flag { Bold = 1, Italic = 2, Underline = 4 };
    int flags = 0;
    int size = 90; // 9 pt
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A run of text in one style. A span with lineBreak set ends the line instead of holding text.
struct Span {
    QString text;
    TextStyle style;
    bool lineBreak = false;
};

struct Paragraph {
    QList<Span> spans;
    Qt::Alignment align = Qt::AlignLeft;
    TextStyle style; // sets the height of an empty line
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool isEmpty() const { return spans.isEmpty(); }
};

// A width from the template: a share of the space there is, or a fixed length.
struct Length {
    double value = 0;
    bool percent = false;
    bool isSet() const { return value > 0; }
};

struct TableCell {
    Paragraph content;
    int colspan = 1;
    Length width;
    QColor background;
};

struct TableRow {
    QList<TableCell> cells;
};

struct Table {
    QList<TableRow> rows;
    // The first headerRows rows come from <thead> and start every page the table reaches.
    int headerRows = 0;
    bool border = false;
    int padding = 20;
    Length width;
    QList<Length> columnWidths; // from <col width="...">
};

// One place along a chart's axis: its label and a value for each series.
struct ChartRow {
    QString label;
    QList<double> values;
};

// A bar chart of a query's rows, drawn with its axes in a box of its own that never splits over
// two pages.
struct Chart {
    QString title;
    // A name for each series, shown as a legend when there are two or more.
    QStringList legend;
    QList<ChartRow> rows;
    Length width;
    double height = 0; // 0 for the usual height
};

struct Block {
    enum class Kind { Text, Grid, Rule, PageBreak, Chart };
    Kind kind = Kind::Text;
    Paragraph paragraph;
    Table table;
    Chart chart;
};

struct ReportContent {
    QString title;
    bool landscape = false;
    QList<Block> blocks;
};
