/*
 * Backs the checks on report SQL with two case-insensitive lookups: function names from a fixed
 * list, and table names taken from the system and vendor layouts in schemaColumns. Both sets are
 * built once on first call and kept in function-local statics, so later calls only convert the
 * name and look it up.
 */
#include "readerrules.h"

#include "schema.h"

#include <QSet>

namespace readerrules {

const QStringList& allowedFunctions() {
    static const QStringList names{
        // counting and totals
        QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("total"),
        QStringLiteral("avg"), QStringLiteral("min"), QStringLiteral("max"),
        QStringLiteral("group_concat"),
        // text
        QStringLiteral("length"), QStringLiteral("lower"), QStringLiteral("upper"),
        QStringLiteral("substr"), QStringLiteral("trim"), QStringLiteral("ltrim"),
        QStringLiteral("rtrim"), QStringLiteral("replace"), QStringLiteral("instr"),
        QStringLiteral("printf"), QStringLiteral("char"), QStringLiteral("unicode"),
        QStringLiteral("like"), QStringLiteral("glob"),
        // dates
        QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("datetime"),
        QStringLiteral("julianday"), QStringLiteral("strftime"), QStringLiteral("current_date"),
        QStringLiteral("current_time"), QStringLiteral("current_timestamp"),
        // numbers
        QStringLiteral("abs"), QStringLiteral("round"),
        // missing values and types
        QStringLiteral("coalesce"), QStringLiteral("ifnull"), QStringLiteral("nullif"),
        QStringLiteral("typeof")};
    return names;
}

bool functionAllowed(const char* name) {
    // The set is built from the list, so adding a name to allowedFunctions is enough to allow it.
    // The name asked about is lowered first, so COUNT and Count both match.
    static const QSet<QString> allowed(allowedFunctions().cbegin(), allowedFunctions().cend());
    return name && allowed.contains(QString::fromUtf8(name).toLower());
}

bool tableAllowed(const char* name) {
    // Every layout column adds its table name in lower case; duplicates collapse, leaving one
    // entry per table.
    static const QSet<QString> tables = [] {
        QSet<QString> names;
        for (DbKind kind : {DbKind::System, DbKind::Vendor})
            for (const ColumnDef& c : schemaColumns(kind))
                names.insert(QString::fromLatin1(c.table).toLower());
        return names;
    }();
    // A null name is refused.
    return name && tables.contains(QString::fromUtf8(name).toLower());
}

} // namespace readerrules
