// Export of the order window: the order shown written to the desktop for the vendor.
#include "exportrows.h"
#include "frmorder.h"
#include "miscmod.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

// Exports the order shown. Only success sets the status box to exported and returns early; every
// other outcome ends with the failure text, and the order's status box is left as it was.
void frmorder::exportOrder() {
    info_->setText(QStringLiteral("Exporting Order"));
    info_->repaint();
    Session& s = session();
    const QString orderid = orderShown();
    orderexport::Outcome outcome;
    {
        // The hourglass is scoped to the export call alone, so it is gone before any message box
        // appears.
        WaitCursor wait;
        outcome =
            orderexport::exportOrder(s.sysconn, s.vendconn, s.desktoppath, orderid, s.vendorName);
    }
    using Kind = orderexport::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Exported:
        headers_[Status]->setText(QStringLiteral("X - EXPORTED"));
        info_->setText(QStringLiteral("Order exported"));
        showMessage(QStringLiteral("The order ") + orderid +
                        QStringLiteral(" has been exported to the desktop sucessfully"),
                    QStringLiteral("Export Complete"));
        return;
    case Kind::FileExists:
        showMessage(QStringLiteral("The export file already exists on your desktop, please "
                                   "remove this file before exporting the order again"),
                    QStringLiteral("File Exists"), MsgIcon::Exclamation);
        break;
    case Kind::Failed:
        showMessage(QStringLiteral("The order could not be exported to %1: %2. The order has not "
                                   "been changed.")
                        .arg(QDir::toNativeSeparators(outcome.path), outcome.reason),
                    QStringLiteral("Export Failed"), MsgIcon::Exclamation);
        break;
    }
    // Reached from both the existing-file case and the failed case.
    info_->setText(QStringLiteral("Order export failed"));
}
