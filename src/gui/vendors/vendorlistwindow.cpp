/*
 * Base window for picking an active vendor from a combo box. The constructor lays out an info
 * label above the list. A subclass adds its own widgets to layout_ and then calls finishLayout for
 * the button row. FillList rebuilds the list through the subclass hooks for leading entries, which
 * vendors are offered, and the empty-list text. changeEvent refills the list whenever the window
 * is activated after its first fill.
 */
#include "vendorlistwindow.h"

#include "miscmod.h"
#include "vendorstore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These are item-data roles. Leading entries set neither role, so they read back as empty strings.
constexpr int CodeRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;
} // namespace

VendorListWindow::VendorListWindow(Session& session, const QString& name, const QString& caption)
    : WorkingWindow(session, name, caption) {
    info_ = new QLabel(this);
    info_->setObjectName("lblinfo");
    list_ = new QComboBox(this);
    list_->setObjectName("cmbvendors");
    list_->setMinimumContentsLength(40);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The filter catches Enter on the list so that it can run the window's action.
    list_->installEventFilter(this);
    layout_ = new QVBoxLayout(page());
    layout_->addWidget(info_);
    layout_->addWidget(list_);
}

void VendorListWindow::finishLayout(const QStringList& buttonCaptions) {
    auto* row = new QHBoxLayout;
    addButtons(row, buttonCaptions);
    layout_->addLayout(row);
    ApplyMenuMask(session(), session().maintmask);
}

QPushButton* VendorListWindow::button(int index) const {
    return buttons()[index];
}

bool VendorListWindow::offers(const VendorRow&) const {
    return true;
}

QString VendorListWindow::chosenCode() const {
    return list_->currentData(CodeRole).toString();
}

QString VendorListWindow::chosenName() const {
    return list_->currentData(NameRole).toString();
}

bool VendorListWindow::FillList() {
    const QList<VendorRow> active = vendorstore::ActiveVendors(session().sysconn);
    // A refill keeps what the user had chosen, when it is still offered.
    const QString chosen = chosenCode();
    list_->clear();
    addLeadingEntries();
    // The test covers every active vendor, not only the offered ones. If the current vendor is the
    // only active one, the switch window still opens, holding just its close entry.
    if (active.isEmpty()) {
        showMessage(noVendorsText(), QStringLiteral("No Active Vendors"), MsgIcon::Exclamation);
        close();
        return false;
    }
    for (const VendorRow& v : active) {
        if (!offers(v))
            continue;
        list_->addItem(v.code + QStringLiteral(" - ") + v.name);
        // count() - 1 is the entry just added.
        list_->setItemData(list_->count() - 1, v.code, CodeRole);
        list_->setItemData(list_->count() - 1, v.name, NameRole);
    }
    // Nothing is chosen until the user chooses.
    list_->setCurrentIndex(chosen.isEmpty() ? -1 : list_->findData(chosen, CodeRole));
    // Set only after a successful fill, so activations before it cause no refill.
    filled_ = true;
    return true;
}

bool VendorListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With nothing chosen, Enter passes on to WorkingWindow's filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentIndex() >= 0) {
            listEntered();
            return true;
        }
    }
    return WorkingWindow::eventFilter(watched, event);
}

void VendorListWindow::listEntered() {
    // When the first button is disabled, Enter does nothing, though the key is still consumed.
    if (button(0)->isEnabled())
        button(0)->click();
}

void VendorListWindow::changeEvent(QEvent* event) {
    WorkingWindow::changeEvent(event);
    // The refill on reactivation picks up vendors changed elsewhere; if none remain active,
    // FillList closes the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && filled_ && isVisible())
        Guarded([this] { FillList(); });
}
