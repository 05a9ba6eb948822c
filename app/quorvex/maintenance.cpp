#include "maintenance.h"

#include "connections.h"
#include "formhelpers.h"
#include "messages.h"
#include "session.h"
#include "waitcursor.h"
#include "wholefiles.h"

#include <QDir>

namespace {

// The upkeep of one database, told as the menu always told it: files are compacted (db left
// closed), a server runs its own vacuum and analyse.
bool Maintain(Database& db, const Session& session, const QString& vendorCode) {
    CompactOutcome outcome;
    {
        WaitCursor wait;
        outcome = place::maintain(db, session.place, vendorCode);
    }
    if (outcome.completed) {
        showMessage(QStringLiteral("Database maintenance completed sucessfully"),
                    QStringLiteral("Maintenance complete"), MsgIcon::Information);
        return true;
    }
    qWarning("Maintenance of %s failed: %s",
             qPrintable(vendorCode.isEmpty() ? place::systemName(session.place)
                                             : place::vendorName(session.place, vendorCode)),
             qPrintable(outcome.detail));
    showMessage(QStringLiteral("Database maintenance failed"), QStringLiteral("Maintenance failed"),
                MsgIcon::Exclamation);
    return false;
}

} // namespace

void CompactSystem(Session& session) {
    Maintain(session.sysconn, session, QString());
    if (!session.sysconn.isOpen())
        OpenSystemDb(session);
}

void CompactVendor(Session& session) {
    if (session.vendorCode.isEmpty())
        return;
    const QString code = session.vendorCode;
    const QString name = place::vendorName(session.place, code);
    // A compacted file is copied from every row, so it is whole; one that could not be copied
    // may hold a page that cannot be read, so it is read through when next chosen.
    session.vendorKnownWhole = false;
    const bool done = Maintain(session.vendconn, session, code);
    if (!done)
        ForgetWhole(name);
    if (session.vendconn.isOpen()) {
        session.vendorKnownWhole = done;
        return;
    }
    try {
        OpenVendorDb(session, code);
        session.vendorKnownWhole = done;
    } catch (const DataError& e) {
        showMessage(QStringLiteral("The vendor database %1 could not be opened again: %2")
                        .arg(name, e.text()),
                    appTitle(), MsgIcon::Critical);
        // Without its connection the vendor cannot stay selected.
        session.vendorCode.clear();
        session.vendorName.clear();
        SetStatusText(session, QString());
        ApplyMenuMask(session, session.novendmask);
    }
}
