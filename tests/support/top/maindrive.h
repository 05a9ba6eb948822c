#pragma once

#include "frmMain.h"

class Session;

// Reading Quorvex's own main window as the user sees it.
namespace maindrive {

// The 18 menu entries that masks drive, "1" for each enabled one.
QString menuMask(Session& session);

} // namespace maindrive
