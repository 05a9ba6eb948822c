#pragma once

#include "orderlinesmodel.h"

#include <QTableView>

// `flxitems`: the order's lines, one row per line number, coloured by status.
class OrderGrid : public QTableView {
    Q_OBJECT

public:
    OrderGrid(OrderLinesModel* lines, QWidget* parent = nullptr);

    OrderLinesModel* lines() const { return lines_; }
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

    OrderLinesModel* lines_ = nullptr;
};
