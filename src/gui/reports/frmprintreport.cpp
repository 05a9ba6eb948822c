/*
 * Creates the report window for printing an order, passing ReportWindow its name, title and size.
 */
#include "frmprintreport.h"

frmprintreport::frmprintreport(QWidget* parent)
    : ReportWindow(parent, QStringLiteral("frmprintreport"), QStringLiteral("Print Order"),
                   QSize(11715, 6780)) {}
