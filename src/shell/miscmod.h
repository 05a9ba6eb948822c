#pragma once

// The kit every window uses: shared state, messages, menu and button masks, form helpers.
#include "connections.h"
#include "formhelpers.h"
#include "frmMain.h"
#include "frmgetfile.h"
#include "frmsplash.h"
#include "messages.h"
#include "session.h"
#include "waitcursor.h"
#include "workingwindow.h"
