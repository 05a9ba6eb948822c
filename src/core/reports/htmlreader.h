#pragma once

#include "reportcontent.h"

#include <QString>

// Reads the HTML that the templates use (see docs/templates.md); tags it does not know keep
// their text and lose their meaning, so a template never fails here.
ReportContent readReportHtml(const QString& html);
