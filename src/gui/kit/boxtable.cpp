/*
 * Builds labelled line edits from BoxSpec tables and lays them out in a grid. makeBoxes creates a
 * label and a box for each entry, named by index and, when fitted, sized to the spec's length
 * through boxWidthFor. placeBoxes puts them in one of three arrangements, and addBoxes does both
 * and hands back only the boxes.
 */
#include "boxtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// A box for a few characters still takes a short word; a long one scrolls rather than widening
// the window further.
constexpr int MinCharacters = 4;
constexpr int MaxCharacters = 40;
// The character count used to size a box that has no maximum length.
constexpr int UnlimitedCharacters = 30;
} // namespace

int boxWidthFor(const QLineEdit* box, int characters) {
    // For example, a two-character skip box is sized for four characters. With 'M' 10 px and '0' 7
    // px wide, that is 10*4*3/4 + 7*4/4 = 37 px of text, before margin and frame.
    const int shown = std::clamp(characters, MinCharacters, MaxCharacters);
    const QFontMetrics metrics = box->fontMetrics();
    // Average width is too narrow for capitals and digits, which codes are made of.
    const int text = metrics.horizontalAdvance(QLatin1Char('M')) * shown * 3 / 4 +
                     metrics.horizontalAdvance(QLatin1Char('0')) * shown / 4;
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    // Two pixels of margin on each side of the text; the style then adds its own frame and
    // padding.
    const QSize content(text + 2 * 2, metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, box).width();
}

BoxTable makeBoxes(QWidget* parent, std::span<const BoxSpec> table, const QString& labelName,
                   const QString& boxName, BoxWidth width) {
    BoxTable made;
    for (size_t i = 0; i < table.size(); ++i) {
        const BoxSpec& spec = table[i];
        auto* label = new QLabel(QString::fromLatin1(spec.label), parent);
        label->setObjectName(QStringLiteral("%1(%2)").arg(labelName).arg(i));
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("%1(%2)").arg(boxName).arg(i));
        if (spec.maxLength > 0)
            box->setMaxLength(spec.maxLength);
        box->setProperty("tag", QString::fromLatin1(spec.tag));
        if (width == BoxWidth::Fitted)
            box->setFixedWidth(
                boxWidthFor(box, spec.maxLength > 0 ? spec.maxLength : UnlimitedCharacters));
        // The buddy lets the label's mnemonic move focus to its box.
        label->setBuddy(box);
        made.labels << label;
        made.boxes << box;
    }
    return made;
}

void placeBoxes(QGridLayout* grid, const BoxTable& table, BoxArrangement arrangement) {
    // Room to spare goes past the last box, keeping each label beside or above its box.
    const int boxes = int(table.boxes.size());
    // With three boxes side by side, labels take columns 0, 2 and 4, boxes take 1, 3 and 5, and
    // column 6 takes the stretch.
    switch (arrangement) {
    case BoxArrangement::Column:
        grid->setColumnStretch(2, 1);
        break;
    case BoxArrangement::RowLabelsAbove:
        grid->setColumnStretch(boxes, 1);
        break;
    case BoxArrangement::RowLabelsBeside:
        grid->setColumnStretch(2 * boxes, 1);
        break;
    }
    for (int i = 0; i < table.boxes.size(); ++i) {
        switch (arrangement) {
        case BoxArrangement::Column:
            grid->addWidget(table.labels[i], i, 0);
            grid->addWidget(table.boxes[i], i, 1, Qt::AlignLeft);
            break;
        case BoxArrangement::RowLabelsAbove:
            grid->addWidget(table.labels[i], 0, i);
            grid->addWidget(table.boxes[i], 1, i, Qt::AlignLeft);
            break;
        case BoxArrangement::RowLabelsBeside:
            grid->addWidget(table.labels[i], 0, 2 * i);
            grid->addWidget(table.boxes[i], 0, 2 * i + 1, Qt::AlignLeft);
            break;
        }
    }
}

QList<QLineEdit*> addBoxes(QGridLayout* grid, QWidget* parent, std::span<const BoxSpec> table,
                           const QString& labelName, const QString& boxName,
                           BoxArrangement arrangement) {
    const BoxTable made = makeBoxes(parent, table, labelName, boxName);
    placeBoxes(grid, made, arrangement);
    return made.boxes;
}
