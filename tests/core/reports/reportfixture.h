#pragma once

#include "programfolder.h"
#include "reportprogram.h"

using ReportProgram = BasicReportProgram<ProgramFolder>;
