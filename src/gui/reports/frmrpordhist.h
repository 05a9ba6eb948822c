#pragma once

#include "reportwindow.h"

// The order history of the current vendor.
class frmrpordhist : public ReportWindow {
    Q_OBJECT

public:
    explicit frmrpordhist(QWidget* parent = nullptr);
};
