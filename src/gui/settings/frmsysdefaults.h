#pragma once

#include "workingwindow.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// "System Defaults": shows the business's details read-only, lets them be edited, checks every
// field and saves the single Sysset row.
class frmsysdefaults : public WorkingWindow {
    Q_OBJECT

public:
    explicit frmsysdefaults(Session& session);

    QLineEdit* box(int index) const { return boxes_[index]; }
    QPushButton* button(int index) const { return buttons_[index]; }

    void LockFields(bool lock);
    bool ValidateDetails();

protected:
    void enterPressed(int index) override;
    void showEvent(QShowEvent* event) override;
    void leave() override;
    bool mayClose() override;

private:
    void ShowDetails();
    void FillFields();
    void SaveDetails();
    void onEdit();
    void onSave();
    void onCancel();
    void onExit();
    void placeFocus();
    void showInstructions(bool visible);

    QList<QLineEdit*> boxes_;
    QList<QPushButton*> buttons_;
    QLabel* instr_[2] = {};
};

// Opens the window (from the menu, or by itself when no details are stored).
frmsysdefaults* ShowSysDefaults(Session& session);
