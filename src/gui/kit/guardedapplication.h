#pragma once

#include <QApplication>

// The application of both programs. A database failure that a window action did not report itself
// is reported here, as the last resort, and the program goes on instead of ending mid-event.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
