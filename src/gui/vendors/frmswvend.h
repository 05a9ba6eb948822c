#pragma once

#include "vendorlistwindow.h"

// "Please Select a Vendor": chooses the current vendor, or closes it.
class frmswvend : public VendorListWindow {
    Q_OBJECT

public:
    explicit frmswvend(Session& session);

protected:
    void addLeadingEntries() override;
    bool offers(const VendorRow& vendor) const override;
    QString noVendorsText() const override;
    void leave() override;

private:
    void onSelect();
    // Makes the vendor current: its database opened, expired prices zeroed with the user told how
    // many, open orders repriced. True when an order was left live.
    bool SelectVendor(const QString& code, const QString& name);
    void zeroExpiredPrices();

    bool liveOrder_ = false;
};

// Opens the window with its list filled; nullptr when there was no vendor to offer.
frmswvend* ShowSwitchVendor(Session& session);
