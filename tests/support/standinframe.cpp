/*
 * Records what the working windows ask of the main window, for the tests to read.
 */
#include "standinframe.h"

#include "session.h"

#include <algorithm>

StandInFrame::StandInFrame(Session& session) : session_(session) {
    // Index 0 is never used; positions map straight onto indices.
    std::fill(std::begin(entries_), std::end(entries_), true);
    setObjectName(QStringLiteral("standInFrame"));
    session_.attachMainFrame(this);
}

StandInFrame::~StandInFrame() {
    session_.detachMainFrame(this);
}

void StandInFrame::setEntryEnabled(int position, bool enabled) {
    if (position >= 1 && position <= 20)
        entries_[position] = enabled;
}

bool StandInFrame::entryEnabled(int position) const {
    return position >= 1 && position <= 20 && entries_[position];
}

void StandInFrame::requestLiveOrder() {
    // Set before the callback, so the callback already sees the request pending.
    liveOrderPending_ = true;
    if (onLiveOrderRequest)
        onLiveOrderRequest();
}
