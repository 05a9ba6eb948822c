// The browsing half of frmcalvix: choosing a vendor, stepping through its orders and finding one,
// all through an order desk opened for browsing.
#include "frmcalvix.h"
#include "frmprintreport.h"
#include "miscmod.h"
#include "orderdesk.h"
#include "vendorstore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

void setBack(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

} // namespace

void frmcalvix::go() {
    const int at = vendors_->currentIndex();
    if (at < 0)
        return;
    const QString code = vendors_->itemData(at).toString();
    bool hasOrders = false;
    try {
        WaitCursor wait;
        OpenVendorDb(session_, code, DbAccess::ReadOnly);
        vendorCode_ = code;
        showDetails(true);
        const bool deactivated = vendors_->itemData(at, DeactivatedRole).toBool();
        status_->setText(deactivated ? QStringLiteral("Deactivated") : QStringLiteral("Active"));
        setBack(status_, deactivated ? QColor(255, 0, 0) : QColor(0, 255, 0));
        if (const auto texts = browse::vendorTexts(session_.vendconn)) {
            for (int i = 0; i < browse::VendorFieldCount; ++i)
                if (!(*texts)[size_t(i)].isEmpty())
                    vend_[i]->setText((*texts)[size_t(i)]);
        }
        DeskPlace place;
        place.sysconn = &session_.sysconn;
        place.vendconn = &session_.vendconn;
        place.data = session_.place;
        place.vendorCode = code;
        place.vendorName = vendors_->itemData(at, NameRole).toString();
        place.browseFormPath = QDir(session_.programDir).filePath(QStringLiteral("prtord.rpt"));
        place.today = [this] { return session_.today(); };
        place.makeReport = [this](ReportRequest request) {
            // No program writes the folder while Calvix runs, and Calvix leaves it as it found it.
            request.untouched = true;
            // A window of its own beside the browser, which closes it when it ends.
            making_ = ReportWindow::making<frmprintreport>(this);
            return making_->run(std::move(request));
        };
        desk_ = std::make_unique<OrderDesk>(std::move(place), OrderDesk::Use::Browsing);
        grid_->setModel(desk_->lines());
        hasOrders = desk_->browse();
    } catch (const DataError& e) {
        // A missing or unreadable file is named; the vendor list stays as it was, ready for
        // another choice.
        selectAnother();
        showMessage(vendorstore::FileProblem(session_.place, code, e) + QLatin1Char('.'),
                    appTitle(), MsgIcon::Critical);
        return;
    }
    if (!hasOrders) {
        showMessage(QStringLiteral("There are no orders to load with this vendor"),
                    QStringLiteral("No Orders"), MsgIcon::Information);
        return;
    }
    for (int i = 0; i <= 7; ++i)
        buttons_[i]->setEnabled(true);
    // Finding needs something to choose between.
    const bool findable = desk_->listCount() >= 2;
    for (int i = 0; i <= 2; ++i)
        buttons_[i]->setEnabled(findable);
    showOrder();
    applyNavigation();
}

void frmcalvix::selectAnother() {
    status_->clear();
    setBack(status_, QColor(0, 255, 0));
    for (QLineEdit* box : vend_)
        box->clear();
    for (QLineEdit* box : head_)
        box->clear();
    grid_->setModel(nullptr);
    desk_.reset();
    session_.vendconn.close();
    showDetails(false);
    for (int i = 0; i <= 7; ++i)
        buttons_[i]->setEnabled(false);
    navInfo_->clear();
    vendorCode_.clear();
}

void frmcalvix::navigate(int button) {
    if (!desk_)
        return;
    const OrderDesk::ListMove move = button == 3   ? OrderDesk::ListMove::First
                                     : button == 4 ? OrderDesk::ListMove::Previous
                                     : button == 6 ? OrderDesk::ListMove::Next
                                                   : OrderDesk::ListMove::Last;
    {
        WaitCursor wait;
        desk_->navigate(move);
    }
    showOrder();
    applyNavigation();
}

void frmcalvix::showOrder() {
    const browse::HeaderTexts texts = browse::headerTexts(desk_->order());
    for (int i = 0; i < browse::HeaderFieldCount; ++i)
        head_[i]->setText(texts[size_t(i)]);
    placeColumns();
    // Lays the rows out now, so the scroll bar knows its range before it is moved.
    grid_->doItemsLayout();
    // The last line written stays in view, six rows below the top.
    const int row = desk_->lines()->lastLine();
    grid_->verticalScrollBar()->setValue(row >= 7 ? row - 6 : 1);
}

void frmcalvix::applyNavigation() {
    const int position = desk_->listPosition();
    const int count = desk_->listCount();
    ApplyButtonMask({buttons_.begin() + 3, buttons_.begin() + 8},
                    NavigationMask(position, count, OrderListMasks));
    navInfo_->setText(browse::navigationText(position, count));
}

void frmcalvix::find(browse::FindKind kind) {
    const browse::FindList& list = browse::findList(kind);
    session_.findResult.clear();
    // Watched: should this window go while the list is open, the list goes with it.
    QPointer<frmfind> finder = new frmfind(session_.findResult, frmfind::Form::Calvix, this);
    finder->setaddcaption(QString::fromLatin1(list.caption));
    finder->setrecordsource(session_.vendconn, QString::fromLatin1(list.sql));
    finder->setmultivalcount(list.twoColumns);
    if (kind == browse::FindKind::Date)
        finder->setfirstcolumntext(browse::findDateText);
    finder->exec();
    delete finder.data();
    const QString result = session_.findResult;
    session_.findResult.clear();
    if (result.isEmpty() || !desk_ || !desk_->listOpen())
        return;
    const QString orderid = browse::orderOfEntry(kind, result);
    bool found = false;
    {
        WaitCursor wait;
        found = !orderid.isEmpty() && desk_->showListed(orderid);
    }
    // An entry that names no order leaves the order shown where it was, and says so.
    if (!found) {
        showMessage(QStringLiteral("The order %1 was not found").arg(result),
                    QStringLiteral("Order Not Found"), MsgIcon::Information);
        return;
    }
    showOrder();
    applyNavigation();
}

void frmcalvix::leave() {
    if (left_)
        return;
    left_ = true;
    grid_->setModel(nullptr);
    desk_.reset();
    session_.vendconn.close();
}

void frmcalvix::closeEvent(QCloseEvent* event) {
    leave();
    // The browser's other windows (a printed order) end with it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QWidget::closeEvent(event);
}
