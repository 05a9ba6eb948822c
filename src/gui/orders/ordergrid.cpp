#include "ordergrid.h"

#include "formhelpers.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <cmath>

namespace {

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);

const char* const captions[OrderGridModel::Columns] = {"Code", "Description", "Qty", "Unit Price",
                                                       "Pack"};
// Column widths in sixteenths of the grid's width, the row numbers first.
constexpr int sixteenths[OrderGridModel::Columns + 1] = {1, 2, 8, 1, 2, 1};

} // namespace

OrderGridModel::OrderGridModel(QObject* parent)
    : QAbstractTableModel(parent), rows_(LineRows, Row{{}, White}) {}

int OrderGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : LineRows;
}

int OrderGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant OrderGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells[size_t(index.column())];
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

QVariant OrderGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < Columns ? QString::fromLatin1(captions[section]) : QVariant();
}

void OrderGridModel::clear() {
    for (Row& row : rows_)
        row = Row{{}, White};
    emit dataChanged(index(0, 0), index(LineRows - 1, Columns - 1));
}

void OrderGridModel::setLine(int line, const GridLine& cells, const QString& status) {
    if (line < 1 || line > LineRows)
        return;
    Row& row = rows_[size_t(line - 1)];
    row.cells = {cells.code, cells.descr, cells.qty, cells.price, cells.pack};
    if (status == QLatin1String("C"))
        row.colour = Red;
    else if (status == QLatin1String("L"))
        row.colour = White;
    else if (status == QLatin1String("R"))
        row.colour = Green;
    emit dataChanged(index(line - 1, 0), index(line - 1, Columns - 1));
}

QString OrderGridModel::cellText(int row, int column) const {
    if (row < 1 || row > LineRows || column < 0 || column > Columns)
        return {};
    return column == 0 ? QString::number(row) : rows_[size_t(row - 1)].cells[size_t(column - 1)];
}

QColor OrderGridModel::cellColour(int row, int column) const {
    if (row < 1 || row > LineRows || column < 1 || column > Columns)
        return {};
    return rows_[size_t(row - 1)].colour;
}

GridLine OrderGridModel::line(int row) const {
    if (row < 1 || row > LineRows)
        return {};
    const auto& c = rows_[size_t(row - 1)].cells;
    return {c[0], c[1], c[2], c[3], c[4]};
}

OrderGrid::OrderGrid(QWidget* parent) : QTableView(parent), model_(new OrderGridModel(this)) {
    setObjectName("flxitems");
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The current row keeps its status colour and is marked by a frame instead.
    setStyleSheet("QTableView::item:selected { background: transparent; color: black; "
                  "border-top: 2px solid black; border-bottom: 2px solid black; }");
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit lineDoubleClicked(index.row() + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit lineDoubleClicked(section + 1); });
    setWidths();
}

void OrderGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    setWidths();
}

void OrderGrid::setWidths() {
    const double tpp = twipsPerPixel();
    const double w = std::max(0.0, width() * tpp - 10);
    auto pixels = [&](int n) { return int(std::lround(std::round(w * n / 16) / tpp)); };
    verticalHeader()->setFixedWidth(pixels(sixteenths[0]));
    for (int c = 0; c < OrderGridModel::Columns; ++c)
        setColumnWidth(c, pixels(sixteenths[c + 1]));
}

void OrderGrid::showLine(int line) {
    if (line < 1 || line > OrderGridModel::LineRows)
        return;
    setCurrentIndex(model_->index(line - 1, 0));
    if (line >= 9)
        scrollTo(model_->index(line - 9, 0), QAbstractItemView::PositionAtTop);
    // A grid too short for nine rows still shows the line itself.
    scrollTo(model_->index(line - 1, 0), QAbstractItemView::EnsureVisible);
}

int OrderGrid::currentLine() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int OrderGrid::topLine() const {
    return rowAt(0) + 1;
}
