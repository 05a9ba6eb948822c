#pragma once

#include "reportwindow.h"

// The order form of one order, printed or reprinted.
class frmprintreport : public ReportWindow {
    Q_OBJECT

public:
    explicit frmprintreport(QWidget* parent = nullptr);
};
