/*
 * Deactivates a vendor chosen from the shared vendor list once the user has typed the confirmation
 * word exactly. The deactivate button runs onDeactivate, which checks three things in order: a
 * vendor is chosen, the word matches, and no other workstation holds the vendor. Only then does it
 * call the vendor store. Each refusal clears the typed word, so it must be typed again. After a
 * deactivation the list is refilled from the active vendors.
 */
#include "frmdeactvend.h"

#include "miscmod.h"
#include "orderhold.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ConfirmationWord = QStringLiteral("DAHQLUKGVC");
const QString ErrorTitle = QStringLiteral("Deactivation Error");
} // namespace

frmdeactvend::frmdeactvend(Session& session)
    : VendorListWindow(session, "frmdeactvend", QStringLiteral("Select a Vendor to Deactivate")) {
    info_->setText(QStringLiteral("Please select a vendor to deactivate"));
    auto* instr = new QLabel(QStringLiteral("Type in DAHQLUKGVC to deactivate the vendor"), this);
    instr->setObjectName("lblinstr");
    word_ = new QLineEdit(this);
    word_->setObjectName("txtdeactvend");
    instr->setBuddy(word_);
    layout_->addWidget(instr);
    layout_->addWidget(word_);
    finishLayout({QStringLiteral("De-activate"), QStringLiteral("&Exit")});
    connect(button(0), &QPushButton::clicked, this,
            [this] { Guarded([this] { onDeactivate(); }); });
    connect(button(1), &QPushButton::clicked, this, &QWidget::close);
    routeEnter({word_});
}

void frmdeactvend::listEntered() {
    // The vendor is chosen; the confirmation word comes next.
    word_->setFocus();
}

void frmdeactvend::enterPressed(int) {
    button(0)->click();
}

QString frmdeactvend::noVendorsText() const {
    return QStringLiteral("There are no active vendors to deactivate");
}

void frmdeactvend::onDeactivate() {
    // An index of -1 means no entry is chosen. FillList leaves the list at -1 after a refill
    // unless the earlier choice is still offered.
    if (list()->currentIndex() < 0) {
        showMessage(QStringLiteral("Please select a vendor to deactivate"), ErrorTitle,
                    MsgIcon::Exclamation);
        word_->clear();
        return;
    }
    // The comparison is exact and case-sensitive, so lower case or surrounding spaces are refused.
    if (word_->text() != ConfirmationWord) {
        showMessage(QStringLiteral("To deactivate this vendor please type in 'DAHQLUKGVC'"),
                    ErrorTitle, MsgIcon::Exclamation);
        word_->clear();
        word_->setFocus();
        return;
    }
    // Not while another workstation imports the vendor's prices: its orders would be repriced
    // for a vendor that is gone.
    VendorHold deactivating;
    // take returns the holder only when someone else holds the vendor; in that case nothing is
    // deactivated.
    if (const std::optional<OrderHolder> holder =
            deactivating.take(session().sysconn, chosenCode())) {
        showMessage(VendorHold::refusal(*holder), ErrorTitle, MsgIcon::Exclamation);
        word_->clear();
        return;
    }
    vendorstore::Deactivate(session().sysconn, chosenCode());
    word_->clear();
    // Clearing the choice first makes FillList read an empty chosen code, so the refill starts
    // with nothing chosen. The deactivated vendor has also left the active list.
    list()->setCurrentIndex(-1);
    FillList();
}

void frmdeactvend::leave() {
    ApplyMenuMask(session(), session().novendmask);
}

frmdeactvend* ShowDeactivateVendor(Session& session) {
    return ShowVendorList<frmdeactvend>(session);
}
