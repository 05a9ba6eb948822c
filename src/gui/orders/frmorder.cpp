#include "frmorder.h"

#include "miscmod.h"
#include "orderactions.h"
#include "ordergrid.h"
#include "orderlines.h"
#include "orderstore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct BoxDef {
    const char* label;
    int maxLength; // 0: no limit of its own
    const char* tag;
};

// Tag "2": shown only, never typed into.
constexpr BoxDef headerTable[] = {
    {"Order Number", 10, "2"}, {"Order Date", 0, "2"},  {"Contact Name", 28, ""},
    {"Reference", 28, ""},     {"Notes", 100, ""},      {"Notes", 100, ""},
    {"Status", 0, "2"},        {"Total Value", 0, "2"},
};

// Tag "1": the box to fill when the group opens.
constexpr BoxDef itemTable[] = {
    {"Code", 25, "1"},      {"Decription", 55, "2"}, {"Qty", 5, "2"},
    {"Unit Price", 8, "2"}, {"Pack", 5, "2"},
};

constexpr const char* modeCaptions[] = {"&New Order",    "&Load Order",    "&Print Order",
                                        "&Export Order", "&Receive Order", "E&xit"};
constexpr const char* navCaptions[] = {"|<", "<", "Select", ">", ">|"};

// Where Enter in a header box goes next; -1 for the boxes it does nothing in.
constexpr int headerEnterNext[] = {
    -1, -1, frmorder::Reference, frmorder::Note1, frmorder::Note2, -1, -1, -1};

// Indexes of the Enter-routed boxes: the header first, then the item boxes.
constexpr int HeaderCount = 8;
constexpr int ItemCount = 5;

const QString LiveLabel = QStringLiteral("L - Live");
const QString ReopenedLabel = QStringLiteral("L - LIVE");

QString statusLabel(QChar status) {
    switch (status.unicode()) {
    case 'P':
        return QStringLiteral("P - PRINTED");
    case 'X':
        return QStringLiteral("X - EXPORTED");
    case 'S':
        return QStringLiteral("S - PART RECEIVED");
    default:
        return QString(status);
    }
}

} // namespace

int frmorder::itemMaxLength(int index) {
    return itemTable[index].maxLength;
}

frmorder::frmorder(Session& session)
    : WorkingWindow(session, "frmorder", QStringLiteral("Order Form")),
      actions_(MakeOrderActions()) {
    buildControls();
    connectControls();
    setTabOrder();
    ApplyMenuMask(session, session.vendwinmask);

    // A comfortable working size where the screen has room for it.
    setComfortableSize(QSize(900, 640));
}

frmorder::~frmorder() = default;

void frmorder::setActions(std::unique_ptr<OrderActions> actions) {
    actions_ = std::move(actions);
}

void frmorder::buildControls() {
    auto* modeRow = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(modeCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdbutton(%1)").arg(i));
        modeRow->addWidget(b);
        modeButtons_ << b;
    }

    auto* headerGrid = new QGridLayout;
    for (int i = 0; i < HeaderCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(headerTable[i].label), this);
        label->setObjectName(QStringLiteral("lblheader(%1)").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtheader(%1)").arg(i));
        if (headerTable[i].maxLength > 0)
            box->setMaxLength(headerTable[i].maxLength);
        box->setProperty("tag", QString::fromLatin1(headerTable[i].tag));
        label->setBuddy(box);
        headers_ << box;
        headerLabels_ << label;
    }
    // Two boxes a row, the notes lines each across the whole width.
    const int place[HeaderCount][3] = {{0, 0, 1}, {0, 2, 1}, {1, 0, 1}, {1, 2, 1},
                                       {2, 0, 3}, {3, 0, 3}, {4, 0, 1}, {4, 2, 1}};
    for (int i = 0; i < HeaderCount; ++i) {
        headerGrid->addWidget(headerLabels_[i], place[i][0], place[i][1]);
        headerGrid->addWidget(headers_[i], place[i][0], place[i][1] + 1, 1, place[i][2]);
    }
    headerGrid->setColumnStretch(1, 1);
    headerGrid->setColumnStretch(3, 1);

    startOrder_ = new QPushButton(QStringLiteral("Start Order"), this);
    startOrder_->setObjectName("cmdstartorder");
    editOrder_ = new QPushButton(QStringLiteral("Edit Order Info."), this);
    editOrder_->setObjectName("cmdedit");
    saveUnknown_ = new QCheckBox(QStringLiteral("Save Unknown Items"), this);
    saveUnknown_->setObjectName("chkunknown");
    cancelOrder_ = new QPushButton(QStringLiteral("Cancel Order"), this);
    cancelOrder_->setObjectName("cmdcancelord");
    auto* orderButtons = new QVBoxLayout;
    orderButtons->addWidget(startOrder_);
    orderButtons->addWidget(editOrder_);
    orderButtons->addWidget(saveUnknown_);
    orderButtons->addWidget(cancelOrder_);
    orderButtons->addStretch();

    auto* headerRow = new QHBoxLayout;
    headerRow->addLayout(headerGrid, 1);
    headerRow->addLayout(orderButtons);

    auto* navRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(navCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdnavbutton(%1)").arg(i));
        navRow->addWidget(b);
        navButtons_ << b;
    }
    navInfo_ = new QLabel(this);
    navInfo_->setObjectName("lblnavinfo");
    cancelList_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelList_->setObjectName("cmdcancelld");
    navRow->addWidget(navInfo_, 1);
    navRow->addWidget(cancelList_);

    info_ = new QLabel(this);
    info_->setObjectName("lblinfo");
    QFont bold = info_->font();
    bold.setBold(true);
    info_->setFont(bold);

    auto* itemGrid = new QGridLayout;
    for (int i = 0; i < ItemCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(itemTable[i].label), this);
        label->setObjectName(QStringLiteral("lblitem(%1)").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtitem(%1)").arg(i));
        box->setMaxLength(itemTable[i].maxLength);
        box->setProperty("tag", QString::fromLatin1(itemTable[i].tag));
        label->setBuddy(box);
        itemGrid->addWidget(label, 0, i);
        itemGrid->addWidget(box, 1, i);
        items_ << box;
        itemLabels_ << label;
    }
    // The code and the description want the room; five digits need little.
    const int stretch[ItemCount] = {3, 6, 1, 2, 1};
    for (int i = 0; i < ItemCount; ++i)
        itemGrid->setColumnStretch(i, stretch[i]);
    findItem_ = new QPushButton(QStringLiteral("Find Item"), this);
    findItem_->setObjectName("cmdfinditem");
    itemGrid->addWidget(findItem_, 1, ItemCount);

    receivedLabel_ = new QLabel(QStringLiteral("Rcvd"), this);
    receivedLabel_->setObjectName("lblrcvqty");
    receivedQty_ = new QLineEdit(this);
    receivedQty_->setObjectName("txtrcvqty");
    receivedQty_->setMaxLength(5);
    receivedLabel_->setBuddy(receivedQty_);
    receiveAll_ = new QPushButton(QStringLiteral("Receive All"), this);
    receiveAll_->setObjectName("cmdrecv");
    itemGrid->addWidget(receivedLabel_, 0, ItemCount + 1);
    itemGrid->addWidget(receivedQty_, 1, ItemCount + 1);
    itemGrid->addWidget(receiveAll_, 1, ItemCount + 2);
    itemGrid->setColumnStretch(ItemCount + 1, 1);

    grid_ = new OrderGrid(this);

    // The groups come and go; the window keeps its shape meanwhile.
    QList<QWidget*> steady{startOrder_, editOrder_,     cancelOrder_, cancelList_, navInfo_,
                           findItem_,   receivedLabel_, receivedQty_, receiveAll_};
    for (QPushButton* b : navButtons_)
        steady << b;
    for (int i = 0; i < ItemCount; ++i)
        steady << items_[i] << itemLabels_[i];
    for (QWidget* w : steady) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* layout = new QVBoxLayout(page());
    layout->addLayout(modeRow);
    layout->addLayout(headerRow);
    layout->addLayout(navRow);
    layout->addWidget(info_);
    layout->addLayout(itemGrid);
    layout->addWidget(grid_, 1);

    QList<QLineEdit*> routed = headers_;
    routed << items_ << receivedQty_;
    routeEnter(routed);
    // Tab in the item boxes is one of their keys too (routeEnter already watches txtrcvqty).
    for (QLineEdit* box : items_)
        box->installEventFilter(this);
}

void frmorder::connectControls() {
    // Every way in from the user runs through guarded(), so a database that refuses a step is
    // reported instead of ending the program.
    auto run = [this](void (frmorder::*step)()) {
        return [this, step] { guarded([this, step] { (this->*step)(); }); };
    };
    for (int i = 0; i < 6; ++i)
        connect(modeButtons_[i], &QPushButton::clicked, this,
                [this, i] { guarded([this, i] { modeButton(i); }); });
    for (int i = 0; i < 5; ++i)
        connect(navButtons_[i], &QPushButton::clicked, this,
                [this, i] { guarded([this, i] { i == Select ? selectOrder() : navigate(i); }); });
    connect(cancelList_, &QPushButton::clicked, this, run(&frmorder::cancelList));
    connect(startOrder_, &QPushButton::clicked, this, run(&frmorder::startOrder));
    connect(editOrder_, &QPushButton::clicked, this, run(&frmorder::editOrderInfo));
    connect(cancelOrder_, &QPushButton::clicked, this, run(&frmorder::cancelOrder));
    connect(findItem_, &QPushButton::clicked, this, run(&frmorder::finditem));
    connect(receiveAll_, &QPushButton::clicked, this, run(&frmorder::receiveAll));
    connect(grid_, &OrderGrid::lineDoubleClicked, this,
            [this](int line) { guarded([this, line] { pickLine(line); }); });
}

void frmorder::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const DataError& e) {
        // Each write is one transaction, so what failed left nothing behind; the boxes keep
        // what was typed for another try.
        showMessage(QStringLiteral("The vendor's database could not be read or written, so this "
                                   "step has not been kept:\n") +
                        e.reason(),
                    QStringLiteral("Database Error"), MsgIcon::Critical);
    }
}

void frmorder::setTabOrder() {
    QList<QWidget*> order;
    for (QPushButton* b : modeButtons_)
        order << b;
    for (int i = ContactName; i <= Note2; ++i)
        order << headers_[i];
    order << startOrder_ << editOrder_ << saveUnknown_ << cancelOrder_;
    for (QPushButton* b : navButtons_)
        order << b;
    order << cancelList_;
    for (QLineEdit* box : items_)
        order << box;
    order << findItem_ << receivedQty_ << receiveAll_ << grid_;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QString frmorder::orderShown() const {
    return headers_[OrderNumber]->text();
}

QChar frmorder::getorderstatus() {
    return orderstore::getorderstatus(session().vendconn, orderShown());
}

Money frmorder::screenTotal() const {
    return Money::parse(headers_[Total]->text()).value_or(Money());
}

void frmorder::setTotal(Money total) {
    headers_[Total]->setText(total.toString());
}

// ---- Group operations ----

void frmorder::showNavigation(bool shown) {
    for (QPushButton* b : navButtons_)
        b->setVisible(shown);
    navInfo_->setVisible(shown);
    cancelList_->setVisible(shown);
}

void frmorder::showItemGroup(bool shown) {
    for (int i = 0; i < ItemCount; ++i) {
        items_[i]->setVisible(shown);
        itemLabels_[i]->setVisible(shown);
    }
    findItem_->setVisible(shown);
}

void frmorder::showReceiving(bool shown) {
    receiveAll_->setVisible(shown);
    receivedQty_->setVisible(shown);
    receivedLabel_->setVisible(shown);
    itemLabels_[Qty]->setText(shown ? QStringLiteral("Rcv") : QStringLiteral("Qty"));
}

void frmorder::lockHeader(bool lock) {
    for (QLineEdit* box : headers_) {
        const bool shownOnly = lock || box->property("tag").toString() == QLatin1String("2");
        box->setReadOnly(shownOnly);
        box->setFocusPolicy(shownOnly ? Qt::ClickFocus : Qt::StrongFocus);
        setBoxColour(box, shownOnly ? lockedColour() : optionalColour());
    }
    if (lock) {
        if (!startOrder_->isHidden())
            startOrder_->setEnabled(false);
        if (!editOrder_->isHidden())
            editOrder_->setEnabled(true);
        saveUnknown_->setEnabled(false);
    } else {
        if (!editOrder_->isHidden())
            editOrder_->setEnabled(false);
        saveUnknown_->setEnabled(true);
    }
    cancelOrder_->setEnabled(true);
    if (!lock)
        headers_[ContactName]->setFocus();
}

void frmorder::setItemBox(int index, bool editable, const QColor& colour) {
    QLineEdit* box = items_[index];
    box->setReadOnly(!editable);
    box->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    setBoxColour(box, colour);
}

void frmorder::lockItems(bool lock) {
    for (int i = 0; i < ItemCount; ++i) {
        const bool open = !lock && i == Code;
        setItemBox(i, open, open ? requiredColour() : lockedColour());
    }
    findItem_->setEnabled(!lock);
    if (!lock)
        items_[Code]->setFocus();
}

void frmorder::setGridTabStop(bool on) {
    grid_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmorder::setModeButtons(bool enabled) {
    for (QPushButton* b : modeButtons_)
        b->setEnabled(enabled);
}

void frmorder::showButton(QPushButton* button, bool shown, bool enabled) {
    button->setVisible(shown);
    button->setEnabled(enabled);
}

// ---- Opening, modes and leaving ----

void frmorder::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    grid_->lines()->clear();
    resetwindow();
    guarded([this] { startmode(); });
}

void frmorder::modeButton(int index) {
    switch (index) {
    case NewOrder:
    case LoadOrder:
        leaveorder();
        resetwindow();
        orderstate_ = QString::fromLatin1(
            modeDef(index == NewOrder ? OrderMode::NewOrder : OrderMode::LoadOrder).word);
        break;
    case PrintOrder:
        orderstate_ = QString::fromLatin1(modeDef(OrderMode::PrintOrder).word);
        break;
    case ExportOrder:
        orderstate_ = QString::fromLatin1(modeDef(OrderMode::ExpOrder).word);
        break;
    case ReceiveOrder:
        orderstate_ = QString::fromLatin1(modeDef(OrderMode::RcvOrder).word);
        break;
    default:
        closewindow();
        return;
    }
    startmode();
}

void frmorder::startmode() {
    switch (mode()) {
    case OrderMode::NewOrder:
        startNewOrder();
        break;
    case OrderMode::LoadOrder:
        startList(OrderMode::LoadOrder);
        break;
    case OrderMode::PrintOrder:
    case OrderMode::ExpOrder:
    case OrderMode::RcvOrder:
        startActionMode(modeDef(mode()));
        break;
    case OrderMode::LiveOrder:
        startLiveOrder();
        break;
    case OrderMode::None:
        break;
    }
}

void frmorder::loadRules() {
    if (rules_.loaded)
        return;
    rules_ = loadbarcoderules(session().vendconn, [this](const QString& text) {
        info_->setText(text);
        info_->repaint();
    });
}

void frmorder::startNewOrder() {
    loadRules();
    info_->setText(QString::fromLatin1(modeDef(OrderMode::NewOrder).instruction));
    setModeButtons(true);
    showNavigation(false);
    showItemGroup(true);
    cancelOrder_->setVisible(true);
    showReceiving(false);
    startOrder_->setVisible(true);
    editOrder_->setVisible(true);
    lockHeader(false);
    lockItems(true);

    Session& s = session();
    headers_[OrderNumber]->setText(orderstore::nextorder(s.vendconn, s.vendorCode));
    headers_[OrderDate]->setText(dates::shortDate(s.today()));
    headers_[Status]->setText(LiveLabel);
    setTotal(Money());
    saveHeader(true);

    setGridTabStop(false);
    cancelOrder_->setEnabled(false);
    startOrder_->setEnabled(true);
    nextline_ = 1;
    headers_[ContactName]->setFocus();
}

void frmorder::saveHeader(bool isNew) {
    OrderHeader h;
    h.orderid = orderShown();
    h.orderdate = session().today();
    h.name = headers_[ContactName]->text();
    h.reference = headers_[Reference]->text();
    h.note1 = headers_[Note1]->text();
    h.note2 = headers_[Note2]->text();
    h.status = orderstatus::Live;
    h.totalval = screenTotal();
    orderstore::saveheader(session().vendconn,
                           isNew ? orderstore::HeaderSave::New : orderstore::HeaderSave::Update, h);
}

void frmorder::startList(OrderMode mode) {
    const ModeDef& def = modeDef(mode);
    if (!def.list || !selectorders(*def.list)) {
        showMessage(QString::fromLatin1(def.noOrders), QStringLiteral("No Orders"),
                    MsgIcon::Information);
        resetwindow();
        closeList();
        return;
    }
    showNavigation(true);
    if (def.loadsRules)
        loadRules();
    info_->setText(QString::fromLatin1(def.instruction));
    showItemGroup(false);
    cancelOrder_->setVisible(false);
    showReceiving(false);
    startOrder_->setVisible(false);
    editOrder_->setVisible(false);
    lockHeader(true);
    setGridTabStop(false);
    cancelOrder_->setEnabled(false);
    startOrder_->setEnabled(false);
    editOrder_->setEnabled(false);
    setModeButtons(false);
    showrecord();
    shownav();
    loadlines();
}

void frmorder::startActionMode(const ModeDef& def) {
    if (!orderShown().isEmpty() &&
        QString::fromLatin1(def.directStatuses).contains(getorderstatus())) {
        if (askYesNo(QString::fromLatin1(def.confirmText), QString::fromLatin1(def.confirmTitle)))
            runAction(def.action);
        return;
    }
    leaveorder();
    resetwindow();
    startList(def.mode);
}

void frmorder::runAction(OrderAction action) {
    switch (action) {
    case OrderAction::Print:
        actions_->printOrder(*this);
        break;
    case OrderAction::Export:
        actions_->exportOrder(*this);
        break;
    case OrderAction::Receive:
        actions_->startReceiving(*this);
        break;
    case OrderAction::None:
        break;
    }
}

void frmorder::startLiveOrder() {
    loadRules();
    showNavigation(false);
    showItemGroup(true);
    showButton(cancelOrder_, true, true);
    showReceiving(false);
    startOrder_->setVisible(true);
    editOrder_->setVisible(true);
    startOrder_->setEnabled(false);
    editOrder_->setEnabled(true);
    lockHeader(true);
    lockItems(false);
    setGridTabStop(true);
    setModeButtons(true);
    recoverorder();
}

void frmorder::recoverorder() {
    info_->setText(QStringLiteral("Recovered order"));
    Database& db = session().vendconn;
    const std::optional<QString> id = orderstore::firstLiveOrder(db);
    const std::optional<OrderHeader> h = id ? orderstore::readheader(db, *id) : std::nullopt;
    if (!h) {
        // Nothing is live any more: line entry without an order to write to would lose every
        // line, so the window waits for a mode button instead.
        resetwindow();
        info_->setText(QStringLiteral("There is no live order to recover"));
        return;
    }
    headers_[OrderNumber]->setText(h->orderid);
    headers_[OrderDate]->setText(dates::shortDate(h->orderdate));
    const std::pair<int, const QString*> texts[] = {{ContactName, &h->name},
                                                    {Reference, &h->reference},
                                                    {Note1, &h->note1},
                                                    {Note2, &h->note2}};
    for (const auto& [box, text] : texts)
        if (!text->isEmpty())
            headers_[box]->setText(*text);
    headers_[Status]->setText(LiveLabel);
    setTotal(h->totalval);
    loadlines();
    info_->setText(QString::fromLatin1(modeDef(OrderMode::LiveOrder).instruction));
}

void frmorder::leaveorder() {
    if (orderShown().isEmpty())
        return;
    orderstore::leaveorder(session().vendconn, orderShown(), screenTotal(), session().today());
}

void frmorder::resetwindow() {
    info_->clear();
    for (QLineEdit* box : headers_)
        box->clear();
    saveUnknown_->setChecked(false);
    grid_->lines()->clear();
    emptyItems();
    lockHeader(true);
    lockItems(true);
    for (QPushButton* b : {startOrder_, editOrder_, cancelOrder_})
        b->setVisible(false);
    showItemGroup(false);
    showNavigation(false);
    showReceiving(false);
    setGridTabStop(false);
    receiving_ = false;
    editline_ = false;
    current_.reset();
    nextline_ = 1;
    modeButtons_[NewOrder]->setFocus();
}

void frmorder::closewindow() {
    leaveorder();
    close();
}

void frmorder::leave() {
    closeList();
    ApplyMenuMask(session(), session().vendmask);
    orderstate_.clear();
    activated_ = false;
}

// ---- Selection lists ----

bool frmorder::selectorders(OrderList list) {
    orderstore::openSelection(list_, session().vendconn, list);
    listOpen_ = true;
    return !list_.isEmpty();
}

void frmorder::closeList() {
    list_.close();
    listOpen_ = false;
}

void frmorder::showrecord() {
    if (!listOpen_ || list_.isEmpty())
        return;
    Statement row = list_.current(QString::fromLatin1(orderstore::HeaderRowSql));
    // An order gone since the list was read leaves the boxes as they were.
    if (!row.next())
        return;
    const OrderHeader h = orderstore::headerFromRow(row);
    headers_[OrderNumber]->setText(h.orderid);
    headers_[OrderDate]->setText(dates::shortDate(h.orderdate));
    headers_[ContactName]->setText(h.name);
    headers_[Reference]->setText(h.reference);
    headers_[Note1]->setText(h.note1);
    headers_[Note2]->setText(h.note2);
    headers_[Status]->setText(QString(h.status));
    setTotal(h.totalval);
}

void frmorder::setnavmask(const QString& mask) {
    QList<QAbstractButton*> buttons;
    for (QPushButton* b : navButtons_)
        buttons << b;
    ApplyButtonMask(buttons, mask);
}

void frmorder::shownav() {
    const int position = list_.position();
    const int count = list_.count();
    QString mask;
    if (count == 1)
        mask = QStringLiteral("00100");
    else if (position == 1)
        mask = QStringLiteral("00111");
    else if (position == count)
        mask = QStringLiteral("11100");
    else
        mask = QStringLiteral("11111");
    setnavmask(mask);
    navInfo_->setText(QStringLiteral("Record %1 of %2").arg(position).arg(count));
}

void frmorder::navigate(int button) {
    if (!listOpen_)
        return;
    grid_->lines()->clear();
    switch (button) {
    case First:
        list_.first();
        break;
    case Previous:
        list_.previous();
        break;
    case Next:
        list_.next();
        break;
    default:
        list_.last();
        break;
    }
    setnavmask(QStringLiteral("00000"));
    showrecord();
    loadlines();
    shownav();
}

void frmorder::selectOrder() {
    if (!listOpen_)
        return;
    // The boxes show the row as it is now, not as it was when the list reached it.
    showrecord();
    closeList();
    setModeButtons(true);
    showNavigation(false);
    const OrderMode current = mode();
    if (current != OrderMode::LoadOrder) {
        runAction(modeDef(current).action);
        return;
    }
    const QString letter = headers_[Status]->text();
    if (letter == QLatin1String("L") || letter == QLatin1String("E")) {
        showItemGroup(true);
        showButton(cancelOrder_, true, true);
        lockHeader(true);
        lockItems(false);
        setGridTabStop(true);
        showButton(startOrder_, true, false);
        showButton(editOrder_, true, true);
        orderstore::setstatus(session().vendconn, orderShown(), orderstatus::Live,
                              session().today());
        headers_[Status]->setText(ReopenedLabel);
        info_->setText(QStringLiteral("Continue entering order details"));
        items_[Code]->setFocus();
    } else if (letter == QLatin1String("P") || letter == QLatin1String("X")) {
        const bool printed = letter == QLatin1String("P");
        headers_[Status]->setText(statusLabel(letter[0]));
        info_->setText(printed ? QStringLiteral("Print or export this order")
                               : QStringLiteral("Export or receive this order"));
        showNavigation(false);
        showItemGroup(false);
        showReceiving(false);
        startOrder_->setVisible(false);
        editOrder_->setVisible(false);
        showButton(cancelOrder_, true, true);
        lockHeader(true);
        lockItems(true);
        setGridTabStop(false);
    } else if (letter == QLatin1String("S")) {
        info_->setText(QStringLiteral("Receiving this order"));
        headers_[Status]->setText(statusLabel(orderstatus::PartReceived));
        actions_->startReceiving(*this);
    }
}

void frmorder::cancelList() {
    setModeButtons(true);
    resetwindow();
    closeList();
}

// ---- The header ----

void frmorder::startOrder() {
    saveHeader(false);
    lockHeader(true);
    lockItems(false);
    setGridTabStop(true);
    startOrder_->setEnabled(false);
    editOrder_->setEnabled(true);
}

void frmorder::editOrderInfo() {
    lockHeader(false);
    lockItems(true);
    startOrder_->setEnabled(true);
    editOrder_->setEnabled(false);
    setGridTabStop(false);
}

void frmorder::headerEnter(int index) {
    if (index == Note2) {
        if (startOrder_->isEnabled() && !startOrder_->isHidden())
            startOrder_->setFocus();
        return;
    }
    if (headerEnterNext[index] >= 0)
        headers_[headerEnterNext[index]]->setFocus();
}

void frmorder::cancelOrder() {
    if (askYesNo(QStringLiteral("Are you sure you want to cancel this order"),
                 QStringLiteral("Cancel Order"))) {
        orderstore::cancelOrder(session().vendconn, orderShown());
        resetwindow();
        return;
    }
    const OrderMode current = mode();
    if (current != OrderMode::NewOrder && current != OrderMode::LoadOrder)
        return;
    if (startOrder_->isEnabled())
        headers_[ContactName]->setFocus();
    else if (items_[Code]->text().isEmpty())
        items_[Code]->setFocus();
    else
        items_[Qty]->setFocus();
}

// ---- Keys ----

void frmorder::enterPressed(int index) {
    guarded([this, index] {
        if (index < HeaderCount)
            headerEnter(index);
        else if (index < HeaderCount + ItemCount)
            itemKey(index - HeaderCount);
        else
            receiveQuantity();
    });
}

bool frmorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int index = items_.indexOf(qobject_cast<QLineEdit*>(watched));
        const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        if (tab && index > Code) {
            guarded([this, index] { itemKey(index); });
            return true;
        }
        if (tab && watched == receivedQty_) {
            guarded([this] { receiveQuantity(); });
            return true;
        }
    }
    return WorkingWindow::eventFilter(watched, event);
}

frmorder* ShowOrderWindow(Session& session, const QString& word) {
    auto* window = new frmorder(session);
    window->setorderstate(word);
    window->show();
    return window;
}
