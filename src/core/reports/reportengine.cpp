#include "reportengine.h"

#include "fillbudget.h"
#include "htmlreader.h"
#include "reportfill.h"

#include <QDir>

std::unique_ptr<ReportDocument> runReport(const ReportRequest& request) {
    // One budget for the whole of it: a report the user stops, or one past the time limit,
    // stops while its pages are laid out as much as while its queries run.
    FillBudget budget(request);
    ReportContent content = readReportHtml(fillTemplate(request, budget));
    try {
        return std::make_unique<ReportDocument>(std::move(content), request.locale,
                                                [&budget](int pages) { budget.laidOut(pages); });
    } catch (const FillBudget::FillStop& stop) {
        if (stop.reason == FillBudget::Reason::Stopped)
            throw stoppedByUser(request.templatePath);
        throw ReportError(
            QStringLiteral("The report %1 took more than %2 seconds to lay out, so it was stopped.")
                .arg(QDir::toNativeSeparators(request.templatePath))
                .arg(budget.limits().seconds));
    }
}
