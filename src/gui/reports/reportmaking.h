#pragma once

#include "reportengine.h"

#include <functional>
#include <memory>

class ReportWindow;

// Making a report for a window of one kind. A report made within half a second is simply
// shown. One that takes longer opens its window (or brings it forward) at once, showing how many
// pages are laid out so far, with "Stop"; until it is made only that window answers the user,
// since another might change what the report reads. A window opened for a report that is then
// not shown goes again; one that showed an earlier report shows it again.
class ReportMaking {
public:
    ReportMaking(ReportWindow* existing, std::function<ReportWindow*()> makeWindow);
    ~ReportMaking();
    ReportMaking(const ReportMaking&) = delete;
    ReportMaking& operator=(const ReportMaking&) = delete;

    // Makes the report under the hourglass; raises ReportError when it cannot be made or the
    // user stops it.
    std::unique_ptr<ReportDocument> run(ReportRequest request);
    // Shows the report made in the window, which is made now when the report needed none yet.
    ReportWindow& present(std::unique_ptr<ReportDocument> report);

private:
    void open();

    ReportWindow* window_ = nullptr;
    std::function<ReportWindow*()> makeWindow_;
    bool madeHere_ = false;
    bool wasVisible_ = false;
    bool opened_ = false;
    bool presented_ = false;
};
