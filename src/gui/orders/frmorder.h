#pragma once

#include "Databasemod.h"
#include "barcoderules.h"
#include "itemstore.h"
#include "ordermodes.h"
#include "workingwindow.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class OrderActions;
struct GridLine;
class OrderGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Order Form": creates, reopens, browses, prints, exports, receives and cancels the current
// vendor's orders, in one of six modes chosen by whoever opens it.
class frmorder : public WorkingWindow {
    Q_OBJECT

public:
    enum ModeButton { NewOrder, LoadOrder, PrintOrder, ExportOrder, ReceiveOrder, Exit };
    enum Header { OrderNumber, OrderDate, ContactName, Reference, Note1, Note2, Status, Total };
    enum ItemBox { Code, Descr, Qty, Price, Pack };
    enum NavButton { First, Previous, Select, Next, Last };

    explicit frmorder(Session& session);
    ~frmorder() override;

    // The mode word the window starts in; set before it is shown.
    QString orderstate() const { return orderstate_; }
    void setorderstate(const QString& word) { orderstate_ = word; }
    OrderMode mode() const { return modeFromWord(orderstate_); }

    // Printing, export and receiving; the build's own unless a test hands in others.
    void setActions(std::unique_ptr<OrderActions> actions);

    QLineEdit* header(int index) const { return headers_[index]; }
    QLineEdit* item(int index) const { return items_[index]; }
    QLabel* itemLabel(int index) const { return itemLabels_[index]; }
    QPushButton* button(int index) const { return modeButtons_[index]; }
    QPushButton* navButton(int index) const { return navButtons_[index]; }
    QPushButton* startButton() const { return startOrder_; }
    QPushButton* editButton() const { return editOrder_; }
    QPushButton* cancelOrderButton() const { return cancelOrder_; }
    QPushButton* findItemButton() const { return findItem_; }
    QPushButton* cancelListButton() const { return cancelList_; }
    QPushButton* receiveAllButton() const { return receiveAll_; }
    QCheckBox* unknownBox() const { return saveUnknown_; }
    QLineEdit* receivedBox() const { return receivedQty_; }
    QLabel* info() const { return info_; }
    QLabel* navInfo() const { return navInfo_; }
    OrderGrid* grid() const { return grid_; }

    // The order shown, as the order number box holds it; empty when none.
    QString orderShown() const;
    // The order's stored status, read now.
    QChar getorderstatus();

    // The group operations that set the window up; printing, export and receiving use them too.
    void showNavigation(bool shown);
    void showItemGroup(bool shown);
    void showReceiving(bool shown);
    void lockHeader(bool lock);
    void lockItems(bool lock);
    void setGridTabStop(bool on);
    void setModeButtons(bool enabled);
    static void showButton(QPushButton* button, bool shown, bool enabled);

    // Fills the grid from the order shown; while receiving the quantity is what is outstanding.
    void loadlines();
    void leaveorder();
    void resetwindow();
    // Exit: leaves the order shown and closes the window.
    void closewindow();

    // A double click on a grid row.
    void pickLine(int line);

    // Puts the order shown on the vendor's order form in "Print Order" and marks it printed.
    void printOrder();
    // Writes the order shown to the desktop and marks it exported.
    void exportOrder();
    // Receiving the order shown: from its first receipt to its close.
    void startReceiving();
    void pickReceivingLine(int line);

protected:
    void showEvent(QShowEvent* event) override;
    void enterPressed(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leave() override;

private:
    // Runs one step the user asked for; a database failure is reported and the window goes on.
    void guarded(const std::function<void()>& step);
    void buildControls();
    void connectControls();
    void setTabOrder();
    void startmode();
    void startNewOrder();
    void startList(OrderMode mode);
    void startActionMode(const ModeDef& def);
    void startLiveOrder();
    void recoverorder();
    void runAction(OrderAction action);
    void modeButton(int index);

    // Selection lists.
    bool selectorders(OrderList list);
    void showrecord();
    void closeList();
    void shownav();
    void setnavmask(const QString& mask);
    void navigate(int button);
    void selectOrder();
    void cancelList();

    void startOrder();
    void editOrderInfo();
    void cancelOrder();
    void saveHeader(bool isNew);
    Money screenTotal() const;
    void setTotal(Money total);
    void loadRules();
    void headerEnter(int index);

    // Line entry.
    void itemKey(int index);
    void lookupitem();
    void showitem(const Item& item);
    void quantityEntered();
    void addline(int qty);
    void showline(int line, const GridLine& cells, const QString& status);
    void askunknown();
    bool checkunknown();
    void saveunknown();
    void finditem();
    void emptyItems();
    void setItemText(int index, const QString& text);
    static int itemMaxLength(int index);
    void setItemBox(int index, bool editable, const QColor& colour);

    // Receiving.
    void checkCompletion();
    void receiveQuantity();
    void receiveAll();
    void closeReceived(bool lineByLine);
    void openReceivedBox(bool open);

    QString orderstate_;
    bool activated_ = false;
    BarcodeRules rules_;
    Keyset list_;
    bool listOpen_ = false;
    int nextline_ = 1;
    bool editline_ = false;
    // The item the next line is made from.
    std::optional<Item> current_;
    std::unique_ptr<OrderActions> actions_;
    // The order shown is being received: the grid shows what is still outstanding.
    bool receiving_ = false;

    QList<QPushButton*> modeButtons_;
    QList<QLineEdit*> headers_;
    QList<QLabel*> headerLabels_;
    QList<QLineEdit*> items_;
    QList<QLabel*> itemLabels_;
    QList<QPushButton*> navButtons_;
    QPushButton* startOrder_ = nullptr;
    QPushButton* editOrder_ = nullptr;
    QPushButton* cancelOrder_ = nullptr;
    QPushButton* findItem_ = nullptr;
    QPushButton* cancelList_ = nullptr;
    QPushButton* receiveAll_ = nullptr;
    QCheckBox* saveUnknown_ = nullptr;
    QLineEdit* receivedQty_ = nullptr;
    QLabel* receivedLabel_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* navInfo_ = nullptr;
    OrderGrid* grid_ = nullptr;
};

// Opens the order window in the mode named by `word`.
frmorder* ShowOrderWindow(Session& session, const QString& word);
