#pragma once

#include "browse.h"

#include <QAbstractTableModel>
#include <vector>

// The lines of the order shown, each in the row of its line number, with the row numbers in the
// first column. The grid has rows for lines 1 to 999 and grows for a line numbered above that,
// so no line is ever left out.
class LineGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int Columns = 10;
    static constexpr int BaseRows = 1000;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows these lines, every earlier one gone; no lines clears the grid.
    void setLines(std::vector<browse::Line> lines);
    // The row of the line written last, the one the grid scrolls to; 0 when there is none.
    int lastRow() const { return lastRow_; }

    // The rows that hold a line.
    std::vector<int> filledRows() const;

    // The back colour of a line's cells for its status.
    static QColor statusColour(QChar status);

private:
    std::vector<browse::Line> lines_;
    std::vector<int> rowToLine_; // index into lines_, -1 for an empty row
    int lastRow_ = 0;
};

// Column widths for the grid: each column as designed, except that one too narrow for what it
// needs whole is widened with room taken from the column `giver`, which keeps at least half of
// its own width. When that room is short, each narrow column gets its share of it.
QList<int> fitColumns(const QList<int>& designed, const QList<int>& needed, int giver);
