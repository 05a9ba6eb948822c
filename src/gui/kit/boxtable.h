#pragma once

#include <QList>
#include <QString>
#include <span>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// One row of a window's table of boxes: the label's text, the most characters the box takes
// (0 for no limit) and the box's tag, whose meaning each window gives ("1" required, say).
struct BoxSpec {
    const char* label;
    int maxLength;
    const char* tag = "";
};

// The labels and boxes made from a table, in table order.
struct BoxTable {
    QList<QLabel*> labels;
    QList<QLineEdit*> boxes;
};

// How a table's boxes are laid out in a grid.
enum class BoxArrangement {
    Column,          // one box a row, its label to its left
    RowLabelsAbove,  // one box a column, its label above it
    RowLabelsBeside, // all in one row, each label to the left of its box
};

// How wide a table's boxes are: fitted to what each can hold, or left to the layout, which
// stretches them with the window.
enum class BoxWidth { Fitted, Stretched };

// Makes a label named `labelName(i)` and a box named `boxName(i)` for each row of the table, the
// label the buddy of its box, with the box's maximum length and tag set and its width as asked.
BoxTable makeBoxes(QWidget* parent, std::span<const BoxSpec> table, const QString& labelName,
                   const QString& boxName, BoxWidth width = BoxWidth::Fitted);
// Places a table's labels and boxes in the grid, from its first row and column.
void placeBoxes(QGridLayout* grid, const BoxTable& table, BoxArrangement arrangement);
// Both at once; the boxes come back in table order.
QList<QLineEdit*> addBoxes(QGridLayout* grid, QWidget* parent, std::span<const BoxSpec> table,
                           const QString& labelName, const QString& boxName,
                           BoxArrangement arrangement = BoxArrangement::Column);

// The width a box needs to show `characters` average characters of its font, within bounds that
// keep a one-character box clickable and a long one from stretching the window past the screen.
int boxWidthFor(const QLineEdit* box, int characters);
