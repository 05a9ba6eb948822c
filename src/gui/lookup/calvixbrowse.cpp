// The browsing half of frmcalvix: choosing a vendor, stepping through its orders and finding one.
#include "frmcalvix.h"
#include "linegrid.h"
#include "miscmod.h"
#include "vendorstore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

void setBack(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

} // namespace

void frmcalvix::go() {
    const QString entry = vendors_->currentText();
    if (entry.isEmpty())
        return;
    const QString code = browse::codeOfEntry(entry);
    const QString fileName = files::vendorFileName(code);
    try {
        OpenVendorDb(session_, fileName, DbAccess::ReadOnly);
        vendorCode_ = code;
        showDetails(true);
        const bool deactivated = browse::entryDeactivated(entry);
        status_->setText(deactivated ? QStringLiteral("Deactivated") : QStringLiteral("Active"));
        setBack(status_, deactivated ? QColor(255, 0, 0) : QColor(0, 255, 0));
        if (const auto texts = browse::vendorTexts(session_.vendconn)) {
            for (int i = 0; i < browse::VendorFieldCount; ++i)
                if (!(*texts)[size_t(i)].isEmpty())
                    vend_[i]->setText((*texts)[size_t(i)]);
        }
        orders_.open(session_.vendconn, QString::fromLatin1(browse::OrderKeysSql));
    } catch (const DataError& e) {
        // A missing or unreadable file is named; the vendor list stays as it was, ready for
        // another choice.
        selectAnother();
        showMessage(
            vendorstore::FileProblem(files::vendorDbPath(session_.programDir, fileName), e) +
                QLatin1Char('.'),
            appTitle(), MsgIcon::Critical);
        return;
    }
    if (orders_.isEmpty()) {
        showMessage(QStringLiteral("There are no orders to load with this vendor"),
                    QStringLiteral("No Orders"), MsgIcon::Information);
        return;
    }
    for (int i = 0; i <= 7; ++i)
        buttons_[i]->setEnabled(true);
    // Finding needs something to choose between.
    const bool findable = orders_.count() >= 2;
    for (int i = 0; i <= 2; ++i)
        buttons_[i]->setEnabled(findable);
    moveTo(1);
}

void frmcalvix::selectAnother() {
    status_->clear();
    setBack(status_, QColor(0, 255, 0));
    for (QLineEdit* box : vend_)
        box->clear();
    for (QLineEdit* box : head_)
        box->clear();
    lines_->setLines({});
    orders_.close();
    session_.vendconn.close();
    showDetails(false);
    for (int i = 0; i <= 7; ++i)
        buttons_[i]->setEnabled(false);
    navInfo_->clear();
    vendorCode_.clear();
}

void frmcalvix::moveTo(int position) {
    lines_->setLines({});
    orders_.moveTo(position);
    showOrder();
    applyNavigation();
}

void frmcalvix::showOrder() {
    WaitCursor wait;
    const QString orderid = orders_.key().toString();
    const browse::HeaderTexts texts = browse::headerTexts(session_.vendconn, orderid);
    for (int i = 0; i < browse::HeaderFieldCount; ++i)
        head_[i]->setText(texts[size_t(i)]);
    lines_->setLines(browse::lines(session_.vendconn, orderid));
    placeColumns();
    // Lays the rows out now, so the scroll bar knows its range before it is moved.
    grid_->doItemsLayout();
    // The last line written stays in view, six rows below the top.
    const int row = lines_->lastRow();
    grid_->verticalScrollBar()->setValue(row >= 7 ? row - 6 : 1);
}

void frmcalvix::applyNavigation() {
    const QString mask = browse::navigationMask(orders_.position(), orders_.count());
    ApplyButtonMask({buttons_.begin() + 3, buttons_.begin() + 8}, mask);
    navInfo_->setText(browse::navigationText(orders_.position(), orders_.count()));
}

void frmcalvix::find(browse::FindKind kind) {
    const browse::FindList& list = browse::findList(kind);
    session_.findResult.clear();
    // Watched: should this window go while the list is open, the list goes with it.
    QPointer<frmfind> finder = new frmfind(session_.findResult, frmfind::Form::Calvix, this);
    finder->setaddcaption(QString::fromLatin1(list.caption));
    finder->setrecordsource(session_.vendconn, QString::fromLatin1(list.sql));
    finder->setmultivalcount(list.twoColumns);
    if (kind == browse::FindKind::Date)
        finder->setfirstcolumntext(browse::findDateText);
    finder->exec();
    delete finder.data();
    const QString result = session_.findResult;
    session_.findResult.clear();
    if (result.isEmpty() || !orders_.isOpen())
        return;
    const QString orderid = browse::orderOfEntry(kind, result);
    // An entry that names no order leaves the order shown where it was, and says so.
    if (orderid.isEmpty() || !orders_.moveToKey(orderid)) {
        showMessage(QStringLiteral("The order %1 was not found").arg(result),
                    QStringLiteral("Order Not Found"), MsgIcon::Information);
        return;
    }
    lines_->setLines({});
    showOrder();
    applyNavigation();
}

void frmcalvix::leave() {
    if (left_)
        return;
    left_ = true;
    orders_.close();
    session_.vendconn.close();
}

void frmcalvix::closeEvent(QCloseEvent* event) {
    leave();
    // The browser's other windows (a printed order) end with it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QWidget::closeEvent(event);
}
