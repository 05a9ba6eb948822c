/*
 * Simulates scanner input from a worker thread that only posts events; the keys themselves are
 * pressed on the GUI thread when its event loop delivers them. sent_ is counted up front in scan,
 * taken_ as each event is handled, and waitTaken compares the two. The worker shares only stop_
 * and the object it posts to with the GUI thread.
 */
#include "scanner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QtTest>
#include <chrono>

namespace {

// One key on its way: a character of a code, or Enter when `enter` is set.
class KeyArrives : public QEvent {
public:
    static QEvent::Type kind() {
        // Registered once and reused, so every KeyArrives shares one type number.
        static const int registered = QEvent::registerEventType();
        return QEvent::Type(registered);
    }
    KeyArrives(QChar key, bool enter) : QEvent(kind()), key(key), enter(enter) {}
    QChar key;
    bool enter;
};

} // namespace

Scanner::Scanner() = default;

Scanner::~Scanner() {
    // Lets a sender still typing stop after its current key, so the join does not wait out every
    // code.
    stop_ = true;
    if (sender_.joinable())
        sender_.join();
}

void Scanner::scan(const QStringList& codes, int keyMs) {
    // One sender at a time; a second scan waits for the first to finish typing.
    if (sender_.joinable())
        sender_.join();
    for (const QString& code : codes)
        sent_ += int(code.size()) + 1;
    sender_ = std::thread([this, codes, keyMs] {
        for (const QString& code : codes) {
            for (int i = 0; i <= code.size() && !stop_; ++i) {
                const bool enter = i == code.size();
                QCoreApplication::postEvent(this, new KeyArrives(enter ? QChar() : code[i], enter));
                std::this_thread::sleep_for(std::chrono::milliseconds(keyMs));
            }
        }
    });
}

bool Scanner::waitTaken(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (taken_ < sent_ && waited.elapsed() < timeoutMs)
        QTest::qWait(10);
    // The sender may still be sleeping after its last key, so it is joined before the counts are
    // compared.
    if (sender_.joinable())
        sender_.join();
    return taken_ == sent_;
}

void Scanner::customEvent(QEvent* event) {
    if (event->type() != KeyArrives::kind())
        return;
    const auto* key = static_cast<KeyArrives*>(event);
    // Counted as taken even when lost, so waitTaken still finishes.
    ++taken_;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        ++lost_;
        return;
    }
    if (key->enter)
        QTest::keyClick(focus, Qt::Key_Return);
    else
        QTest::keyClick(focus, key->key.toLatin1());
}
