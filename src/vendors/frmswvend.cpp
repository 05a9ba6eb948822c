#include "frmswvend.h"

#include "miscmod.h"
#include "vendorselect.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// What an entry of the list stands for: a vendor's code and name, or nothing for "Close Vendor".
constexpr int CodeRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;
} // namespace

frmswvend::frmswvend(Session& session)
    : WorkingWindow(session, "frmswvend", QStringLiteral("Please Select a Vendor")) {
    info_ = new QLabel(this);
    info_->setObjectName("lblinfo");
    vendors_ = new QComboBox(this);
    vendors_->setObjectName("cmbvendors");
    vendors_->setMinimumContentsLength(40);
    vendors_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* row = new QHBoxLayout;
    addButtons(row, {QStringLiteral("&Select Vendor"), QStringLiteral("E&xit")});
    connect(buttons()[0], &QPushButton::clicked, this, &frmswvend::onSelect);
    connect(buttons()[1], &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info_);
    layout->addWidget(vendors_);
    layout->addLayout(row);

    ApplyMenuMask(session, session.maintmask);
    adjustSize();
    CentreForm(&session.mainWindow(), this);
}

bool frmswvend::FillList() {
    Session& s = session();
    const QList<VendorRow> active = vendorstore::ActiveVendors(s.sysconn);
    // A refill keeps what the user had chosen, when it is still offered.
    const QVariant chosen = vendors_->currentData(CodeRole);
    vendors_->clear();
    if (!s.vendorCode.isEmpty()) {
        vendors_->addItem(QStringLiteral("Close Vendor - ") + s.vendorName);
        info_->setText(
            QStringLiteral("Please select a vendor to switch to, or close the current vendor"));
    } else {
        info_->setText(QStringLiteral("Please select a vendor to use"));
    }
    if (active.isEmpty()) {
        showMessage(QStringLiteral("There are no active vendors to select"),
                    QStringLiteral("No Active Vendors"), MsgIcon::Exclamation);
        close();
        return false;
    }
    for (const VendorRow& v : active) {
        if (v.code == s.vendorCode)
            continue;
        vendors_->addItem(v.code + QStringLiteral(" - ") + v.name);
        vendors_->setItemData(vendors_->count() - 1, v.code, CodeRole);
        vendors_->setItemData(vendors_->count() - 1, v.name, NameRole);
    }
    // Nothing is chosen until the user chooses.
    vendors_->setCurrentIndex(chosen.isValid() ? vendors_->findData(chosen, CodeRole) : -1);
    filled_ = true;
    return true;
}

void frmswvend::changeEvent(QEvent* event) {
    WorkingWindow::changeEvent(event);
    // Each time the window comes back to the front the list is read again; the first filling
    // happened before it was shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && filled_ && isVisible())
        FillList();
}

void frmswvend::onSelect() {
    Session& s = session();
    const int index = vendors_->currentIndex();
    if (index >= 0) {
        s.mainWindow().dropLiveOrderRequest();
        const QVariant code = vendors_->itemData(index, CodeRole);
        if (code.isValid()) {
            const auto outcome = vendorselect::SelectVendor(
                s, code.toString(), vendors_->itemData(index, NameRole).toString());
            liveOrder_ = outcome == vendorselect::Outcome::SelectedWithLiveOrder;
        } else {
            vendorselect::CloseVendor(s);
        }
    }
    SetStatusText(s, s.vendorName);
    close();
}

void frmswvend::leave() {
    Session& s = session();
    ApplyMenuMask(s, s.vendorCode.isEmpty() ? s.novendmask : s.vendmask);
    if (!liveOrder_)
        return;
    showMessage(
        QStringLiteral(
            "An order has been found in the Live state, the system will now recover this order!"),
        QStringLiteral("System Recovery"), MsgIcon::Critical);
    liveOrder_ = false;
    s.mainWindow().requestLiveOrder();
}

frmswvend* ShowSwitchVendor(Session& session) {
    auto* window = new frmswvend(session);
    if (!window->FillList())
        return nullptr;
    window->show();
    return window;
}
