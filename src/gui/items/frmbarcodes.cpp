/*
 * Shows the current vendor's barcode rules in an eight-row grid, one rule per row with its prefix,
 * skip counts and status, and lets the user add rules, edit a chosen one and switch rules off and
 * on. FillGrid and SaveRule write rows through WriteRow, which grows the grid, colours the row by
 * its status and scrolls the row into view. A double click either toggles the rule's status in the
 * store or, after Edit, loads the row into the three boxes, and Add then saves into that rule
 * rather than adding a new one. The row counters passed to WriteRow run one ahead of the 1-based
 * grid row they write.
 */
#include "frmbarcodes.h"

#include "barcoderules.h"
#include "itemstore.h"
#include "miscmod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Each entry gives a box its label and maximum length: nine characters for a prefix and two for
// each skip count.
constexpr BoxSpec boxTable[] = {{"Starts With", 9}, {"Skip First", 2}, {"Skip Last", 2}};
// Headings for the four grid columns; cellText numbers them from 1, because its column 0 is the
// row number.
constexpr const char* columnCaptions[] = {"Starts With", "Skip First", "Skip Last", "Status"};

// Rows the grid holds from the start; it grows when a vendor has more rules.
constexpr int GridRows = 99;
// Rows in view at once; a row written below them scrolls the grid.
constexpr int VisibleRows = 8;
// Passed to ParseCount as the limit for both skip counts, in step with the two-character boxes.
constexpr int MaxSkip = 99;

// Status texts written to the last column; ColourRow compares against Active, so any other text,
// Deactivated included, turns the row red.
const QString Active = QStringLiteral("Active");
const QString Deactivated = QStringLiteral("Deactivated");
// The rule's number is kept under this role on the prefix cell, where rowDoubleClicked reads it
// back.
constexpr int RuleRole = Qt::UserRole;

const QColor red(255, 0, 0);
const QColor white(255, 255, 255);

void warn(const char* text, const char* title) {
    showMessage(QString::fromLatin1(text), QString::fromLatin1(title), MsgIcon::Exclamation);
}

void askForRule() {
    showMessage(QStringLiteral("Please select a barcode rule to edit"),
                QStringLiteral("Double click a code"), MsgIcon::Information);
}

} // namespace

frmbarcodes::frmbarcodes(Session& session)
    : WorkingWindow(session, "frmbarcodes", QStringLiteral("Barcode Rules")) {
    auto* boxesRow = new QGridLayout;
    boxes_ =
        addBoxes(boxesRow, this, boxTable, "lblinfo", "txtinfo", BoxArrangement::RowLabelsAbove);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("MSFlexGrid");
    auto* buttonsRow = new QHBoxLayout;
    buttons_ = addButtons(buttonsRow, {"&Add", "&Edit", "E&xit"});
    routeEnter(boxes_);
    connect(buttons_[Add], &QPushButton::clicked, this, &frmbarcodes::onAdd);
    connect(buttons_[Edit], &QPushButton::clicked, this, &frmbarcodes::onEdit);
    connect(buttons_[Exit], &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(page());
    layout->addLayout(boxesRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonsRow);

    // Tab follows creation order: the boxes, then the buttons.
    ApplyMenuMask(session, session.vendwinmask);
    // SetupGrid must come first, since it creates the 99 rows whose items WriteRow writes into.
    SetupGrid();
    // FillGrid writes its first rule with counter 2, which WriteRow places in grid row 1.
    rowcount_ = 2;
    FillGrid();
    for (QLineEdit* box : boxes_)
        setBoxColour(box, requiredColour());
}

void frmbarcodes::SetupGrid() {
    grid_->setColumnCount(4);
    for (int c = 0; c < 4; ++c)
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(columnCaptions[c]));
    // Cells are never edited in place; every change goes through the boxes above the grid.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Fixed heights keep every row at the default section size, which the height sum below relies
    // on.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ensureRows(GridRows);
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    // The minimum and maximum heights are equal, so exactly eight rows are in view: the heading,
    // eight default-height rows and both frame edges.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            rowHeight * VisibleRows + 2 * grid_->frameWidth());
    grid_->setMaximumHeight(grid_->minimumHeight());
    // The columns share the width equally, each wide enough for the longest heading whole.
    QHeaderView* header = grid_->horizontalHeader();
    int widest = 0;
    for (int c = 0; c < header->count(); ++c)
        widest = std::max(widest, header->sectionSizeHint(c));
    header->setMinimumSectionSize(widest);
    grid_->setMinimumWidth(grid_->verticalHeader()->sizeHint().width() + widest * header->count() +
                           grid_->verticalScrollBar()->sizeHint().width() +
                           2 * grid_->frameWidth() + 2);
    // Double clicks on a cell and on a row number both reach rowDoubleClicked with the 1-based
    // row.
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { rowDoubleClicked(row + 1); });
    connect(grid_->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int row) { rowDoubleClicked(row + 1); });
}

// Grows the grid to at least rows rows and never shrinks it. Each new row gets its number heading
// and an empty item in all four columns, so WriteRow and ColourRow can call item() and
// verticalHeaderItem() without null checks.
void frmbarcodes::ensureRows(int rows) {
    const int had = grid_->rowCount();
    if (rows <= had)
        return;
    grid_->setRowCount(rows);
    for (int r = had; r < rows; ++r) {
        grid_->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < 4; ++c)
            grid_->setItem(r, c, new QTableWidgetItem);
    }
    // The scroll range must know of the new rows before a row is scrolled into view.
    grid_->doItemsLayout();
}

int frmbarcodes::rowCount() const {
    return grid_->rowCount();
}

QString frmbarcodes::cellText(int row, int column) const {
    // A row outside 1 to rowCount, or a missing item, gives an empty string.
    if (row < 1 || row > grid_->rowCount())
        return {};
    const QTableWidgetItem* item =
        column == 0 ? grid_->verticalHeaderItem(row - 1) : grid_->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

QColor frmbarcodes::cellColour(int row, int column) const {
    if (row < 1 || row > grid_->rowCount())
        return {};
    const QTableWidgetItem* item =
        column == 0 ? grid_->verticalHeaderItem(row - 1) : grid_->item(row - 1, column - 1);
    return item ? item->background().color() : QColor();
}

int frmbarcodes::topRow() const {
    // rowAt(0) is -1 when no row lies at the top of the view, which makes the result 0.
    return grid_->rowAt(0) + 1;
}

void frmbarcodes::FillGrid() {
    WaitCursor wait;
    // Active rules first.
    for (const BarcodeRule& rule : barcodestore::All(session().vendconn)) {
        WriteRow(rowcount_, rule);
        ++rowcount_;
    }
    // With n rules rowcount_ ends at n + 1, the counter of the last rule written. With none it
    // steps from 2 back to 1, so the next added rule, written at rowcount_ + 1, lands on row 1.
    if (rowcount_ != 1)
        --rowcount_;
}

void frmbarcodes::WriteRow(int counter, const BarcodeRule& rule) {
    const int row = counter - 1;
    // This only grows the grid when the rule falls below the rows it already has, past the 99 made
    // at the start.
    ensureRows(row);
    const int r = row - 1;
    grid_->item(r, 0)->setText(rule.codestart);
    // The rule's number travels with the prefix cell so that a later double click can find the
    // rule.
    grid_->item(r, 0)->setData(RuleRole, rule.codenum);
    grid_->item(r, 1)->setText(QString::number(rule.skipfirst));
    grid_->item(r, 2)->setText(QString::number(rule.skiplast));
    grid_->item(r, 3)->setText(rule.active ? Active : Deactivated);
    ColourRow(row);
    // For example, counter 10 writes grid row 9 (index 8). Being past eight, it scrolls index 1 to
    // the top, so rows 2 to 9 are shown with the written row last.
    if (counter > VisibleRows)
        grid_->scrollTo(grid_->model()->index(counter - VisibleRows - 1, 0),
                        QAbstractItemView::PositionAtTop);
}

// Colours the row number and all four cells together from the status text already in the row, so
// the status must be written before this is called.
void frmbarcodes::ColourRow(int row) {
    const QColor colour = cellText(row, 4) == Active ? white : red;
    grid_->verticalHeaderItem(row - 1)->setBackground(colour);
    for (int c = 0; c < 4; ++c)
        grid_->item(row - 1, c)->setBackground(colour);
}

void frmbarcodes::rowDoubleClicked(int row) {
    if (row < 1 || row > grid_->rowCount())
        return;
    const QTableWidgetItem* prefixCell = grid_->item(row - 1, 0);
    clickedPrefix_ = prefixCell->text();
    // An empty prefix marks a row with no rule; clickedRule_ 0 then blocks toggling here and
    // saving in onAdd.
    clickedRule_ = clickedPrefix_.isEmpty() ? 0 : prefixCell->data(RuleRole).toInt();
    // After Edit, the row is only loaded into the boxes, even when it is empty; onAdd refuses to
    // save until the click has chosen a rule.
    if (editmode_) {
        editrow_ = row;
        for (int i = 0; i < 3; ++i)
            boxes_[i]->setText(cellText(row, i + 1));
        boxes_[Prefix]->setFocus();
        return;
    }
    if (clickedRule_ == 0)
        return;
    // Outside edit mode the click flips the rule's status in the store. When no status comes back,
    // the text stays as it was and the row is recoloured from it.
    const std::optional<bool> active = barcodestore::ToggleStatus(session().vendconn, clickedRule_);
    if (active)
        grid_->item(row - 1, 3)->setText(*active ? Active : Deactivated);
    ColourRow(row);
}

bool frmbarcodes::ValidateRule() {
    // The prefix is upper-cased in the box before any check, so the saved rule and the duplicate
    // search both see capitals.
    boxes_[Prefix]->setText(ToUpper(boxes_[Prefix]->text()));
    // Each failure warns and puts the cursor in the box at fault; the checks run in box order, so
    // only the first fault is reported.
    auto fail = [&](int index, const char* text, const char* title) {
        warn(text, title);
        boxes_[index]->setFocus();
        return false;
    };
    if (boxes_[Prefix]->text().isEmpty())
        return fail(Prefix, "Please enter a valid barcode value", "Invalid value");
    // Counts are whole numbers from 0: a negative or fractional count would cut nonsense.
    if (!ParseCount(boxes_[SkipFirst]->text(), MaxSkip))
        return fail(SkipFirst, "Please enter a valid number of charaters to skip", "Invalid data");
    if (!ParseCount(boxes_[SkipLast]->text(), MaxSkip))
        return fail(SkipLast,
                    "You have entered an invalid number, please enter a valid number of "
                    "charaters to skip",
                    "Invalid data");
    return true;
}

void frmbarcodes::SaveRule(SaveMode mode) {
    Database& db = session().vendconn;
    BarcodeRule rule;
    rule.codestart = boxes_[Prefix]->text();
    // The counts are taken as present because onAdd validates the boxes just before calling this.
    rule.skipfirst = *ParseCount(boxes_[SkipFirst]->text(), MaxSkip);
    rule.skiplast = *ParseCount(boxes_[SkipLast]->text(), MaxSkip);
    if (mode == SaveMode::NewRule) {
        // The store hands back the new rule's number. rowcount_ is stepped first so that the rule
        // goes into the row after the last one.
        rule.codenum = barcodestore::Add(db, rule.codestart, rule.skipfirst, rule.skiplast);
        ++rowcount_;
        WriteRow(rowcount_, rule);
        clearBoxes();
    } else {
        rule.codenum = clickedRule_;
        barcodestore::Update(db, rule.codenum, rule.codestart, rule.skipfirst, rule.skiplast);
        // editrow_ + 1 is the counter for the chosen row, so the rule is rewritten in place; edit
        // mode then ends.
        WriteRow(editrow_ + 1, rule);
        clearBoxes();
        editmode_ = false;
        editrow_ = 0;
    }
    boxes_[Prefix]->setFocus();
}

void frmbarcodes::clearBoxes() {
    for (QLineEdit* box : boxes_)
        box->clear();
}

void frmbarcodes::onAdd() {
    if (!ValidateRule())
        return;
    const QString prefix = boxes_[Prefix]->text();
    if (editmode_) {
        // Saving needs a rule to save into: a double click on an empty row chose none.
        if (editrow_ == 0 || clickedRule_ == 0) {
            askForRule();
            return;
        }
        // Another rule with the same prefix would make both ambiguous to switch off or edit.
        if (barcodestore::WithPrefix(session().vendconn, prefix, clickedRule_)) {
            warn("This barcode prefix has already been used, please enter a new barcode prefix",
                 "Duplicate detected");
            return;
        }
        SaveRule(SaveMode::ChosenRule);
        return;
    }
    if (barcodestore::WithPrefix(session().vendconn, prefix)) {
        warn("This barcode prefix has already been used, please enter a new barcode prefix",
             "Duplicate detected");
        return;
    }
    SaveRule(SaveMode::NewRule);
}

// Only arms edit mode; the rule is chosen by the next double click, and edit mode lasts until a
// save.
void frmbarcodes::onEdit() {
    editmode_ = true;
    askForRule();
}

// Enter moves from the prefix to skip first, then to skip last, then to Add, going on only when
// the box holds valid text; the prefix is upper-cased as in ValidateRule.
void frmbarcodes::enterPressed(int index) {
    QLineEdit* box = boxes_[index];
    if (index == Prefix) {
        box->setText(ToUpper(box->text()));
        if (!box->text().isEmpty())
            boxes_[SkipFirst]->setFocus();
        else
            warn("Please enter a valid barcode value", "Invalid Data");
        return;
    }
    if (ParseCount(box->text(), MaxSkip)) {
        if (index == SkipFirst)
            boxes_[SkipLast]->setFocus();
        else
            buttons_[Add]->setFocus();
    } else {
        warn("Please enter a valid number of charaters to skip", "Invalid data");
    }
}

// Restores the vendor menu mask that the constructor replaced with the window mask.
void frmbarcodes::leave() {
    ApplyMenuMask(session(), session().vendmask);
}

// The window is created and shown, and this returns without waiting for it to close.
frmbarcodes* ShowBarcodeRules(Session& session) {
    auto* window = new frmbarcodes(session);
    window->show();
    return window;
}
