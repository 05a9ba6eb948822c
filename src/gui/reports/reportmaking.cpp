#include "reportmaking.h"

#include "reportengine.h"
#include "reportwindow.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>

namespace {

// A report made within this needs no word of how far it has come.
constexpr qint64 ShowAfterMs = 500;

// Drops what the user does to any window but one.
class OnlyWindow : public QObject {
public:
    explicit OnlyWindow(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnlyWindow() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Close:
            if (auto* widget = qobject_cast<QWidget*>(target);
                widget && window_ && widget->window() != window_)
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

ReportMaking::ReportMaking(ReportWindow* existing, std::function<ReportWindow*()> makeWindow)
    : window_(existing), makeWindow_(std::move(makeWindow)) {}

ReportMaking::~ReportMaking() {
    if (!opened_ || presented_ || !window_)
        return;
    window_->endMaking();
    // The window goes back to what it was before the report was asked for.
    if (madeHere_)
        delete window_;
    else if (!wasVisible_)
        window_->hide();
}

void ReportMaking::open() {
    if (!window_) {
        window_ = makeWindow_();
        madeHere_ = true;
    }
    wasVisible_ = window_->isVisible();
    window_->showMaking(ReportProgress());
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->QWidget::show();
    window_->raise();
    window_->activateWindow();
    opened_ = true;
}

std::unique_ptr<ReportDocument> ReportMaking::run(ReportRequest request) {
    WaitCursor wait;
    std::unique_ptr<OnlyWindow> onlyWindow;
    QElapsedTimer clock;
    clock.start();
    request.keepGoing = [&](const ReportProgress& progress) {
        if (!opened_ && clock.elapsed() >= ShowAfterMs) {
            open();
            onlyWindow = std::make_unique<OnlyWindow>(window_);
            // Busy, but "Stop" answers.
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        }
        if (opened_)
            window_->showMaking(progress);
        // Until the window shows, the user's clicks and keys wait: they may not reach a window
        // that would change what the report reads.
        QCoreApplication::processEvents(opened_ ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
        return !(opened_ && window_->stopAsked());
    };
    std::unique_ptr<ReportDocument> report = runReport(request);
    if (opened_)
        window_->endMaking();
    return report;
}

ReportWindow& ReportMaking::present(std::unique_ptr<ReportDocument> report) {
    if (!window_) {
        window_ = makeWindow_();
        madeHere_ = true;
    }
    window_->endMaking();
    window_->present(std::move(report));
    presented_ = true;
    return *window_;
}
