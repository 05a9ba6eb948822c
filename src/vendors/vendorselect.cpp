#include "vendorselect.h"

#include "miscmod.h"
#include "vendorstore.h"

namespace vendorselect {

bool OpenVendor(Session& session, const QString& code, const QString& name) {
    CloseVendor(session);
    try {
        OpenVendorDb(session, files::vendorFileName(code));
        // Selection goes on to write (expired prices, repricing): a damaged page stops it first.
        files::checkIntact(session.vendconn);
        if (!vendorstore::ReadDetails(session.vendconn)) {
            CloseVendor(session);
            return false;
        }
    } catch (const DataError&) {
        CloseVendor(session);
        throw;
    }
    session.vendorCode = code;
    session.vendorName = name;
    return true;
}

void CloseVendor(Session& session) {
    session.vendconn.close();
    session.vendorCode.clear();
    session.vendorName.clear();
}

} // namespace vendorselect
