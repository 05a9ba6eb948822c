/*
 * A table model that puts each order line in the row named by its line number and leaves the rows
 * between them empty. `rowToLine_` maps each row to an index in `lines_`, or -1, and `data`
 * answers through it. Column 0 holds row numbers on a heading colour. The other columns show line
 * fields, with each row's background taken from the line's status. `setLines` rebuilds the map
 * whole inside a model reset.
 */
#include "linegrid.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

int LineGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rowToLine_.size());
}

int LineGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

// Any other status, and the null character used for empty rows, falls to white.
QColor LineGridModel::statusColour(QChar status) {
    switch (status.unicode()) {
    case u'C':
        return QColor(255, 0, 0);
    case u'R':
        return QColor(0, 255, 0);
    case u'S':
        return QColor(255, 255, 0);
    default:
        return QColor(255, 255, 255);
    }
}

QVariant LineGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (column == 0) {
        // The fixed column: row numbers on the colour of a heading.
        if (role == Qt::DisplayRole && row > 0)
            return row;
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    const int at = rowToLine_[size_t(row)];
    if (role == Qt::BackgroundRole)
        return QBrush(statusColour(at < 0 ? QChar() : lines_[size_t(at)].status));
    if (role != Qt::DisplayRole || at < 0)
        return {};
    const browse::Line& l = lines_[size_t(at)];
    switch (column) {
    case 1:
        return l.code;
    case 2:
        return l.descr;
    case 3:
        return l.qty;
    case 4:
        return l.price.toEditString();
    case 5:
        return l.lineval.toEditString();
    case 6:
        return browse::lineDateText(l.linedate);
    case 7:
        return l.recvqty;
    case 8:
        return browse::receivedDateText(l.recvdate);
    default:
        return l.status.isNull() ? QString() : QString(l.status);
    }
}

void LineGridModel::setLines(std::vector<browse::Line> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    // There are at least BaseRows rows, more when a line needs them: a line numbered 1500 makes
    // 1501 rows.
    int rows = BaseRows;
    for (const browse::Line& l : lines_)
        rows = std::max(rows, l.line + 1);
    rowToLine_.assign(size_t(rows), -1);
    lastRow_ = 0;
    // Written in the order read, so a later line with the same number takes the row.
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int row = lines_[i].line;
        // Rows 0 and below get no line, which keeps the index into `rowToLine_` in range.
        if (row < 1)
            continue;
        rowToLine_[size_t(row)] = int(i);
        // This is the last line in read order, which need not be the highest row.
        lastRow_ = row;
    }
    endResetModel();
}

// Rows come out in ascending order.
std::vector<int> LineGridModel::filledRows() const {
    std::vector<int> rows;
    for (int row = 0; row < int(rowToLine_.size()); ++row)
        if (rowToLine_[size_t(row)] >= 0)
            rows.push_back(row);
    return rows;
}

QList<int> fitColumns(const QList<int>& designed, const QList<int>& needed, int giver) {
    QList<int> widths = designed;
    int short_ = 0;
    for (int c = 0; c < widths.size(); ++c)
        if (c != giver)
            short_ += std::max(0, needed.value(c) - widths[c]);
    // Example: designed {100,40,60}, needed {0,70,90}, giver 0. The shortfall is 30+30=60, but the
    // room is min(60,50)=50. Each column then gets 30*50/60=25, giving {50,65,85}.
    const int room = std::min(short_, designed.value(giver) / 2);
    if (room <= 0)
        return widths;
    int given = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (c == giver)
            continue;
        const int lack = std::max(0, needed.value(c) - widths[c]);
        // The product is taken in 64 bits so a large lack times room cannot overflow int. Rounding
        // down can leave part of the room unused.
        const int share = int(qint64(lack) * room / short_);
        widths[c] += share;
        given += share;
    }
    widths[giver] -= given;
    return widths;
}
