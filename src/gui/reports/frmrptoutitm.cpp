/*
 * Creates the report window for outstanding items, passing ReportWindow its name, title and size.
 */
#include "frmrptoutitm.h"

frmrptoutitm::frmrptoutitm(QWidget* parent)
    : ReportWindow(parent, QStringLiteral("frmrptoutitm"), QStringLiteral("Outstanding Items"),
                   QSize(11745, 6780)) {}
