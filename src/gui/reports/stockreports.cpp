#include "stockreports.h"

#include "frmrpordhist.h"
#include "frmrptoutitm.h"
#include "messages.h"
#include "reportrun.h"
#include "session.h"

#include <QDir>

namespace {

template <typename Window>
void run(Session& session, QWidget* parent, const char* templateName, const char* caption) {
    if (!session.vendconn.isOpen())
        return;
    ReportRequest request;
    request.templatePath = QDir(session.programDir).filePath(QString::fromLatin1(templateName));
    request.databasePath = session.vendconn.path();
    request.password = QString::fromLatin1(files::VendorPassword);
    request.today = session.today();
    std::unique_ptr<ReportDocument> report;
    try {
        report = runReportWatched(request, parent);
    } catch (const ReportError& e) {
        showMessage(e.text(), QString::fromLatin1(caption), MsgIcon::Critical);
        return;
    }
    ReportWindow::show<Window>(parent, std::move(report));
}

} // namespace

void RunOutstandingItems(Session& session, QWidget* parent) {
    run<frmrptoutitm>(session, parent, "outitms.rpt", "Outstanding Items");
}

void RunOrderHistory(Session& session, QWidget* parent) {
    run<frmrpordhist>(session, parent, "vendhist.rpt", "Order History");
}
