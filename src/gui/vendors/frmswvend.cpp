/*
 * Chooses the session's current vendor from the active list, or closes it. When a vendor is
 * current, the list starts with a "Close Vendor" entry and leaves that vendor out. Selecting opens
 * the vendor's database, settles an interrupted export, zeroes expired prices and reprices open
 * orders. Whether an order was left live is kept in liveOrder_, so that leave can warn the user
 * and onSelect can ask the main frame to recover the order after the window closes.
 */
#include "frmswvend.h"

#include "exportrows.h"
#include "itemstore.h"
#include "liveorder.h"
#include "miscmod.h"
#include "updateorders.h"
#include "vendorselect.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmswvend::frmswvend(Session& session)
    : VendorListWindow(session, "frmswvend", QStringLiteral("Please Select a Vendor")) {
    finishLayout({QStringLiteral("&Select Vendor"), QStringLiteral("E&xit")});
    connect(button(0), &QPushButton::clicked, this, [this] { Guarded([this] { onSelect(); }); });
    connect(button(1), &QPushButton::clicked, this, &QWidget::close);
}

void frmswvend::addLeadingEntries() {
    const Session& s = session();
    // The leading entry carries no code data, so chosenCode returns empty for it, and onSelect
    // treats that as closing the vendor.
    if (!s.vendorCode.isEmpty()) {
        list()->addItem(QStringLiteral("Close Vendor - ") + s.vendorName);
        info_->setText(
            QStringLiteral("Please select a vendor to switch to, or close the current vendor"));
    } else {
        info_->setText(QStringLiteral("Please select a vendor to use"));
    }
}

bool frmswvend::offers(const VendorRow& vendor) const {
    return vendor.code != session().vendorCode;
}

QString frmswvend::noVendorsText() const {
    return QStringLiteral("There are no active vendors to select");
}

void frmswvend::onSelect() {
    Session& s = session();
    // With nothing chosen, the window still closes and the status text shows whichever vendor is
    // current.
    if (list()->currentIndex() >= 0) {
        // Any pending request is dropped before the switch. A new one is made after close only
        // when the selected vendor has a live order.
        if (MainFrame* main = s.mainFrame())
            main->dropLiveOrderRequest();
        if (!chosenCode().isEmpty()) {
            liveOrder_ = SelectVendor(chosenCode(), chosenName());
        } else {
            vendorselect::CloseVendor(s);
        }
    }
    SetStatusText(s, s.vendorName);
    // Copied before close(), since leave() clears liveOrder_ after its recovery message.
    const bool recover = liveOrder_;
    close();
    // The order window takes over once this one is gone.
    if (MainFrame* main = s.mainFrame(); main && recover)
        main->requestLiveOrder();
}

bool frmswvend::SelectVendor(const QString& code, const QString& name) {
    Session& s = session();
    // A vendor whose file cannot be used is not selected, and the user is told which file.
    auto refuse = [&](const QString& problem) {
        // Every refusal closes the vendor, so a half-opened vendor never stays current.
        vendorselect::CloseVendor(s);
        showMessage(problem + QStringLiteral(", so no vendor has been selected."), appTitle(),
                    MsgIcon::Critical);
        return false;
    };
    try {
        // A file without a detail record is reported here. A missing or unreadable file arrives as
        // a DataError and is reported by the catch with its own problem text.
        if (!vendorselect::OpenVendor(s, code, name))
            return refuse(vendorstore::NoDetailsProblem(s.place, code));
        // An export the program was stopped in the middle of is finished or undone first, so
        // the order is X exactly when its file is on the desktop.
        orderexport::settle(s.vendconn, s.desktoppath, code);
        // Runs before UpdateOpenOrders in this sequence, so expired prices are already zero when
        // open orders are updated.
        zeroExpiredPrices();
        UpdateOpenOrders(s);
        return HasLiveOrder(s.vendconn);
    } catch (const DataError& e) {
        return refuse(vendorstore::FileProblem(s.place, code, e));
    }
}

void frmswvend::zeroExpiredPrices() {
    Session& s = session();
    const int expired = itemstore::CountExpiredPrices(s.vendconn, s.today());
    // When no price has expired, no message is shown and nothing is written.
    if (expired < 1)
        return;
    showMessage(QStringLiteral("There are ") + QString::number(expired) +
                    QStringLiteral(" items with expired prices, the item prices will be set to "
                                   "0.00"),
                QStringLiteral("Incorrect Item Prices"), MsgIcon::Information);
    // The wait cursor covers only the update, which runs after the user has dismissed the count
    // message.
    WaitCursor wait;
    itemstore::ZeroExpiredPrices(s.vendconn, s.today());
}

void frmswvend::leave() {
    Session& s = session();
    // The vendor mask applies only when a vendor ended up current; a refused selection closes the
    // vendor and gets the no-vendor mask.
    ApplyMenuMask(s, s.vendorCode.isEmpty() ? s.novendmask : s.vendmask);
    if (!liveOrder_)
        return;
    showMessage(
        QStringLiteral(
            "An order has been found in the Live state, the system will now recover this order!"),
        QStringLiteral("System Recovery"), MsgIcon::Critical);
    // Reset so that a later leave without a new live order shows no recovery message.
    liveOrder_ = false;
}

frmswvend* ShowSwitchVendor(Session& session) {
    return ShowVendorList<frmswvend>(session);
}
