/*
 * Lets the user deactivate one active vendor. The combo lists active vendors as code and name,
 * with the code as item data. De-activate acts only when a vendor is chosen and the typed text
 * equals ConfirmationWord exactly. The list is refilled after each deactivation and whenever the
 * window becomes active again, and the window closes itself when no active vendor remains. Opening
 * applies the maintenance menu mask; leaving applies the no-vendor mask.
 */
#include "frmdeactvend.h"

#include "miscmod.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ConfirmationWord = QStringLiteral("DAHQLUKGVC");
const QString ErrorTitle = QStringLiteral("Deactivation Error");
} // namespace

frmdeactvend::frmdeactvend(Session& session)
    : WorkingWindow(session, "frmdeactvend", QStringLiteral("Select a Vendor to Deactivate")) {
    auto* info = new QLabel(QStringLiteral("Please select a vendor to deactivate"), this);
    info->setObjectName("lblinfo");
    vendors_ = new QComboBox(this);
    vendors_->setObjectName("cmbvendors");
    // Keeps the combo at least forty characters wide for the code and name entries.
    vendors_->setMinimumContentsLength(40);
    vendors_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* instr = new QLabel(QStringLiteral("Type in DAHQLUKGVC to deactivate the vendor"), this);
    instr->setObjectName("lblinstr");
    word_ = new QLineEdit(this);
    word_->setObjectName("txtdeactvend");
    instr->setBuddy(word_);

    auto* row = new QHBoxLayout;
    addButtons(row, {QStringLiteral("De-activate"), QStringLiteral("&Exit")});
    connect(buttons()[0], &QPushButton::clicked, this, &frmdeactvend::onDeactivate);
    connect(buttons()[1], &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(vendors_);
    layout->addWidget(instr);
    layout->addWidget(word_);
    layout->addLayout(row);

    ApplyMenuMask(session, session.maintmask);
    adjustSize();
    CentreForm(&session.mainWindow(), this);
}

bool frmdeactvend::FillList() {
    const QList<VendorRow> active = vendorstore::ActiveVendors(session().sysconn);
    // The chosen vendor is found again by its code after the refill; one no longer active, or none
    // chosen, leaves no selection.
    const QVariant chosen = vendors_->currentData();
    vendors_->clear();
    if (active.isEmpty()) {
        showMessage(QStringLiteral("There are no active vendors to deactivate"),
                    QStringLiteral("No Active Vendors"), MsgIcon::Exclamation);
        close();
        return false;
    }
    for (const VendorRow& v : active)
        vendors_->addItem(v.code + QStringLiteral(" - ") + v.name, v.code);
    vendors_->setCurrentIndex(chosen.isValid() ? vendors_->findData(chosen) : -1);
    filled_ = true;
    return true;
}

void frmdeactvend::changeEvent(QEvent* event) {
    WorkingWindow::changeEvent(event);
    // filled_ keeps this from refilling before the first FillList, so each later activation picks
    // up vendors changed elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && filled_ && isVisible())
        FillList();
}

void frmdeactvend::onDeactivate() {
    if (vendors_->currentIndex() < 0) {
        showMessage(QStringLiteral("Please select a vendor to deactivate"), ErrorTitle,
                    MsgIcon::Exclamation);
        word_->clear();
        return;
    }
    // The comparison is exact and case-sensitive; a wrong word clears the box for another try.
    if (word_->text() != ConfirmationWord) {
        showMessage(QStringLiteral("To deactivate this vendor please type in 'DAHQLUKGVC'"),
                    ErrorTitle, MsgIcon::Exclamation);
        word_->clear();
        word_->setFocus();
        return;
    }
    vendorstore::Deactivate(session().sysconn, vendors_->currentData().toString());
    word_->clear();
    // Clearing the selection first makes FillList start with no vendor chosen; when this was the
    // last active vendor, FillList closes the window.
    vendors_->setCurrentIndex(-1);
    FillList();
}

void frmdeactvend::leave() {
    ApplyMenuMask(session(), session().novendmask);
}

frmdeactvend* ShowDeactivateVendor(Session& session) {
    auto* window = new frmdeactvend(session);
    if (!window->FillList())
        return nullptr;
    window->show();
    return window;
}
