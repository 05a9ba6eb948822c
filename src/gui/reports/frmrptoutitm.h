#pragma once

#include "reportwindow.h"

// The outstanding items of the current vendor.
class frmrptoutitm : public ReportWindow {
    Q_OBJECT

public:
    explicit frmrptoutitm(QWidget* parent = nullptr);
};
