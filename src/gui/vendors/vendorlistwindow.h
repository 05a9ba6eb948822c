#pragma once

#include "workingwindow.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct VendorRow;

// A window that offers the active vendors in a drop-down list (selection and deactivation). The
// list is filled before the window shows and again each time it comes back to the front.
class VendorListWindow : public WorkingWindow {
    Q_OBJECT

public:
    QComboBox* list() const { return list_; }
    QPushButton* button(int index) const;

    // Lists the active vendors; false (the user told, the window closing) when there are none.
    bool FillList();

protected:
    VendorListWindow(Session& session, const QString& name, const QString& caption);
    // Adds the button row under what the window has laid out, then places the window.
    void finishLayout(const QStringList& buttonCaptions);

    // Entries before the vendors, and which vendors are offered.
    virtual void addLeadingEntries() {}
    virtual bool offers(const VendorRow& vendor) const;
    virtual QString noVendorsText() const = 0;

    // The chosen entry's vendor; an empty code for an entry that is not a vendor or none chosen.
    QString chosenCode() const;
    QString chosenName() const;

    void changeEvent(QEvent* event) override;
    // Enter on a chosen entry of the closed list calls listEntered.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // By default the window's first button, its action.
    virtual void listEntered();

    QLabel* info_ = nullptr;
    QVBoxLayout* layout_ = nullptr;

private:
    QComboBox* list_ = nullptr;
    bool filled_ = false;
};

// Makes the window and shows it with its list filled; nullptr when there was no vendor to offer.
template <class Window> Window* ShowVendorList(Session& session) {
    auto* window = new Window(session);
    if (!window->FillList())
        return nullptr;
    window->show();
    return window;
}
