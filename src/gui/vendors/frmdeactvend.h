#pragma once

#include "vendorlistwindow.h"

class QLineEdit;

// "Select a Vendor to Deactivate": takes a vendor off every list once the user has typed the
// confirmation word. Its database and code stay as they were.
class frmdeactvend : public VendorListWindow {
    Q_OBJECT

public:
    explicit frmdeactvend(Session& session);

    QLineEdit* confirmation() const { return word_; }

protected:
    QString noVendorsText() const override;
    void leave() override;
    void listEntered() override;
    // Enter in the confirmation box deactivates.
    void enterPressed(int index) override;

private:
    void onDeactivate();

    QLineEdit* word_ = nullptr;
};

// Opens the window with its list filled; nullptr when there was no vendor to offer.
frmdeactvend* ShowDeactivateVendor(Session& session);
