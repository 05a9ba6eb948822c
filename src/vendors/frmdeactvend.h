#pragma once

#include "workingwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Select a Vendor to Deactivate": takes a vendor off every list once the user has typed the
// confirmation word. Its database and code stay as they were.
class frmdeactvend : public WorkingWindow {
    Q_OBJECT

public:
    explicit frmdeactvend(Session& session);

    QComboBox* list() const { return vendors_; }
    QLineEdit* confirmation() const { return word_; }
    QPushButton* button(int index) const { return buttons()[index]; }

    // Lists the active vendors; false (the user told, the window closing) when there are none.
    bool FillList();

protected:
    void changeEvent(QEvent* event) override;
    void leave() override;

private:
    void onDeactivate();

    QComboBox* vendors_ = nullptr;
    QLineEdit* word_ = nullptr;
    bool filled_ = false;
};

// Opens the window with its list filled; nullptr when there was no vendor to offer.
frmdeactvend* ShowDeactivateVendor(Session& session);
