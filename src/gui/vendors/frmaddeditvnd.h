#pragma once

#include "Databasemod.h"
#include "workingwindow.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// "Add / Edit Vendors": browses the active vendors one at a time with each vendor's details from
// its own database, edits those details, and adds a vendor in two stages: name and code first
// (the vendors row and the empty database), then the details.
class frmaddeditvnd : public WorkingWindow {
    Q_OBJECT

public:
    explicit frmaddeditvnd(Session& session);

    // txtcomp(0) the name, txtcomp(1) the code; txtbox(0) to txtbox(14) the details.
    QLineEdit* comp(int index) const { return comp_[index]; }
    QLineEdit* box(int index) const { return boxes_[index]; }
    QPushButton* button(int index) const { return buttons()[index]; }
    bool adding() const { return adding_; }
    bool editing() const { return editing_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void leave() override;

private:
    enum class Details { Shown, Missing, Unusable };

    void showRow();
    void ShowDetails();
    void clearDetails();
    void lockTop(bool lock);
    void lockDetails(bool lock);
    void setPositionMask();
    void showRecordCount();
    void placeFocus();

    bool validateTop();
    bool validateDetails();
    void saveTop();
    void saveDetails();
    void topEnterPressed(int index);
    void detailEnterPressed(int index);
    void enterPressed(int index) override;

    void onEdit();
    void onSave();
    void onCancel();
    void navigate(int button);
    void onAddNew();
    void onImport();

    QString code() const;

    QLineEdit* comp_[2] = {};
    QList<QLineEdit*> boxes_;
    QPushButton* imprpt_ = nullptr;
    QLabel* reccount_ = nullptr;

    Keyset vendors_;
    bool adding_ = false;
    bool editing_ = false;
    Details details_ = Details::Missing;
};

frmaddeditvnd* ShowAddEditVendors(Session& session);
