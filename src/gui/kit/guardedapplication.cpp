/*
 * Wraps every event delivery in a handler that reports the failure and lets the program go on.
 */
#include "guardedapplication.h"

#include "connections.h"
#include "dataerror.h"
#include "messages.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DataError& e) {
        ReportDataError(e);
    } catch (const std::exception& e) {
        qCritical("Unexpected failure: %s", e.what());
        showMessage(QStringLiteral("Something went wrong, so this has not been done (%1)")
                        .arg(QString::fromLocal8Bit(e.what())),
                    appTitle(), MsgIcon::Critical);
    }
    return false;
}
