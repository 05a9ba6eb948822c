/*
 * Creates the report window for order history, passing ReportWindow its name, title and size.
 */
#include "frmrpordhist.h"

frmrpordhist::frmrpordhist(QWidget* parent)
    : ReportWindow(parent, QStringLiteral("frmrpordhist"), QStringLiteral("Order History"),
                   QSize(11745, 6255)) {}
