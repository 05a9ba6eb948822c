/*
 * Puts the time limit and the caller's stop into effect. goOn keeps the first reason it finds and
 * answers false from then on, and check turns that false into a thrown FillStop.
 */
#include "fillbudget.h"

#include <QDir>

namespace {
// How often the caller is asked to go on: often enough to keep a window painted.
constexpr qint64 AskEveryMs = 50;
} // namespace

FillBudget::FillBudget(const ReportRequest& request)
    : limits_(request.limits), keepGoing_(request.keepGoing) {
    clock_.start();
}

bool FillBudget::goOn() {
    if (reason_ != Reason::None)
        return false;
    const qint64 now = clock_.elapsed();
    if (now > qint64(limits_.seconds) * 1000) {
        reason_ = Reason::Time;
        return false;
    }
    // The caller's callback runs at most once every AskEveryMs, so frequent checks between its
    // calls cost only a clock read.
    if (keepGoing_ && now - lastAsked_ >= AskEveryMs) {
        lastAsked_ = now;
        if (!keepGoing_(progress_)) {
            reason_ = Reason::Stopped;
            return false;
        }
    }
    return true;
}

ReportError stoppedByUser(const QString& templatePath) {
    return ReportError(QStringLiteral("The report %1 was stopped before it was finished.")
                           .arg(QDir::toNativeSeparators(templatePath)));
}

void FillBudget::check() {
    if (!goOn())
        throw FillStop{reason_};
}
