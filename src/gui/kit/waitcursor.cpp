/*
 * Pauses by running a local event loop until a one-shot timer quits it.
 */
#include "waitcursor.h"

#include <QEventLoop>
#include <QTimer>

void pauseFor(int milliseconds) {
    // Zero or less only handles pending events, without waiting.
    if (milliseconds <= 0) {
        QApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
