#include "reportengine.h"

#include "htmlreader.h"
#include "reportfill.h"

std::unique_ptr<ReportDocument> runReport(const ReportRequest& request) {
    return std::make_unique<ReportDocument>(readReportHtml(fillTemplate(request)), request.locale);
}
