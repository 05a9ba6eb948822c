#include "vendorselect.h"

#include "miscmod.h"
#include "vendorstore.h"
#include "wholefiles.h"

namespace vendorselect {

bool OpenVendor(Session& session, const QString& code, const QString& name) {
    CloseVendor(session);
    const QString fileName = files::vendorFileName(code);
    try {
        const bool knownWhole = KnownWhole(files::vendorDbPath(session.programDir, fileName));
        OpenVendorDb(session, fileName);
        // Selection goes on to write (expired prices, repricing): a damaged page stops it first.
        if (!knownWhole)
            files::checkIntact(session.vendconn);
        if (!vendorstore::ReadDetails(session.vendconn)) {
            CloseVendor(session);
            return false;
        }
    } catch (const DataError&) {
        CloseVendor(session);
        throw;
    }
    session.vendorKnownWhole = true;
    session.vendorCode = code;
    session.vendorName = name;
    return true;
}

void CloseVendor(Session& session) {
    CloseVendorDb(session);
    session.vendorCode.clear();
    session.vendorName.clear();
}

} // namespace vendorselect
