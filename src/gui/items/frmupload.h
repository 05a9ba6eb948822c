#pragma once

#include "workingwindow.h"

class QLabel;
class QPushButton;

// "Uploading Information": the progress of an item import. It cannot be closed while the
// import runs; afterwards "E&xit" closes it.
class frmupload : public WorkingWindow {
    Q_OBJECT

public:
    explicit frmupload(Session& session);

    void setInfo(const QString& text);
    void setLineCount(int current, int total);
    void setCurrentLine(int current);
    void setResetPrices(const QString& text);
    // While busy the window refuses to close and "E&xit" is disabled.
    void setBusy(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblinfo_;
    QLabel* lblcountinfo_[2];
    QLabel* lblcount_[2];
    QLabel* lblresetprices_;
    QPushButton* cmdexit_;
    bool busy_ = false;
};

// The "&Import Items" menu entry: picks a file, imports it into the current vendor's items with
// the progress window, then reprices the open orders.
void ImportItems(Session& session);
