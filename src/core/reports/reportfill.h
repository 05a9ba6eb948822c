#pragma once

#include "reportrequest.h"

#include <QString>

// Reads the template, runs its queries on the vendor file opened read-only and fills the Mustache
// sections with their rows, every value escaped for HTML. Returns the HTML of the whole report.
// Raises ReportError naming the template and the fault; the vendor file is never changed.
QString fillTemplate(const ReportRequest& request);
