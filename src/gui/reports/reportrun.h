#pragma once

#include "reportengine.h"

class QWidget;

// Makes a report as runReport does, under the hourglass. Should it take more than a moment, a
// small window over `parent` says so and offers "Stop", which ends it with a ReportError; until
// then the windows keep being painted.
std::unique_ptr<ReportDocument> runReportWatched(ReportRequest request, QWidget* parent);
