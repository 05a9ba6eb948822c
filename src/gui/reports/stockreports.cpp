/*
 * Runs one report template for the current vendor into its own ReportWindow subclass. run builds a
 * ReportRequest from the session and gets a ReportMaking for the window type. It then either
 * presents the finished document or, when ReportError is thrown, drops the making object and shows
 * the error's text.
 */
#include "stockreports.h"

#include "frmrpordhist.h"
#include "frmrptoutitm.h"
#include "messages.h"
#include "reportwindow.h"
#include "session.h"

#include <QDir>

namespace {

template <typename Window>
void run(Session& session, QWidget* parent, const char* templateName, const char* caption) {
    // With no vendor database open, nothing is made and nothing is shown.
    if (!session.vendconn.isOpen())
        return;
    ReportRequest request;
    request.templatePath = QDir(session.programDir).filePath(QString::fromLatin1(templateName));
    request.place = session.place;
    request.vendorCode = session.vendorCode;
    request.today = session.today();
    // The making object gets the existing window, if any, and a factory that makes a new one over
    // parent.
    std::unique_ptr<ReportMaking> making = ReportWindow::making<Window>(parent);
    std::unique_ptr<ReportDocument> report;
    try {
        report = making->run(request);
    } catch (const ReportError& e) {
        // The window goes back to what it was before the message says why there is no report.
        making.reset();
        showMessage(e.text(), QString::fromLatin1(caption), MsgIcon::Critical);
        return;
    }
    // Reached only when run returned without throwing.
    making->present(std::move(report));
}

} // namespace

void RunOutstandingItems(Session& session, QWidget* parent) {
    run<frmrptoutitm>(session, parent, "outitms.rpt", "Outstanding Items");
}

void RunOrderHistory(Session& session, QWidget* parent) {
    run<frmrpordhist>(session, parent, "vendhist.rpt", "Order History");
}
