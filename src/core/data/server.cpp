#include "server.h"

#include "engine.h"
#include "files.h"
#include "postgres/pgengine.h"
#include "serverfunctions.h"
#include "serverschema.h"

#include <QRegularExpression>

namespace server {

namespace {

// The schema's comment carries the layout it was made with.
const QString LayoutNote = QStringLiteral("Quorvex layout %1");

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

int layoutOf(Database& db) {
    const QVariant note =
        db.scalar(QStringLiteral("SELECT coalesce(pg_catalog.obj_description(n.oid, "
                                 "'pg_namespace'), '') FROM pg_catalog.pg_namespace n "
                                 "WHERE n.nspname = ?1"),
                  QString::fromLatin1(SystemSchema));
    if (!note.isValid())
        return 0;
    static const QRegularExpression number(QStringLiteral("^Quorvex layout (\\d+)$"));
    const QRegularExpressionMatch m = number.match(note.toString());
    // A schema of that name we did not make counts as the first layout; its tables are checked.
    return m.hasMatch() ? m.captured(1).toInt() : 1;
}

// Who has which order open for change: the lock itself is the session's, this names its holder.
QString holdsSql() {
    return QStringLiteral("CREATE TABLE %1.order_holds (holdkey text PRIMARY KEY, "
                          "workstation text NOT NULL, username text NOT NULL, "
                          "pid integer NOT NULL, since timestamptz NOT NULL);")
        .arg(quoted(QLatin1String(SystemSchema)));
}

} // namespace

void open(Database& db, const QString& connection, const QString& schema, bool readOnly,
          const Database::Check& check) {
    db.close();
    db.adopt(PgEngine::open(connection, schema, readOnly), check);
}

QString vendorSchema(const QString& code) {
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z]{1,4}$"));
    const QString trimmed = code.trimmed();
    if (!valid.match(trimmed).hasMatch())
        throw DataError(QStringLiteral("\"%1\" is not a vendor code").arg(code));
    return QStringLiteral("vendor_") + trimmed.toLower();
}

bool isInitialised(Database& db) {
    return layoutOf(db) > 0;
}

void initialise(Database& su) {
    if (isInitialised(su))
        throw DataError(QStringLiteral("The database already holds Quorvex's tables (schema %1)")
                            .arg(QLatin1String(SystemSchema)));
    Transaction tx(su);
    for (const char* role : {UserRole, ReaderRole}) {
        // Roles belong to the whole server; another database of it may have made them.
        if (!su.scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?1"),
                       QString::fromLatin1(role))
                 .isValid())
            su.execScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QLatin1String(role)));
    }
    // The database's own name is not known here as text to quote; the server quotes it.
    su.execScript(QStringLiteral(
        "DO $body$ BEGIN "
        "EXECUTE pg_catalog.format('GRANT CONNECT, TEMPORARY, CREATE ON DATABASE %I TO %s', "
        "pg_catalog.current_database(), 'quorvex_user'); "
        "EXECUTE pg_catalog.format('GRANT CONNECT ON DATABASE %I TO %s', "
        "pg_catalog.current_database(), 'calvix_reader'); "
        "EXECUTE pg_catalog.format('ALTER ROLE %s IN DATABASE %I SET "
        "default_transaction_read_only = on', 'calvix_reader', pg_catalog.current_database()); "
        "END $body$"));
    // Whatever quorvex_user makes from now on, vendors' schemas included, calvix_reader may read.
    su.execScript(QStringLiteral(
        "ALTER DEFAULT PRIVILEGES FOR ROLE quorvex_user GRANT USAGE ON SCHEMAS TO calvix_reader;"
        "ALTER DEFAULT PRIVILEGES FOR ROLE quorvex_user GRANT SELECT ON TABLES TO calvix_reader;"));
    // Made as quorvex_user, which then owns them: it may index and tidy them at run time.
    su.execScript(QStringLiteral("SET LOCAL ROLE quorvex_user; CREATE SCHEMA %1;")
                      .arg(quoted(QLatin1String(SystemSchema))) +
                  serverSchemaSql(DbKind::System, QLatin1String(SystemSchema)) + functionsSql() +
                  holdsSql() +
                  QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'; RESET ROLE;")
                      .arg(quoted(QLatin1String(SystemSchema)), LayoutNote.arg(LayoutVersion)));
    tx.commit();
}

Database::Check expectSystemLayout() {
    return [](Database& db) {
        const int layout = layoutOf(db);
        if (layout == 0)
            throw DataError(QStringLiteral("%1 holds no Quorvex tables; set the server up with "
                                           "quorvex-admin init")
                                .arg(db.path()),
                            DataError::Cause::MissingTable, true);
        if (layout > LayoutVersion)
            throw DataError(QStringLiteral("%1 was set up by a later Quorvex (layout %2; this "
                                           "one knows layout %3)")
                                .arg(db.path())
                                .arg(layout)
                                .arg(LayoutVersion),
                            DataError::Cause::Other, true);
        files::expectLayout(DbKind::System)(db);
    };
}

Database::Check expectVendorLayout() {
    return [](Database& db) {
        if (db.engine().columnsOf(QStringLiteral("vendor")).isEmpty())
            throw DataError(QStringLiteral("%1 holds no vendor tables").arg(db.path()),
                            DataError::Cause::MissingTable, true);
        files::expectLayout(DbKind::Vendor)(db);
    };
}

bool vendorExists(Database& db, const QString& code) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?1"),
                vendorSchema(code))
        .isValid();
}

void createVendor(Database& db, const QString& code) {
    const QString schema = vendorSchema(code);
    // The name is made from a checked code, never typed in as SQL.
    db.execScript(QStringLiteral("CREATE SCHEMA %1;").arg(quoted(schema)) +
                  serverSchemaSql(DbKind::Vendor, schema));
}

void dropVendor(Database& db, const QString& code) {
    db.execScript(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted(vendorSchema(code))));
}

void maintain(Database& db, DbKind kind) {
    QString table;
    for (const ColumnDef& c : schemaColumns(kind)) {
        if (table == QLatin1String(c.table))
            continue;
        table = QString::fromLatin1(c.table);
        db.execScript(QStringLiteral("VACUUM (ANALYZE) %1").arg(table));
    }
}

} // namespace server
