#pragma once

#include <QApplication>
#include <QElapsedTimer>

// The hourglass for the life of a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Lets pending window events run during a long loop, but at most every interval, so the loop
// stays fast and the window stays painted.
class EventPump {
public:
    explicit EventPump(int intervalMs = 50) : interval_(intervalMs) { timer_.start(); }
    // True when events were let through this time.
    bool tick() {
        if (timer_.elapsed() < interval_)
            return false;
        QApplication::processEvents();
        timer_.restart();
        return true;
    }

private:
    int interval_;
    QElapsedTimer timer_;
};

// Waits without blocking the window: events keep being handled meanwhile.
void pauseFor(int milliseconds);
