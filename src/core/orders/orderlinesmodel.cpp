/*
 * Holds an order's lines in a vector indexed by line number and shows them to Qt views in one of
 * two layouts fixed at construction. setLines rebuilds every slot and setLine rewrites one. Both
 * go through writeRow, which stores the line, picks the row colour from its status letter and
 * tracks the line with the highest rowid, and both bump the revision counter. data and headerData
 * turn view rows into line numbers through lineAt, while cellText and cellColour take line numbers
 * directly.
 */
#include "orderlinesmodel.h"

#include "orderstore.h"
#include "statusletter.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);

const char* const entryCaptions[OrderLinesModel::EntryColumns] = {"Code", "Description", "Qty",
                                                                  "Unit Price", "Pack"};

QString receivedDateText(const QDate& date) {
    // The date a line starts with stands for nothing received yet.
    if (date == dates::NothingReceived)
        return QStringLiteral("NULL");
    return dates::shortDate(date);
}

} // namespace

// Starts with slots 0 to GridLines, each empty and white; slot 0 never holds a line in either
// layout.
OrderLinesModel::OrderLinesModel(Layout layout, QObject* parent)
    : QAbstractTableModel(parent), layout_(layout), rows_(GridLines + 1, Row{std::nullopt, White}) {
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Entry shows exactly GridLines rows because it skips slot 0; Browse shows every slot, so its
    // row 0 stays blank.
    return layout_ == Layout::Entry ? GridLines : int(rows_.size());
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return layout_ == Layout::Entry ? EntryColumns : BrowseColumns;
}

int OrderLinesModel::lineAt(int row) const {
    return layout_ == Layout::Entry ? row + 1 : row;
}

int OrderLinesModel::rowOf(int number) const {
    return layout_ == Layout::Entry ? number - 1 : number;
}

std::array<QString, OrderLinesModel::EntryColumns>
OrderLinesModel::entryTexts(const LineRow& line) {
    return {line.code, line.descr, QString::number(line.qty), line.price.toString(),
            QString::number(line.packqty)};
}

// Entry cells are always strings, an empty one for a slot with no line. Browse cells keep their
// own types, and an empty slot gives an invalid variant. Browse column 0 is answered in data, so
// the default branch serves column 9, the status letter.
QVariant OrderLinesModel::text(const Row& row, int column) const {
    if (layout_ == Layout::Entry)
        return row.line ? entryTexts(*row.line)[size_t(column)] : QString();
    if (!row.line)
        return {};
    const LineRow& l = *row.line;
    switch (column) {
    case 1:
        return l.code;
    case 2:
        return l.itemFound ? l.descr : QString::fromLatin1(NoDescription);
    case 3:
        return l.qty;
    case 4:
        return l.price.toEditString();
    case 5:
        return l.lineval.toEditString();
    case 6:
        return dates::shortDate(l.linedate);
    case 7:
        return l.recvqty;
    case 8:
        return receivedDateText(l.recvdate);
    default:
        return letterText(l.status);
    }
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int number = lineAt(index.row());
    if (number < 0 || number >= int(rows_.size()))
        return {};
    const Row& row = rows_[size_t(number)];
    if (layout_ == Layout::Entry) {
        switch (role) {
        case Qt::DisplayRole:
            return text(row, index.column());
        case Qt::BackgroundRole:
            return row.colour;
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (index.column() == 0) {
        // The fixed column: line numbers on the colour of a heading.
        if (role == Qt::DisplayRole && number > 0)
            return number;
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    if (role == Qt::BackgroundRole)
        return QBrush(row.colour);
    if (role != Qt::DisplayRole)
        return {};
    return text(row, index.column());
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Browse keeps Qt's default headings; Entry labels rows with line numbers and columns from
    // entryCaptions.
    if (layout_ == Layout::Browse)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < EntryColumns ? QString::fromLatin1(entryCaptions[section])
                                                  : QVariant();
}

void OrderLinesModel::writeRow(const LineRow& line) {
    if (line.line < 1 || line.line >= int(rows_.size()))
        return;
    Row& row = rows_[size_t(line.line)];
    row.line = line;
    const QChar status = line.status;
    if (layout_ == Layout::Entry) {
        // A status other than C, L or R leaves the slot's colour: white after setLines, the
        // previous colour after setLine.
        if (status == orderstatus::Cancelled)
            row.colour = Red;
        else if (status == orderstatus::Live)
            row.colour = White;
        else if (status == orderstatus::Received)
            row.colour = Green;
    } else {
        row.colour = status == orderstatus::Cancelled      ? Red
                     : status == orderstatus::Received     ? Green
                     : status == orderstatus::PartReceived ? Yellow
                                                           : White;
    }
    if (line.rowid >= lastRowid_) {
        lastRowid_ = line.rowid;
        lastLine_ = line.line;
    }
}

void OrderLinesModel::setLines(const std::vector<LineRow>& lines) {
    // Entry keeps GridLines lines; Browse grows to its highest line number but never below
    // GridLines, so lines up to 1200 give 1201 slots.
    int highest = GridLines;
    if (layout_ == Layout::Browse)
        for (const LineRow& l : lines)
            highest = std::max(highest, l.line);
    ++revision_;
    // A size change needs a model reset so views re-read the row count; otherwise one dataChanged
    // over every cell is enough.
    const bool resized = size_t(highest + 1) != rows_.size();
    if (resized)
        beginResetModel();
    rows_.assign(size_t(highest + 1), Row{std::nullopt, White});
    // Cleared before rewriting, so lastLine_ reflects only the new lines and stays 0 when there
    // are none.
    lastLine_ = 0;
    lastRowid_ = -1;
    for (const LineRow& l : lines)
        writeRow(l);
    if (resized)
        endResetModel();
    else
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void OrderLinesModel::setLine(const LineRow& line) {
    if (layout_ == Layout::Browse && line.line >= int(rows_.size())) {
        // A line numbered past the rows there are: the rows grow to hold it.
        std::vector<LineRow> lines;
        // The shown lines are collected in slot order with the new one last, so setLines resets
        // the model and recomputes lastLine_ from rowids.
        for (const Row& row : rows_)
            if (row.line)
                lines.push_back(*row.line);
        lines.push_back(line);
        setLines(lines);
        return;
    }
    if (line.line < 1 || line.line >= int(rows_.size()))
        return;
    ++revision_;
    writeRow(line);
    // Entry slot 5 sits in view row 4; only that row's cells are announced.
    const int row = rowOf(line.line);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::optional<LineRow> OrderLinesModel::line(int number) const {
    if (number < 1 || number >= int(rows_.size()))
        return std::nullopt;
    return rows_[size_t(number)].line;
}

std::vector<int> OrderLinesModel::lineNumbers() const {
    std::vector<int> numbers;
    for (int n = 1; n < int(rows_.size()); ++n)
        if (rows_[size_t(n)].line)
            numbers.push_back(n);
    return numbers;
}

QString OrderLinesModel::cellText(int line, int column) const {
    // Column may equal columnCount because column 0 is the added line-number column; Browse column
    // 10 is refused by the check below.
    if (line < 1 || line >= int(rows_.size()) || column < 0 || column > columnCount())
        return {};
    if (column == 0)
        return QString::number(line);
    // Entry's model has no number column, so cellText(3, 1) reads model column 0, the code; Browse
    // columns map one to one.
    const int modelColumn = layout_ == Layout::Entry ? column - 1 : column;
    if (modelColumn >= columnCount())
        return {};
    return text(rows_[size_t(line)], modelColumn).toString();
}

QColor OrderLinesModel::cellColour(int line, int column) const {
    // Column 0 and bad lines give an invalid QColor; every other column of a line shares the row
    // colour.
    if (line < 1 || line >= int(rows_.size()) || column < 1 || column > columnCount())
        return {};
    return rows_[size_t(line)].colour;
}
