#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

// A handheld scanner on the keyboard: it types each code and Enter at its own pace, from a
// thread of its own, whatever the program is busy with meanwhile. Each key waits in the event
// queue until the program takes it and then reaches whatever has the focus at that moment, as a
// key from the window system does. A key that finds no focus is counted as lost.
class Scanner : public QObject {
public:
    Scanner();
    ~Scanner() override;

    // Types the codes one after another, each followed by Enter, a key every `keyMs`
    // milliseconds and no pause between codes. Returns at once.
    void scan(const QStringList& codes, int keyMs = 5);
    // Lets the program take keys until every key sent has arrived; false after `timeoutMs`.
    bool waitTaken(int timeoutMs = 30000);
    // Keys that arrived when nothing had the focus.
    int lost() const { return lost_; }

protected:
    void customEvent(QEvent* event) override;

private:
    std::thread sender_;
    int sent_ = 0;
    int taken_ = 0;
    int lost_ = 0;
    std::atomic<bool> stop_{false};
};
