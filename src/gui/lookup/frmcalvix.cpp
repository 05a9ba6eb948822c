#include "frmcalvix.h"

#include "boxtable.h"
#include "linecolumns.h"
#include "miscmod.h"
#include "orderdesk.h"
#include "windowkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr BoxSpec VendorBoxes[browse::VendorFieldCount] = {
    {"Customer ID", 0},    {"Address", 0},    {"Address", 0},        {"Address", 0},
    {"County", 0},         {"Postcode", 0},   {"Representative", 0}, {"Reps Tel.", 0},
    {"Reps E-mail", 0},    {"Contact", 0},    {"Contact Tel.", 0},   {"Contact Fax", 0},
    {"Contact E-mail", 0}, {"Next Order", 0}, {"Deactivated", 0},    {"Order Form", 0}};

constexpr BoxSpec HeaderBoxes[browse::HeaderFieldCount] = {
    {"Order ID", 0},      {"Order date", 0},  {"Contact", 0},      {"Reference", 0},
    {"Status", 0},        {"Order Value", 0}, {"Print Date", 0},   {"Reprint Date", 0},
    {"Reprint Count", 0}, {"Export Date", 0}, {"Receive Date", 0}, {"Notes", 0},
    {"Notes", 0}};

constexpr const char* LineHeadings[] = {"Line",  "Item",    "Description", "Qty", "Price",
                                        "Value", "Ordered", "Received",    "Stat"};

// The grid's ten columns as parts of its width.
constexpr double ColumnDivisors[OrderLinesModel::BrowseColumns] = {27, 9.95, 2.6, 24, 14,
                                                                   12, 11,   24,  11, 36};

constexpr const char* ButtonCaptions[] = {
    "Find &Order", "Find &Reference", "Find &Date", "|<", "<", "&Print Order", ">", ">|", "E&xit"};

// The window's client area as designed, in twips.
constexpr int ClientWidthTwips = 11520;
constexpr int ClientHeightTwips = 8490;

// Shown only: read-only and green, out of the tab order, yet a click still lets the user select
// and copy a value.
void showOnly(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QColor(0, 255, 0));
    box->setPalette(pal);
}

QLabel* label(QWidget* parent, const QString& name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(name);
    return l;
}

// A button that may narrow to its caption on a small screen, where the style would keep it wider.
QPushButton* button(QWidget* parent, const QString& name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    const QString shown = b->text().remove(QLatin1Char('&'));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(shown) + 12);
    return b;
}

// Label and box pairs, `perRow` to a row.
void placePairs(QGridLayout* grid, const QList<QLabel*>& labels, const QList<QLineEdit*>& boxes,
                int perRow, int firstRow = 0) {
    for (int i = 0; i < boxes.size(); ++i) {
        const int row = firstRow + i / perRow;
        const int column = (i % perRow) * 2;
        grid->addWidget(labels[i], row, column);
        grid->addWidget(boxes[i], row, column + 1);
    }
}

} // namespace

frmcalvix::frmcalvix(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frmcalvix");
    setWindowTitle(QStringLiteral("Calvix"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QWidget* details = buildControls();
    RouteWindowKeys(this);

    const double perPixel = twipsPerPixel();
    // As designed, or wider where the font needs it, so that nothing scrolls on a screen with
    // room; a small or scaled screen gets a window that fits, its contents scrolling within it.
    const QSize wanted =
        QSize(qRound(ClientWidthTwips / perPixel), qRound(ClientHeightTwips / perPixel))
            .expandedTo(QSize(details->minimumSizeHint().width() + 12, 0));
    // Without a frame to measure yet, room is kept for a usual border and title bar.
    resize(wanted.boundedTo(AvailableArea(this).size() - QSize(16, 48)));
    CentreForm(nullptr, this);
}

frmcalvix::~frmcalvix() {
    leave();
}

QWidget* frmcalvix::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    vendors_ = new QComboBox(this);
    vendors_->setObjectName("cmbvendors");
    vendors_->setMinimumContentsLength(20);
    // A long vendor name shows in full in the open list without widening the window.
    vendors_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(vendors_, 1);
    const char* selectCaptions[] = {"Go", "Select Another"};
    for (int i = 0; i < 2; ++i) {
        select_ << button(this, QStringLiteral("cmdselvend(%1)").arg(i), selectCaptions[i]);
        top->addWidget(select_.last());
    }
    statLabel_ = label(this, "lblstat", "Vendor Status");
    top->addWidget(statLabel_);
    status_ = new QLineEdit(this);
    status_->setObjectName("txtvenstat");
    showOnly(status_);
    status_->setMaximumWidth(110);
    top->addWidget(status_);
    layout->addLayout(top);

    // Only the details scroll, so the vendor list and the buttons stay in reach on a small or
    // scaled screen.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QWidget* details = buildDetails();
    scroll->setWidget(details);
    layout->addWidget(scroll, 1);

    auto* infoRow = new QHBoxLayout;
    navInfo_ = new QLabel(this);
    navInfo_->setObjectName("lblnavinfo");
    info_ = new QLabel(this);
    info_->setObjectName("lblinfo");
    infoRow->addWidget(navInfo_);
    infoRow->addStretch();
    infoRow->addWidget(info_);
    layout->addLayout(infoRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(3);
    for (int i = 0; i < int(std::size(ButtonCaptions)); ++i) {
        buttons_ << button(this, QStringLiteral("cmdbutton(%1)").arg(i), ButtonCaptions[i]);
        buttonRow->addWidget(buttons_.last());
    }
    layout->addLayout(buttonRow);

    // Every way in from the user runs guarded: a file that fails to read is reported and the
    // browser goes on.
    auto guarded = [this](void (frmcalvix::*slot)()) {
        return [this, slot] { Guarded([this, slot] { (this->*slot)(); }); };
    };
    connect(select_[0], &QPushButton::clicked, this, guarded(&frmcalvix::go));
    connect(select_[1], &QPushButton::clicked, this, guarded(&frmcalvix::selectAnother));
    const browse::FindKind kinds[] = {browse::FindKind::Number, browse::FindKind::Reference,
                                      browse::FindKind::Date};
    for (int i = 0; i <= 2; ++i)
        connect(buttons_[i], &QPushButton::clicked, this,
                [this, kind = kinds[i]] { Guarded([this, kind] { find(kind); }); });
    for (int i : {3, 4, 6, 7})
        connect(buttons_[i], &QPushButton::clicked, this,
                [this, i] { Guarded([this, i] { navigate(i); }); });
    connect(buttons_[5], &QPushButton::clicked, this, guarded(&frmcalvix::printOrder));
    connect(buttons_[8], &QPushButton::clicked, this, &QWidget::close);
    return details;
}

QWidget* frmcalvix::buildDetails() {
    auto* details = new QWidget(this);
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* vendorGrid = new QGridLayout;
    vendorGrid->setHorizontalSpacing(4);
    vendorGrid->setVerticalSpacing(2);
    const BoxTable vendor =
        makeBoxes(details, VendorBoxes, "lblvend", "txtvend", BoxWidth::Stretched);
    vend_ = vendor.boxes;
    vendLabels_ = vendor.labels;
    placePairs(vendorGrid, vendLabels_, vend_, 4);
    layout->addLayout(vendorGrid);

    auto* headGrid = new QGridLayout;
    headGrid->setHorizontalSpacing(4);
    headGrid->setVerticalSpacing(2);
    const BoxTable header =
        makeBoxes(details, HeaderBoxes, "lblorderh", "txthead", BoxWidth::Stretched);
    head_ = header.boxes;
    headLabels_ = header.labels;
    for (QLineEdit* box : vend_ + head_)
        showOnly(box);
    // Eleven short fields four to a row, then the two notes side by side, each given room.
    placePairs(headGrid, headLabels_.mid(0, 11), head_.mid(0, 11), 4);
    for (int n = 0; n < 2; ++n) {
        headGrid->addWidget(headLabels_[11 + n], 3, n * 4);
        headGrid->addWidget(head_[11 + n], 3, n * 4 + 1, 1, 3);
    }
    layout->addLayout(headGrid);

    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    headings->setContentsMargins(0, 4, 0, 0);
    for (int i = 0; i < int(std::size(LineHeadings)); ++i) {
        QLabel* h = label(details, QStringLiteral("lblline(%1)").arg(i), LineHeadings[i]);
        h->setIndent(2);
        lineHeadings_ << h;
        headings->addWidget(h);
    }
    headings->addStretch();
    layout->addLayout(headings);

    // The lines are the browsing desk's, shown once a vendor is chosen.
    grid_ = new QTableView(details);
    grid_->setObjectName("flxlines");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 4);
    // The viewport's own resize: the grid's comes before its viewport has the new width.
    gridViewport_ = grid_->viewport();
    gridViewport_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    return details;
}

bool frmcalvix::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridViewport_ && event->type() == QEvent::Resize)
        placeColumns();
    return QWidget::eventFilter(watched, event);
}

void frmcalvix::placeColumns() {
    // The widths are parts of the grid's width less 10 twips, as designed, the description
    // giving room to a column whose texts or heading would be cut; the headings above line up
    // with the columns they name, "Received" over both receipt columns.
    const double w = gridViewport_->width() - 10 / twipsPerPixel();
    QList<int> designed;
    for (int c = 0; c < OrderLinesModel::BrowseColumns; ++c)
        designed << std::max(1, int(std::lround(w / ColumnDivisors[c])));
    const QFontMetrics cells(grid_->font());
    // A cell's text margins and the grid line beside it.
    const int margin =
        2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 4;
    const OrderLinesModel* lines = desk_ ? desk_->lines() : nullptr;
    QList<int> needed(OrderLinesModel::BrowseColumns, 0);
    const int lastRow = lines ? lines->rowCount() - 1 : OrderLinesModel::GridLines;
    needed[0] = cells.horizontalAdvance(QString::number(lastRow)) + margin;
    for (const int line : lines ? lines->lineNumbers() : std::vector<int>())
        for (int c = 1; c < OrderLinesModel::BrowseColumns; ++c)
            needed[c] =
                std::max(needed[c], cells.horizontalAdvance(lines->cellText(line, c)) + margin);
    for (int h = 0; h < lineHeadings_.size(); ++h) {
        QLabel* heading = lineHeadings_[h];
        const int text =
            heading->fontMetrics().horizontalAdvance(heading->text()) + 2 * heading->indent() + 2;
        const int c = h + (h >= 8 ? 1 : 0);
        // "Received" spans the quantity and date received; the date's column takes what is left.
        const int need = h == 7 ? text - std::max(needed[8], designed[8]) : text;
        needed[c] = std::max(needed[c], need);
    }
    const QList<int> widths = fitColumns(designed, needed, 2);
    for (int c = 0; c < OrderLinesModel::BrowseColumns; ++c)
        grid_->setColumnWidth(c, widths[c]);
    const int frame = grid_->frameWidth();
    for (int h = 0; h < lineHeadings_.size(); ++h) {
        int width = widths[h + (h >= 8 ? 1 : 0)];
        if (h == 7)
            width += widths[8];
        if (h == 0)
            width += frame;
        lineHeadings_[h]->setFixedWidth(width);
    }
}

bool frmcalvix::load() {
    showDetails(false);
    vendors_->clear();
    info_->setText(QStringLiteral("Please select a vendor to use"));
    const std::vector<browse::VendorEntry> entries = browse::vendorEntries(session_.sysconn);
    if (entries.empty()) {
        showMessage(QStringLiteral("There are no vendors to select, Calvix will now close"),
                    QStringLiteral("No Vendors"), MsgIcon::Exclamation);
        UnloadAllForms(session_);
        return false;
    }
    // The vendor chosen is the entry's data, never read back out of the text shown.
    for (const browse::VendorEntry& entry : entries) {
        vendors_->addItem(entry.text(), entry.code);
        const int at = vendors_->count() - 1;
        vendors_->setItemData(at, entry.name, NameRole);
        vendors_->setItemData(at, entry.deactivated(), DeactivatedRole);
    }
    // Nothing is chosen until the user chooses.
    vendors_->setCurrentIndex(-1);
    for (int i = 0; i <= 7; ++i)
        buttons_[i]->setEnabled(false);
    navInfo_->clear();
    return true;
}

void frmcalvix::showDetails(bool on) {
    for (QWidget* w : vend_)
        w->setVisible(on);
    for (QWidget* w : vendLabels_)
        w->setVisible(on);
    for (QWidget* w : head_)
        w->setVisible(on);
    for (QWidget* w : headLabels_)
        w->setVisible(on);
    for (QWidget* w : lineHeadings_)
        w->setVisible(on);
    grid_->setVisible(on);
    grid_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    select_[1]->setEnabled(on);
    select_[0]->setEnabled(!on);
    vendors_->setEnabled(!on);
}
