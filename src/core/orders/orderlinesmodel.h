#pragma once

#include "orderlines.h"

#include <QAbstractTableModel>
#include <QColor>
#include <array>
#include <optional>
#include <vector>

// The lines of the order shown, each in the row of its line number: the one model both programs
// show an order's lines through. The order window lays them out for entry, the browser with every
// stored field of a line.
class OrderLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Layout {
        // Rows for lines 1 to 999 (row 0 holds line 1), the line numbers as the vertical
        // heading; code, description, quantity, unit price and pack. C rows red, L white, R
        // green; any other status keeps the row's colour.
        Entry,
        // Row n holds line n, rows for lines up to 999 at least and more for a line numbered
        // above; the line number, code, description, quantity, price, value, line date,
        // received quantity, received date and status. C red, R green, S yellow, others white.
        Browse,
    };
    static constexpr int GridLines = 999;
    static constexpr int EntryColumns = 5;
    static constexpr int BrowseColumns = 10;
    // What the browser's description column shows for a line whose code is not in the catalogue.
    static constexpr const char* NoDescription = "No Item Description Found";

    explicit OrderLinesModel(Layout layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    Layout layout() const { return layout_; }

    // Shows these lines, every earlier one gone; no lines empties every row.
    void setLines(const std::vector<LineRow>& lines);
    // Empties every row and takes every row back to white.
    void clear() { setLines({}); }
    // Writes one line, as it stands now, into its row.
    void setLine(const LineRow& line);

    // The line shown with that number; nothing for an empty row.
    std::optional<LineRow> line(int number) const;
    // The number of the line written last; 0 when none is shown.
    int lastLine() const { return lastLine_; }
    // The model row that shows line `number`.
    int rowOf(int number) const;
    // The numbers of the lines shown, in line order.
    std::vector<int> lineNumbers() const;

    // Counts every change, so a step can tell whether it changed the lines.
    quint64 revision() const { return revision_; }

    // By line number: column 0 is the line number, then the layout's columns.
    QString cellText(int line, int column) const;
    QColor cellColour(int line, int column) const;

    // The texts an entry row shows for a line: code, description, quantity, unit price, pack.
    static std::array<QString, EntryColumns> entryTexts(const LineRow& line);

private:
    struct Row {
        std::optional<LineRow> line;
        QColor colour;
    };
    int lineAt(int row) const;
    QVariant text(const Row& row, int column) const;
    void writeRow(const LineRow& line);

    Layout layout_;
    std::vector<Row> rows_; // indexed by line number; 0 unused
    int lastLine_ = 0;
    qint64 lastRowid_ = -1;
    quint64 revision_ = 0;
};
