/*
 * The order-form window keeps no order state of its own: an OrderDesk holds it all. The window
 * builds the controls and passes every box edit and check box change straight to the desk. It
 * sends each button, key or grid action through `run`, which calls the desk step under `Guarded`.
 * `present` then redraws what the returned outcome says changed, shows any made report, messages,
 * focus and status note. If the outcome asks a question or goes on, `present` feeds the answer
 * back to `desk_->answer` and repeats.
 */
#include "frmorder.h"

#include "frmfind.h"
#include "frmprintreport.h"
#include "miscmod.h"
#include "orderboxes.h"
#include "ordergrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// These are indexed the same way as `buttonModes` and `modeButton`, and index 5 is Exit.
constexpr const char* modeCaptions[] = {"&New Order",    "&Load Order",    "&Print Order",
                                        "&Export Order", "&Receive Order", "E&xit"};
constexpr const char* navCaptions[] = {"|<", "<", "Select", ">", ">|"};

// What each mode button starts; Exit starts none.
constexpr OrderMode buttonModes[] = {OrderMode::NewOrder,   OrderMode::LoadOrder,
                                     OrderMode::PrintOrder, OrderMode::ExpOrder,
                                     OrderMode::RcvOrder,   OrderMode::None};

// Where Enter in a header box goes next; -1 for the boxes it does nothing in.
constexpr int headerEnterNext[] = {
    -1, -1, frmorder::Reference, frmorder::Note1, frmorder::Note2, -1, -1, -1};

// The vendor-window menus; the last two characters drive nothing.
const QString AfterFindMask = QStringLiteral("01000000000001100010");

// Whether scanned items are added at once is the workstation's, kept with its other settings.
const QString ScanAddsKey = QStringLiteral("Settings/ScanAddsAtOnce");

bool scanAddsAtOnce() {
    // The setting is kept under the application title for both organisation and application, and
    // is false when it was never stored.
    return QSettings(appTitle(), appTitle()).value(ScanAddsKey, false).toBool();
}

void rememberScanAddsAtOnce(bool on) {
    QSettings(appTitle(), appTitle()).setValue(ScanAddsKey, on);
}

} // namespace

frmorder::frmorder(Session& session)
    : WorkingWindow(session, "frmorder", QStringLiteral("Order Form")) {
    // The place gives the desk the session's connections, the vendor and callbacks into this
    // window, so the desk never touches widgets itself.
    DeskPlace place;
    place.sysconn = &session.sysconn;
    place.vendconn = &session.vendconn;
    place.data = session.place;
    place.vendorCode = session.vendorCode;
    place.vendorName = session.vendorName;
    place.desktopPath = session.desktoppath;
    // The date is asked of the session at each call, not fixed when the window opens.
    place.today = [&session] { return session.today(); };
    place.working = [this](const QString& text) {
        // The label is repainted at once because the desk's step is still running and the event
        // loop may not paint it before the step ends.
        info_->setText(text);
        info_->repaint();
        // The busy state is made only once per step, however many progress texts come; `run` and
        // `present` end it.
        if (!busy_)
            busy_.emplace();
    };
    place.makeReport = [this](ReportRequest request) {
        MainFrame* frame = this->session().mainFrame();
        // The window being made is kept in `making_` so `present` can put the finished form in
        // that same window.
        making_ = ReportWindow::making<frmprintreport>(frame ? frame->frameWidget() : window());
        return making_->run(std::move(request));
    };
    desk_ = std::make_unique<OrderDesk>(std::move(place));
    // The desk must exist before `buildControls`, which reads its scan setting and builds the grid
    // on its lines.
    desk_->setScanAddsAtOnce(scanAddsAtOnce());
    buildControls();
    connectControls();
    setTabOrder();
    ApplyMenuMask(session, session.vendwinmask);
    showDesk(DeskChange::Screen | DeskChange::Order | DeskChange::Entry);

    // A comfortable working size where the screen has room for it.
    setComfortableSize(QSize(900, 640));
}

frmorder::~frmorder() {
    // The grid lets go of the desk's lines before they go.
    grid_->setModel(nullptr);
}

QString frmorder::orderstate() const {
    return modeWord(desk_->mode());
}

void frmorder::setorderstate(const QString& word) {
    desk_->setMode(modeFromWord(word));
}

void frmorder::buildControls() {
    auto* modeRow = new QHBoxLayout;
    // The index in each object name is the one `modeButton` receives.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(modeCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdbutton(%1)").arg(i));
        modeRow->addWidget(b);
        modeButtons_ << b;
    }

    const BoxTable header =
        makeBoxes(this, orderHeaderBoxes, "lblheader", "txtheader", BoxWidth::Stretched);
    headers_ = header.boxes;
    headerLabels_ = header.labels;
    // Two boxes a row, the notes lines each across the whole width.
    auto* headerGrid = new QGridLayout;
    // Each entry gives a row, a label column and the number of columns the box spans. For example,
    // {2,0,3} puts a label at row 2, column 0 and its box across columns 1 to 3; that is how the
    // notes lines fill the width.
    const int place[HeaderFields][3] = {{0, 0, 1}, {0, 2, 1}, {1, 0, 1}, {1, 2, 1},
                                        {2, 0, 3}, {3, 0, 3}, {4, 0, 1}, {4, 2, 1}};
    for (int i = 0; i < HeaderFields; ++i) {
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
    scanAdds_ = new QCheckBox(QStringLiteral("Add scanned items at once"), this);
    scanAdds_->setObjectName("chkscanadds");
    scanAdds_->setChecked(desk_->scanAddsAtOnce());
    auto* orderButtons = new QVBoxLayout;
    orderButtons->addWidget(startOrder_);
    orderButtons->addWidget(editOrder_);
    orderButtons->addWidget(saveUnknown_);
    orderButtons->addWidget(scanAdds_);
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

    const BoxTable entry =
        makeBoxes(this, orderItemBoxes, "lblitem", "txtitem", BoxWidth::Stretched);
    items_ = entry.boxes;
    itemLabels_ = entry.labels;
    auto* itemGrid = new QGridLayout;
    // The code and the description want the room; five digits need little.
    const int stretch[EntryFields] = {3, 6, 1, 2, 1};
    for (int i = 0; i < EntryFields; ++i) {
        itemGrid->addWidget(itemLabels_[i], 0, i);
        itemGrid->addWidget(items_[i], 1, i);
        itemGrid->setColumnStretch(i, stretch[i]);
    }
    findItem_ = new QPushButton(QStringLiteral("Find Item"), this);
    findItem_->setObjectName("cmdfinditem");
    itemGrid->addWidget(findItem_, 1, EntryFields);

    receivedLabel_ = new QLabel(QStringLiteral("Rcvd"), this);
    receivedLabel_->setObjectName("lblrcvqty");
    receivedQty_ = new QLineEdit(this);
    receivedQty_->setObjectName("txtrcvqty");
    // The five-character limit matches the five-digit quantity boxes.
    receivedQty_->setMaxLength(5);
    receivedLabel_->setBuddy(receivedQty_);
    receiveAll_ = new QPushButton(QStringLiteral("Receive All"), this);
    receiveAll_->setObjectName("cmdrecv");
    itemGrid->addWidget(receivedLabel_, 0, EntryFields + 1);
    itemGrid->addWidget(receivedQty_, 1, EntryFields + 1);
    itemGrid->addWidget(receiveAll_, 1, EntryFields + 2);
    itemGrid->setColumnStretch(EntryFields + 1, 1);

    // The grid reads the desk's own line list, which is why the destructor detaches it first.
    grid_ = new OrderGrid(desk_->lines(), this);

    // The groups come and go; the window keeps its shape meanwhile.
    QList<QWidget*> steady{startOrder_, editOrder_,     cancelOrder_, cancelList_, navInfo_,
                           findItem_,   receivedLabel_, receivedQty_, receiveAll_};
    for (QPushButton* b : navButtons_)
        steady << b;
    for (int i = 0; i < EntryFields; ++i)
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

    // `enterPressed` reads its index in this order: header boxes first, then item boxes, then the
    // received box last.
    QList<QLineEdit*> routed = headers_;
    routed << items_ << receivedQty_;
    routeEnter(routed);
    // Tab in the item boxes is one of their keys too (routeEnter already watches txtrcvqty).
    for (QLineEdit* box : items_)
        box->installEventFilter(this);
}

void frmorder::connectControls() {
    for (int i = 0; i < 6; ++i)
        connect(modeButtons_[i], &QPushButton::clicked, this, [this, i] { modeButton(i); });
    for (int i = 0; i < 5; ++i)
        connect(navButtons_[i], &QPushButton::clicked, this, [this, i] {
            // Select bypasses `navigate` and asks the desk to take the listed order.
            if (i == Select)
                run([this] { return desk_->selectListed(); });
            else
                navigate(i);
        });
    // This turns a no-argument OrderDesk step into a click handler that runs it through `run`.
    auto step = [this](DeskOutcome (OrderDesk::*call)()) {
        return [this, call] { run([this, call] { return (desk_.get()->*call)(); }); };
    };
    connect(cancelList_, &QPushButton::clicked, this, step(&OrderDesk::cancelList));
    connect(startOrder_, &QPushButton::clicked, this, step(&OrderDesk::startOrder));
    connect(editOrder_, &QPushButton::clicked, this, step(&OrderDesk::editOrderInfo));
    connect(cancelOrder_, &QPushButton::clicked, this, step(&OrderDesk::cancelOrder));
    connect(receiveAll_, &QPushButton::clicked, this, step(&OrderDesk::receiveAll));
    connect(findItem_, &QPushButton::clicked, this, &frmorder::finditem);
    connect(grid_, &OrderGrid::lineDoubleClicked, this,
            [this](int line) { run([this, line] { return desk_->pickLine(line); }); });

    // Whatever changes a box, other than the window showing the desk, is the desk's at once; the
    // boxes never hold anything of their own.
    for (int i = ContactName; i <= Note2; ++i)
        connect(headers_[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { desk_->setHeaderText(HeaderField(i), text); });
    for (int i = 0; i < EntryFields; ++i)
        connect(items_[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { desk_->setEntryText(EntryField(i), text); });
    connect(receivedQty_, &QLineEdit::textChanged, this,
            [this](const QString& text) { desk_->setReceivedText(text); });
    connect(saveUnknown_, &QCheckBox::toggled, this,
            [this](bool on) { desk_->setSaveUnknownItems(on); });
    connect(scanAdds_, &QCheckBox::toggled, this, [this](bool on) {
        // The choice is stored as well, so the next order window starts with it.
        desk_->setScanAddsAtOnce(on);
        rememberScanAddsAtOnce(on);
    });
}

void frmorder::setTabOrder() {
    QList<QWidget*> order;
    for (QPushButton* b : modeButtons_)
        order << b;
    for (int i = ContactName; i <= Note2; ++i)
        order << headers_[i];
    order << startOrder_ << editOrder_ << saveUnknown_ << scanAdds_ << cancelOrder_;
    for (QPushButton* b : navButtons_)
        order << b;
    order << cancelList_;
    for (QLineEdit* box : items_)
        order << box;
    order << findItem_ << receivedQty_ << receiveAll_ << grid_;
    // Each widget is chained to the next, so Tab walks the list in order.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- Steps and their outcomes ----

void frmorder::run(const std::function<DeskOutcome()>& step) {
    DeskOutcome outcome;
    // On a failed step the outcome stays empty apart from a full redraw, so the screen is redrawn
    // from whatever the desk now holds.
    if (!Guarded([&] { outcome = step(); }))
        outcome.changed = DeskChange::Screen | DeskChange::Order | DeskChange::Entry;
    // The busy state ends before `present` shows any message or question.
    busy_.reset();
    present(std::move(outcome));
}

void frmorder::present(DeskOutcome outcome) {
    // `self` becomes null if the window is destroyed during a modal message.
    const QPointer<frmorder> self(this);
    // Each pass shows one outcome. The loop ends when an outcome asks nothing and does not go on;
    // otherwise the answer produces the next outcome.
    for (;;) {
        showDesk(outcome.changed);
        if (outcome.shownLine > 0)
            grid_->showLine(outcome.shownLine);
        // The form's window showed how the form was coming on; it shows the form made, or
        // goes back to what it was before the messages say why there is none.
        if (const std::unique_ptr<ReportMaking> making = std::move(making_); outcome.report) {
            MainFrame* frame = session().mainFrame();
            if (making)
                making->present(std::move(outcome.report));
            else
                ReportWindow::show<frmprintreport>(frame ? frame->frameWidget() : window(),
                                                   std::move(outcome.report));
        }
        for (const Notice& notice : outcome.notices) {
            showNotice(notice);
            // The program may have ended while the message was up.
            if (!self)
                return;
        }
        focusOn(outcome.focus);
        if (!outcome.note.isEmpty())
            ShowStatusNote(session(), outcome.note);
        bool yes = true;
        if (outcome.question)
            yes = askYesNo(outcome.question->text, outcome.question->title);
        else if (!outcome.goesOn)
            return;
        if (!self)
            return;
        DeskOutcome next;
        if (!Guarded([&] { next = desk_->answer(yes); }))
            next.changed = DeskChange::Screen | DeskChange::Order | DeskChange::Entry;
        busy_.reset();
        outcome = std::move(next);
    }
}

// ---- Opening, modes and leaving ----

void frmorder::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    // The desk is activated only on the first show, or on the first show after `leave` clears the
    // flag.
    if (activated_)
        return;
    activated_ = true;
    run([this] { return desk_->activate(); });
}

void frmorder::modeButton(int index) {
    if (index != Exit) {
        // Each mode button other than Exit asks the desk to switch to the mode listed for it in
        // `buttonModes`.
        run([this, index] { return desk_->chooseMode(buttonModes[index]); });
        return;
    }
    // The order shown is left first; should that fail, the window stays for another try.
    if (Guarded([this] { desk_->leave(); }))
        close();
}

void frmorder::leave() {
    desk_->close();
    // The vendor menus replace the order-window mask that the constructor applied.
    ApplyMenuMask(session(), session().vendmask);
    activated_ = false;
}

void frmorder::navigate(int button) {
    // Nothing more is pressed until the order reached is shown.
    QList<QAbstractButton*> buttons(navButtons_.begin(), navButtons_.end());
    // All five navigation buttons are switched off here; `shownav` switches them on again from the
    // list position.
    ApplyButtonMask(buttons, QStringLiteral("00000"));
    // This table is indexed by button; the Select slot is never used, because Select is routed
    // elsewhere.
    const OrderDesk::ListMove moves[] = {OrderDesk::ListMove::First, OrderDesk::ListMove::Previous,
                                         OrderDesk::ListMove::First, OrderDesk::ListMove::Next,
                                         OrderDesk::ListMove::Last};
    run([this, move = moves[button]] { return desk_->navigate(move); });
}

void frmorder::shownav() {
    const int position = desk_->listPosition();
    const int count = desk_->listCount();
    QList<QAbstractButton*> buttons(navButtons_.begin(), navButtons_.end());
    // Which buttons are enabled follows from the position and count, so at the first or last
    // record the moves past the end can be switched off.
    ApplyButtonMask(buttons, NavigationMask(position, count, OrderListMasks));
    navInfo_->setText(QStringLiteral("Record %1 of %2").arg(position).arg(count));
}

// ---- Keys ----

void frmorder::headerEnter(int index) {
    if (index == Note2) {
        // Enter in Note2 moves to Start Order only while the header is being entered or edited;
        // otherwise focus stays in Note2.
        if (desk_->screen() == OrderScreen::HeaderEntry ||
            desk_->screen() == OrderScreen::HeaderEdit)
            startOrder_->setFocus();
        return;
    }
    if (headerEnterNext[index] >= 0)
        headers_[headerEnterNext[index]]->setFocus();
}

void frmorder::enterPressed(int index) {
    // Example, with header boxes counted first: index HeaderFields+1 is item box 1, and any index
    // past the item boxes is the received box.
    if (index < HeaderFields)
        headerEnter(index);
    else if (index < HeaderFields + EntryFields)
        run([this, field = EntryField(index - HeaderFields)] { return desk_->enterItem(field); });
    else
        run([this] { return desk_->receiveTyped(); });
}

bool frmorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int index = items_.indexOf(qobject_cast<QLineEdit*>(watched));
        const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        // A plain Tab in an item box after Code runs the same step as Enter in it and is consumed.
        // Tab in Code, Shift+Tab and boxes outside `items_` (index -1) keep normal focus movement.
        if (tab && index > Code) {
            run([this, field = EntryField(index)] { return desk_->enterItem(field); });
            return true;
        }
        if (tab && watched == receivedQty_) {
            run([this] { return desk_->receiveTyped(); });
            return true;
        }
    }
    return WorkingWindow::eventFilter(watched, event);
}

void frmorder::finditem() {
    const QPointer<frmorder> self(this);
    // A modal list of item descriptions opens, and the chosen description comes back as text.
    const QString descr = FindForm::ShowItemDescriptions(session(), this);
    // The program may have ended while the list was open.
    if (!self)
        return;
    // After the list closes, the vendor-window menus are set again from the mask.
    FindForm::Finished(session(), AfterFindMask);
    run([this, descr] { return desk_->findItem(descr); });
    // The session's find result is cleared only after the desk has used the description.
    session().findResult.clear();
}

frmorder* ShowOrderWindow(Session& session, const QString& word) {
    auto* window = new frmorder(session);
    // The mode is set before `show`, so the first `showEvent` activates the desk in that mode.
    window->setorderstate(word);
    window->show();
    return window;
}
