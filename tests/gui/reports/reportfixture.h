#pragma once

#include "fixture.h"
#include "reportprogram.h"

using ReportProgram = BasicReportProgram<TempProgram>;
