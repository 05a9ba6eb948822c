#include "connections.h"

#include "formhelpers.h"
#include "messages.h"
#include "session.h"
#include "waitcursor.h"

#include <QDir>

bool OpenSystemDb(Session& session) {
    try {
        if (!session.lock.held())
            session.lock.acquire(files::lockFilePath(session.programDir));
        files::openSystemDb(session.sysconn, session.programDir);
        return true;
    } catch (const DataError& e) {
        qWarning("%s", qPrintable(e.text()));
        showMessage(
            QStringLiteral(
                "There is a problem with the system database, please check the system database"),
            appTitle(), MsgIcon::Critical);
        session.lock.release();
        UnloadAllForms(session);
        return false;
    }
}

void OpenVendorDb(Session& session, const QString& fileName) {
    session.vendconn.close();
    files::openVendorDb(session.vendconn, session.programDir, fileName);
}

bool HasOrganisation(Session& session) {
    if (!session.sysconn.isOpen())
        return false;
    return session.sysconn.scalar("SELECT count(*) FROM Sysset").toLongLong() > 0;
}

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
    session.vendconn.close();
    CompactDb(session, files::vendorDbPath(session.programDir, fileName),
              QString::fromLatin1(files::VendorPassword));
    try {
        OpenVendorDb(session, fileName);
    } catch (const DataError& e) {
        showMessage(
            QStringLiteral("The vendor database %1 could not be opened again: %2")
                .arg(QDir::toNativeSeparators(files::vendorDbPath(session.programDir, fileName)),
                     e.text()),
            appTitle(), MsgIcon::Critical);
        // Without its connection the vendor cannot stay selected.
        session.vendorCode.clear();
        session.vendorName.clear();
        SetStatusText(session, QString());
        ApplyMenuMask(session, session.novendmask);
    }
}
