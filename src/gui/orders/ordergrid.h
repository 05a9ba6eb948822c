#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <array>
#include <vector>

// One line as the items grid shows it.
struct GridLine {
    QString code;
    QString descr;
    QString qty;
    QString price;
    QString pack;
};

// The items grid's cells: rows 1 to 999, row n holding order line n. Column 0 is the row number
// (the grid's fixed column), then code, description, quantity, unit price and pack.
class OrderGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int LineRows = 999;
    static constexpr int Columns = 5; // beside the fixed row-number column

    explicit OrderGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Empties every cell and takes every row back to white.
    void clear();
    // Writes row `line`; the colour follows the status (C red, L white, R green) and any other
    // status keeps the row's colour.
    void setLine(int line, const GridLine& cells, const QString& status);

    // By the grid's own numbering: column 0 the row number, 1 to 5 the cells.
    QString cellText(int row, int column) const;
    QColor cellColour(int row, int column) const;
    GridLine line(int row) const;

private:
    struct Row {
        std::array<QString, Columns> cells;
        QColor colour;
    };
    std::vector<Row> rows_;
};

// `flxitems`: the order's lines, one row per line number, coloured by status.
class OrderGrid : public QTableView {
    Q_OBJECT

public:
    explicit OrderGrid(QWidget* parent = nullptr);

    OrderGridModel* lines() const { return model_; }
    // Makes the line's row current and, from line 9 on, scrolls so that line − 8 is the top row.
    void showLine(int line);
    // The line number of the current row; 0 when none.
    int currentLine() const;
    // The first line row in view.
    int topLine() const;

signals:
    void lineDoubleClicked(int line);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setWidths();

    OrderGridModel* model_ = nullptr;
};
