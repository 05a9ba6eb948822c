#pragma once

#include "reporterror.h"
#include "reportrequest.h"

#include <QElapsedTimer>

// What filling a report may still spend: time against the request's limit, the caller's word to
// go on, and bytes against the size limit. Whoever finds it spent throws FillStop, which the
// filling turns into a message naming the place in the template.
// The message of a report the user stopped: nothing of it is shown or printed.
ReportError stoppedByUser(const QString& templatePath);

class FillBudget {
public:
    enum class Reason { None, Size, Time, Stopped };
    struct FillStop {
        Reason reason;
    };

    explicit FillBudget(const ReportRequest& request);

    // Counts bytes written or gathered; throws once they pass the size limit or time is up.
    void spend(qint64 bytes) {
        used_ += bytes;
        if (used_ > limits_.size)
            throw FillStop{Reason::Size};
        step();
    }
    // Counts a piece of work that writes nothing (a field with no text, a comment), so that
    // thousands of them repeated over rows still meet the time limit and the caller's stop.
    void step() {
        if (++steps_ % 1024 == 0)
            check();
    }
    // Starts counting bytes afresh, for the next thing the size limit bounds.
    void restartSize() { used_ = 0; }
    // Counts the pages laid out so far, for the caller to show; throws as check() does.
    void laidOut(int pages) {
        progress_.layingOut = true;
        progress_.pages = pages;
        check();
    }
    // Throws when the time is up or the caller said stop.
    void check();
    // The same for a caller that cannot throw (the database's progress check): false to stop,
    // with the reason kept for stopReason().
    bool goOn();
    Reason stopReason() const { return reason_; }

    const ReportLimits& limits() const { return limits_; }

private:
    ReportLimits limits_;
    std::function<bool(const ReportProgress&)> keepGoing_;
    ReportProgress progress_;
    QElapsedTimer clock_;
    qint64 lastAsked_ = 0;
    qint64 used_ = 0;
    quint64 steps_ = 0;
    Reason reason_ = Reason::None;
};
