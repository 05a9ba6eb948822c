#pragma once

// The kit every window uses: shared state, messages, menu and button masks, form helpers, the
// find list and the file picker.
#include "boxtable.h"
#include "connections.h"
#include "formhelpers.h"
#include "frmfind.h"
#include "frmgetfile.h"
#include "frmsplash.h"
#include "mainframe.h"
#include "messages.h"
#include "session.h"
#include "waitcursor.h"
#include "workingwindow.h"
