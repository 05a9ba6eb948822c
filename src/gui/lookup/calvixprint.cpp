// The printing half of frmcalvix: the order shown put again on the generic order form.
#include "frmcalvix.h"
#include "frmprintreport.h"
#include "miscmod.h"
#include "orderform.h"
#include "reportrun.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

void frmcalvix::printOrder() {
    const QString orderid = head_[0]->text();
    if (orderid.isEmpty() || !session_.vendconn.isOpen())
        return;
    const QString caption = QStringLiteral("Print Order");
    std::unique_ptr<ReportDocument> report;
    try {
        // The form reads the vendor's file read-only; nothing here marks the order as printed,
        // so its print date and reprint count stay as the ordering program left them.
        ReportRequest request = OrderFormRequest(
            session_.sysconn, QDir(session_.programDir).filePath(QStringLiteral("prtord.rpt")),
            session_.vendconn.path(), orderid, browse::nameOfEntry(vendors_->currentText()),
            session_.today());
        // No program writes the folder while Calvix runs, and Calvix leaves it as it found it.
        request.untouched = true;
        report = runReportWatched(std::move(request), this);
    } catch (const ReportError& e) {
        showMessage(e.text(), caption, MsgIcon::Critical);
        return;
    }
    // A window of its own beside the browser, which closes it when it ends.
    ReportWindow::show<frmprintreport>(this, std::move(report));
}
