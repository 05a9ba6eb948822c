#include "reportrun.h"

#include "messages.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

namespace {
// A report that is done within this needs no window to say it is being made.
constexpr qint64 ShowAfterMs = 1000;
} // namespace

std::unique_ptr<ReportDocument> runReportWatched(ReportRequest request, QWidget* parent) {
    WaitCursor wait;
    QProgressDialog progress(QStringLiteral("The report is being made."), QStringLiteral("Stop"), 0,
                             0, parent);
    progress.setObjectName(QStringLiteral("reportprogress"));
    progress.setWindowTitle(appTitle());
    // Only "Stop" answers while it shows: nothing else may change what the report reads.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(int(ShowAfterMs));
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QElapsedTimer clock;
    clock.start();
    request.keepGoing = [&progress, &clock] {
        if (!progress.isVisible() && clock.elapsed() >= ShowAfterMs)
            progress.show();
        // Until the window shows, the user's clicks and keys wait: they may not reach a window
        // that would change what the report reads.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        return !progress.wasCanceled();
    };
    return runReport(request);
}
