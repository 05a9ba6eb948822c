#pragma once

#include "orderdesk.h"
#include "reportmaking.h"
#include "waitcursor.h"
#include "workingwindow.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class OrderGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Order Form": creates, reopens, browses, prints, exports, receives and cancels the current
// vendor's orders, in one of six modes chosen by whoever opens it. Everything it shows comes from
// its order desk; its boxes only show the desk and hand it what the user types.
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
    QString orderstate() const;
    void setorderstate(const QString& word);

    OrderDesk& desk() const { return *desk_; }
    // The order shown; empty when none.
    QString orderShown() const { return desk_->order().orderid; }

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
    QCheckBox* scanAddsBox() const { return scanAdds_; }
    QLineEdit* receivedBox() const { return receivedQty_; }
    QLabel* info() const { return info_; }
    QLabel* navInfo() const { return navInfo_; }
    OrderGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void enterPressed(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leave() override;

private:
    void buildControls();
    void connectControls();
    void setTabOrder();

    // Takes one step at the desk and shows what came of it; a database failure is reported and
    // the window shows the desk as that left it.
    void run(const std::function<DeskOutcome()>& step);
    // Shows an outcome: the desk's state, the form filled, the messages, then the question or
    // the going on that the desk waits for.
    void present(DeskOutcome outcome);
    // The desk's state on the screen (orderscreen.cpp).
    void showDesk(DeskChanges changed);
    void applyScreen();
    void showHeader();
    void showEntry();
    void shownav();
    void focusOn(DeskFocus focus);

    void modeButton(int index);
    void navigate(int button);
    void headerEnter(int index);
    void finditem();

    std::unique_ptr<OrderDesk> desk_;
    bool activated_ = false;
    // The hourglass while the desk does something long.
    std::optional<WaitCursor> busy_;
    // The order form being made in its window, until the form is shown.
    std::unique_ptr<ReportMaking> making_;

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
    QCheckBox* scanAdds_ = nullptr;
    QLineEdit* receivedQty_ = nullptr;
    QLabel* receivedLabel_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* navInfo_ = nullptr;
    OrderGrid* grid_ = nullptr;
};

// Opens the order window in the mode named by `word`.
frmorder* ShowOrderWindow(Session& session, const QString& word);
