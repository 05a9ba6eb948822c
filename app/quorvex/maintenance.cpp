#include "maintenance.h"

#include "connections.h"
#include "formhelpers.h"
#include "messages.h"
#include "session.h"
#include "waitcursor.h"
#include "wholefiles.h"

#include <QDir>

bool CompactDb(Session& session, const QString& dbPath, const QString& password) {
    CompactOutcome outcome;
    {
        WaitCursor wait;
        outcome = compactDatabase(dbPath, password, files::scratchPath(session.programDir));
    }
    if (outcome.completed) {
        showMessage(QStringLiteral("Database maintenance completed sucessfully"),
                    QStringLiteral("Maintenance complete"), MsgIcon::Information);
        return true;
    }
    qWarning("Compaction of %s failed: %s", qPrintable(QDir::toNativeSeparators(dbPath)),
             qPrintable(outcome.detail));
    showMessage(QStringLiteral("Database maintenance failed"), QStringLiteral("Maintenance failed"),
                MsgIcon::Exclamation);
    return false;
}

void CompactSystem(Session& session) {
    session.sysconn.close();
    CompactDb(session, files::systemDbPath(session.programDir),
              QString::fromLatin1(files::SystemPassword));
    OpenSystemDb(session);
}

void CompactVendor(Session& session) {
    if (session.vendorCode.isEmpty())
        return;
    const QString fileName = files::vendorFileName(session.vendorCode);
    const QString path = files::vendorDbPath(session.programDir, fileName);
    CloseVendorDb(session);
    // The copy is made from every row of the file, so a compacted file is whole; one that could
    // not be copied may hold a page that cannot be read, so it is read through when next chosen.
    const bool compacted = CompactDb(session, path, QString::fromLatin1(files::VendorPassword));
    if (!compacted)
        ForgetWhole(path);
    try {
        OpenVendorDb(session, fileName);
        session.vendorKnownWhole = compacted;
    } catch (const DataError& e) {
        showMessage(QStringLiteral("The vendor database %1 could not be opened again: %2")
                        .arg(QDir::toNativeSeparators(path), e.text()),
                    appTitle(), MsgIcon::Critical);
        // Without its connection the vendor cannot stay selected.
        session.vendorCode.clear();
        session.vendorName.clear();
        SetStatusText(session, QString());
        ApplyMenuMask(session, session.novendmask);
    }
}
