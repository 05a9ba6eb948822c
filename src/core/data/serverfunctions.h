#pragma once

#include <QString>

namespace server {

// The SQL functions a report template may use that a server spells otherwise or lacks: date()
// and strftime() with the file engine's modifiers, substr() of a date, ifnull(). They are made
// in the system schema, which every connection to a vendor's schema also searches, so a template
// runs unchanged on both engines.
QString functionsSql();

} // namespace server
