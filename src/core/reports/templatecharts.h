#pragma once

#include "reporttemplate.h"

// Reads the <chart> elements of the template's body into its charts, putting in the place of
// each the markup the HTML reader draws, filled by Mustache from its query's rows. Raises
// ReportError naming the line of a chart that cannot be drawn.
void takeCharts(ReportTemplate& t);
