/*
 * Lets the user switch to another active vendor, or close the current one through a leading Close
 * Vendor entry. Selecting goes through vendorselect. When the chosen vendor has a live order, the
 * user is warned on the way out and the order window is requested once this window is gone.
 */
#include "frmswvend.h"

#include "miscmod.h"
#include "vendorselect.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmswvend::frmswvend(Session& session)
    : VendorListWindow(session, "frmswvend", QStringLiteral("Please Select a Vendor")) {
    finishLayout({QStringLiteral("&Select Vendor"), QStringLiteral("E&xit")});
    connect(button(0), &QPushButton::clicked, this, &frmswvend::onSelect);
    connect(button(1), &QPushButton::clicked, this, &QWidget::close);
}

void frmswvend::addLeadingEntries() {
    const Session& s = session();
    if (!s.vendorCode.isEmpty()) {
        list()->addItem(QStringLiteral("Close Vendor - ") + s.vendorName);
        info_->setText(
            QStringLiteral("Please select a vendor to switch to, or close the current vendor"));
    } else {
        info_->setText(QStringLiteral("Please select a vendor to use"));
    }
}

bool frmswvend::offers(const VendorRow& vendor) const {
    // The current vendor is not offered again.
    return vendor.code != session().vendorCode;
}

QString frmswvend::noVendorsText() const {
    return QStringLiteral("There are no active vendors to select");
}

void frmswvend::onSelect() {
    Session& s = session();
    // With nothing chosen, Select only resets the status text and closes the window.
    if (list()->currentIndex() >= 0) {
        if (MainFrame* main = s.mainFrame())
            main->dropLiveOrderRequest();
        if (!chosenCode().isEmpty()) {
            const auto outcome = vendorselect::SelectVendor(s, chosenCode(), chosenName());
            liveOrder_ = outcome == vendorselect::Outcome::SelectedWithLiveOrder;
        } else {
            vendorselect::CloseVendor(s);
        }
    }
    SetStatusText(s, s.vendorName);
    // Read before close, because close runs leave, which shows the recovery message and clears
    // liveOrder_.
    const bool recover = liveOrder_;
    close();
    // The order window takes over once this one is gone.
    if (MainFrame* main = s.mainFrame(); main && recover)
        main->requestLiveOrder();
}

void frmswvend::leave() {
    Session& s = session();
    // The menus follow whether a vendor is current after the choice.
    ApplyMenuMask(s, s.vendorCode.isEmpty() ? s.novendmask : s.vendmask);
    if (!liveOrder_)
        return;
    showMessage(
        QStringLiteral(
            "An order has been found in the Live state, the system will now recover this order!"),
        QStringLiteral("System Recovery"), MsgIcon::Critical);
    liveOrder_ = false;
}

frmswvend* ShowSwitchVendor(Session& session) {
    return ShowVendorList<frmswvend>(session);
}
