// The printing half of frmcalvix: the order shown put again on the generic order form.
#include "frmcalvix.h"
#include "frmprintreport.h"
#include "miscmod.h"
#include "orderdesk.h"

void frmcalvix::printOrder() {
    if (!desk_ || desk_->order().orderid.isEmpty() || !session_.vendconn.isOpen())
        return;
    DeskOutcome printed;
    {
        WaitCursor wait;
        printed = desk_->printAgain();
    }
    for (const Notice& notice : printed.notices)
        showNotice(notice);
    // A window of its own beside the browser, which closes it when it ends.
    if (printed.report)
        ReportWindow::show<frmprintreport>(this, std::move(printed.report));
}
