// Printing of the order window: the order shown put on the vendor's own order form.
#include "frmorder.h"
#include "frmprintreport.h"
#include "miscmod.h"
#include "orderform.h"
#include "orderstore.h"
#include "reportrun.h"
#include "vendorstore.h"

#include <QLabel>
#include <QLineEdit>

void frmorder::printOrder() {
    const QString before = info_->text();
    info_->setText(QStringLiteral("Printing Order"));
    info_->repaint();
    Session& s = session();
    const QString orderid = orderShown();
    const QString caption = QStringLiteral("Print Order");
    std::unique_ptr<ReportDocument> report;
    {
        WaitCursor wait;
        const std::optional<VendorDetails> vendor = vendorstore::ReadDetails(s.vendconn);
        try {
            // The form is read and filled before anything is written, so a form that cannot be
            // used leaves the order, its print date and its reprint count as they were.
            report = runReportWatched(
                OrderFormRequest(s.sysconn, vendor ? vendor->ordform : QString(), s.vendconn.path(),
                                 orderid, s.vendorName, s.today()),
                this);
        } catch (const ReportError& e) {
            showMessage(e.text() + QStringLiteral(" The order has not been printed."), caption,
                        MsgIcon::Critical);
            info_->setText(before);
            return;
        }
        try {
            orderstore::markPrinted(s.vendconn, orderid, s.today());
        } catch (const DataError& e) {
            showMessage(QStringLiteral("The order %1 could not be marked as printed: %2. It has "
                                       "not been changed.")
                            .arg(orderid, e.text()),
                        caption, MsgIcon::Critical);
            info_->setText(before);
            return;
        }
        headers_[Status]->setText(QStringLiteral("P - PRINTED"));
        MainFrame* frame = s.mainFrame();
        ReportWindow::show<frmprintreport>(frame ? frame->frameWidget() : window(),
                                           std::move(report));
    }
    showNavigation(false);
    showItemGroup(false);
    showReceiving(false);
    showButton(startOrder_, false, false);
    showButton(editOrder_, false, false);
    showButton(cancelOrder_, true, true);
    lockHeader(true);
    lockItems(true);
    setGridTabStop(false);
    info_->setText(QStringLiteral("Order Printed"));
}
