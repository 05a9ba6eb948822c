#pragma once

#include "barcoderules.h"
#include "itemstore.h"
#include "notice.h"
#include "orderhold.h"
#include "orderlinesmodel.h"
#include "ordermodes.h"
#include "orderstore.h"
#include "reportdocument.h"
#include "reportrequest.h"

#include <QDate>
#include <QFlags>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The order window as a whole, in the states a person sees it in.
enum class OrderScreen {
    Idle,         // only the mode buttons
    Browsing,     // a selection list: its navigation shown, the mode buttons disabled
    HeaderEntry,  // a new order's header, before "Start Order"
    HeaderEdit,   // the header opened again by "Edit Order Info."
    LineEntry,    // lines being entered
    ShowingOrder, // a printed or exported order, to cancel or to act on with a mode button
    Receiving,    // goods being booked in
};

// Which of the boxes below the header takes typing now.
enum class EntryStep {
    Closed,          // none: the item boxes are locked
    Code,            // the code box
    Quantity,        // the quantity of the item shown
    Unknown,         // description, price and pack quantity of an unknown item
    ReceiveWait,     // receiving: a line is to be picked from the grid or by its code
    ReceiveQuantity, // receiving: what came of the picked line
};

// The header boxes and the item boxes, in the window's order.
enum class HeaderField {
    OrderNumber,
    OrderDate,
    ContactName,
    Reference,
    Note1,
    Note2,
    Status,
    Total
};
enum class EntryField { Code, Descr, Qty, Price, Pack };
inline constexpr int HeaderFields = 8;
inline constexpr int EntryFields = 5;

// Where the user goes on after a step.
enum class DeskFocus {
    Keep,
    NewOrder,
    ContactName,
    Code,
    Descr,
    Qty,
    QtySelected, // the quantity, its text selected so that typing replaces it
    Price,
    Pack,
    Received,
    ReceivedSelected, // the received box, its proposed quantity selected
    ReceiveAll,
    Grid,
};

enum class DeskChange { Screen = 1, Order = 2, Entry = 4, Lines = 8 };
Q_DECLARE_FLAGS(DeskChanges, DeskChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(DeskChanges)

// What one step of the user did: what changed, what to tell, what to ask, where to go on.
struct DeskOutcome {
    DeskChanges changed;
    // To be told in this order, once the new state is on the screen.
    std::vector<Notice> notices;
    // Asked (Yes or No) after the notices; the answer goes to OrderDesk::answer().
    std::optional<Notice> question;
    // The desk goes on, through OrderDesk::answer(true), once the notices have been read.
    bool goesOn = false;
    DeskFocus focus = DeskFocus::Keep;
    // A line just written or loaded, to bring into view; 0 for none.
    int shownLine = 0;
    // An order form filled for the user to see and print.
    std::unique_ptr<ReportDocument> report;
    // What was just done, for the status bar to say for a few seconds.
    QString note;
};

// What the desk works with: the two connections, the vendor, where exports go, the day.
struct DeskPlace {
    Database* sysconn = nullptr;
    Database* vendconn = nullptr;
    // Where the databases are, for the forms, which read the vendor's on their own.
    DataPlace data;
    QString vendorCode;
    QString vendorName;
    QString desktopPath;
    // The form a browsed order is printed on again; the order window prints on the vendor's own.
    QString browseFormPath;
    std::function<QDate()> today;
    // Told what a long step is doing while it runs (loading rules, printing, exporting).
    std::function<void(const QString&)> working;
    // Fills an order form; runReport when none is given. A window hands one that lets the user
    // stop a form that takes long, which then ends with a ReportError.
    std::function<std::unique_ptr<ReportDocument>(ReportRequest)> makeReport;
};

// The order window without its widgets: the order shown, the mode it was opened in, the screen
// it shows, the line being entered, the order's lines and the selection list, and every step the
// user can take, each returning its outcome. It tells nothing itself. Opened for browsing, it
// only reads: it steps through every order of the vendor and puts one on a form again.
//
// A step that meets a database failure raises DataError; what had been written stays written,
// and the desk holds what that left (the order left, say, but no new one started).
class OrderDesk {
public:
    enum class Use { Ordering, Browsing };

    explicit OrderDesk(DeskPlace place, Use use = Use::Ordering);
    ~OrderDesk();
    OrderDesk(const OrderDesk&) = delete;
    OrderDesk& operator=(const OrderDesk&) = delete;

    // ---- What is shown ----
    OrderMode mode() const { return mode_; }
    OrderScreen screen() const { return state_.screen; }
    EntryStep step() const { return state_.step; }
    // The order shown; an empty orderid when none is.
    const OrderHeader& order() const { return state_.order; }
    QString headerText(HeaderField field) const;
    QString entryText(EntryField field) const { return state_.entry[size_t(field)]; }
    QString receivedText() const { return state_.received; }
    QString instruction() const { return state_.instruction; }
    bool savesUnknownItems() const { return state_.saveUnknown; }
    // The workstation's choice that a scanned code adds its item's line at once.
    bool scanAddsAtOnce() const { return scanAddsAtOnce_; }
    OrderLinesModel* lines() { return &lines_; }
    // The selection list: open, position from 1, count.
    bool listOpen() const { return list_.isOpen(); }
    int listPosition() const { return list_.position(); }
    int listCount() const { return list_.count(); }
    // Whether a box takes typing at this step.
    static bool entryOpen(EntryStep step, EntryField field);
    // Whether the line entry (find, picking a line) is open at this step.
    static bool entryUnlocked(EntryStep step);

    // ---- What the user types ----
    void setHeaderText(HeaderField field, const QString& text);
    void setEntryText(EntryField field, const QString& text);
    void setReceivedText(const QString& text);
    void setSaveUnknownItems(bool on);
    // A code that finds an item adds it, or one more lot of it, at its default quantity at once,
    // leaving the code box ready for the next; while receiving, the code box is where the user
    // starts. Off, line entry asks for each quantity.
    void setScanAddsAtOnce(bool on) { scanAddsAtOnce_ = on; }

    // ---- Opening, modes and leaving ----
    // The mode the window is opened in, before it starts.
    void setMode(OrderMode mode) { mode_ = mode; }
    // The window's first activation: it starts in its mode.
    DeskOutcome activate();
    // A mode button: New and Load leave the order shown first; Print, Export and Receive act on
    // it after asking, when its status allows, or open their list.
    DeskOutcome chooseMode(OrderMode mode);
    // Exit: the order shown is left (a live one becomes E).
    DeskOutcome leave();
    // The window goes: the selection list closes and the mode is forgotten.
    void close();
    // The answer to the outcome's question, or going on once its notices were read.
    DeskOutcome answer(bool yes);

    // ---- The selection list ----
    enum class ListMove { First, Previous, Next, Last };
    DeskOutcome navigate(ListMove move);
    DeskOutcome selectListed();
    DeskOutcome cancelList();

    // ---- The header ----
    DeskOutcome startOrder();
    DeskOutcome editOrderInfo();
    DeskOutcome cancelOrder();

    // ---- Line entry ----
    // Enter (or Tab) in an item box; nothing in a box that takes no typing now. While receiving,
    // Enter in the code box picks the first line of that code with something still to come.
    DeskOutcome enterItem(EntryField field);
    // The description chosen in the find list; empty when the list was left without a choice.
    DeskOutcome findItem(const QString& descr);
    // A grid row double-clicked.
    DeskOutcome pickLine(int line);

    // ---- Receiving ----
    // Enter (or Tab) in the received box.
    DeskOutcome receiveTyped();
    DeskOutcome receiveAll();

    // ---- Browsing ----
    // Opens every order of the vendor at the first; false when there is none.
    bool browse();
    // Goes to the order with this number; false (nothing changed) when it is not listed.
    bool showListed(const QString& orderid);
    // The order shown, on the form to print it on again; nothing is marked.
    DeskOutcome printAgain();

private:
    // The values the window shows; compared before and after a step to say what changed.
    struct State {
        OrderScreen screen = OrderScreen::Idle;
        EntryStep step = EntryStep::Closed;
        QString instruction;
        OrderHeader order;
        QString statusLabel;
        bool saveUnknown = false;
        std::array<QString, EntryFields> entry;
        QString received;
    };
    // What an answer goes on with.
    enum class Pending { None, Print, Export, Receive, Cancel, ReceiveAll, CloseReceived };

    void begin();
    DeskOutcome finish();
    std::unique_ptr<ReportDocument> makeReport(ReportRequest request);
    void tell(const QString& text, const QString& title, Notice::Icon icon = Notice::Icon::None);
    void ask(const QString& text, const QString& title, Pending pending);
    void show(OrderScreen screen, EntryStep step);
    QDate today() const;
    Database& db() { return *place_.vendconn; }
    const QString& orderShown() const { return state_.order.orderid; }

    // Modes (orderdesk.cpp).
    void startmode();
    void startNewOrder();
    void startList(OrderMode mode);
    void startActionMode(const ModeDef& def);
    void startLiveOrder();
    void runAction(OrderAction action);
    void loadRules();
    void leaveorder();
    void resetwindow();
    void saveHeader();
    // Holds the order shown for change (orderdesk.cpp); when another workstation has it, says
    // whose and leaves the window idle.
    bool holdShown();
    // Before a change is written: still held, and as shown; otherwise says what happened.
    bool stillHeld();

    // Selection lists (desklist.cpp).
    bool selectorders(OrderList list);
    void closeList();
    void showrecord();
    void loadlines();

    // Line entry (deskentry.cpp).
    void emptyItems();
    void lookupitem();
    void showitem(const Item& item);
    void quantityEntered();
    void addScanned();
    void takeLine(int qty);
    // False when the order could not be changed; the window then says why.
    bool addline(int qty);
    void askunknown();
    bool checkunknown();
    void saveunknown();
    void cancelAnswered(bool yes);

    // Printing, export and receiving (deskactions.cpp).
    void printOrder();
    void exportOrder();
    void startReceiving();
    void checkCompletion();
    void pickReceivingLine(int line);
    // The first line of this code with something still to come; 0 for none.
    int firstOutstanding(const QString& code) const;
    void receiveScanned();
    // A picked line booked or skipped: the boxes empty, waiting for the next line.
    void endPick();
    // Where the user goes on once a picked line is booked or skipped.
    DeskFocus afterReceipt(DeskFocus usual) const;
    void closeReceived(bool lineByLine);
    void closeReceivedNow();

    DeskPlace place_;
    Use use_;
    OrderMode mode_ = OrderMode::None;
    State state_;
    OrderLinesModel lines_;
    Keyset list_;
    BarcodeRules rules_;
    // The item the next line is made from.
    std::optional<Item> current_;
    // A line picked from the grid is being changed.
    bool editline_ = false;
    // The line picked for receiving, and whether by its code rather than in the grid.
    int picked_ = 0;
    bool pickedByCode_ = false;
    bool scanAddsAtOnce_ = false;
    Pending pending_ = Pending::None;
    // The order this workstation has open for change, so that no other changes it meanwhile.
    OrderHold hold_;

    // The step under way: the state it began from and what it has to say so far.
    State before_;
    quint64 linesBefore_ = 0;
    DeskOutcome out_;
};
