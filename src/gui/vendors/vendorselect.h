#pragma once

#include <QString>

class Session;

// The current vendor: its code and name in the session and its database on vendconn.
namespace vendorselect {

// Opens the vendor's database on vendconn (closing any other first) and makes the vendor current
// when the file holds its detail record; false, with no vendor current, when it holds none. A
// file that is missing or cannot be read raises a DataError, with no vendor current.
bool OpenVendor(Session& session, const QString& code, const QString& name);

// Leaves no vendor current, with vendconn closed.
void CloseVendor(Session& session);

} // namespace vendorselect
