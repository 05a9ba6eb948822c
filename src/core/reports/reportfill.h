#pragma once

#include "reportrequest.h"

#include <QString>

class FillBudget;

// Reads the template, runs its queries on the vendor file opened read-only and fills the Mustache
// sections with their rows, every value escaped for HTML. Returns the HTML of the whole report.
// Raises ReportError naming the template and the fault; the vendor file is never changed.
QString fillTemplate(const ReportRequest& request);
// The same within a budget that goes on to bound what follows (the layout).
QString fillTemplate(const ReportRequest& request, FillBudget& budget);
