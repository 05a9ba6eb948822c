#pragma once

#include "reportdocument.h"
#include "reporterror.h"
#include "reportrequest.h"

#include <memory>

// Fills the template from the vendor file and lays it out: the whole of making a report.
// Raises ReportError, whose text names the template and what is wrong.
std::unique_ptr<ReportDocument> runReport(const ReportRequest& request);
