#pragma once

#include "workingwindow.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Please Select a Vendor": chooses the current vendor, or closes it.
class frmswvend : public WorkingWindow {
    Q_OBJECT

public:
    explicit frmswvend(Session& session);

    QComboBox* list() const { return vendors_; }
    QPushButton* button(int index) const { return buttons()[index]; }

    // Lists the active vendors; false (the user told, the window closing) when there are none.
    bool FillList();

protected:
    void changeEvent(QEvent* event) override;
    void leave() override;

private:
    void onSelect();

    QLabel* info_ = nullptr;
    QComboBox* vendors_ = nullptr;
    bool liveOrder_ = false;
    bool filled_ = false;
};

// Opens the window with its list filled; nullptr when there was no vendor to offer.
frmswvend* ShowSwitchVendor(Session& session);
