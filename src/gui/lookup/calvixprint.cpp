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
    // The form's window showed how the form was coming on; it shows the form made, or goes back
    // to what it was before the messages say why there is none.
    if (const std::unique_ptr<ReportMaking> making = std::move(making_); printed.report) {
        if (making)
            making->present(std::move(printed.report));
        else
            ReportWindow::show<frmprintreport>(this, std::move(printed.report));
    }
    for (const Notice& notice : printed.notices)
        showNotice(notice);
}
