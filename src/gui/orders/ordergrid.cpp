#include "ordergrid.h"

#include "formhelpers.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <cmath>

namespace {

// Column widths in sixteenths of the grid's width, the row numbers first.
constexpr int sixteenths[OrderLinesModel::EntryColumns + 1] = {1, 2, 8, 1, 2, 1};

} // namespace

OrderGrid::OrderGrid(OrderLinesModel* lines, QWidget* parent) : QTableView(parent), lines_(lines) {
    setObjectName("flxitems");
    setModel(lines_);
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
    for (int c = 0; c < OrderLinesModel::EntryColumns; ++c)
        setColumnWidth(c, pixels(sixteenths[c + 1]));
}

void OrderGrid::showLine(int line) {
    if (line < 1 || line > OrderLinesModel::GridLines)
        return;
    setCurrentIndex(lines_->index(line - 1, 0));
    // Lines are shown from the top until the ninth, even in a grid not yet at its size, where
    // showing the line alone would scroll the first out of view.
    if (line >= 9)
        scrollTo(lines_->index(line - 9, 0), QAbstractItemView::PositionAtTop);
    else
        scrollToTop();
    // A grid too short for nine rows still shows the line itself.
    scrollTo(lines_->index(line - 1, 0), QAbstractItemView::EnsureVisible);
}

int OrderGrid::currentLine() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int OrderGrid::topLine() const {
    return rowAt(0) + 1;
}
