#include "vendorselect.h"

#include "miscmod.h"
#include "vendorstore.h"
#include "wholefiles.h"

namespace vendorselect {

bool OpenVendor(Session& session, const QString& code, const QString& name) {
    CloseVendor(session);
    try {
        // A database on a server is no file of ours to remember; the server keeps it whole.
        const bool knownWhole = KnownWhole(place::vendorName(session.place, code));
        OpenVendorDb(session, code);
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
