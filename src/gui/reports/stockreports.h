#pragma once

class QWidget;
class Session;

// The two reports of the Reports menu, run on the vendor selected now: "outitms.rpt" into
// "Outstanding Items" and "vendhist.rpt" into "Order History", both from the program's folder.
// A template that cannot be used is reported by name and nothing is shown.
void RunOutstandingItems(Session& session, QWidget* parent);
void RunOrderHistory(Session& session, QWidget* parent);
