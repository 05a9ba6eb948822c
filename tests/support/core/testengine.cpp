/*
 * Helpers that let the same store tests run on either engine. onServer reads the environment on
 * each call. freshServer builds a database on the shared cluster, set up as the superuser, and
 * hands back a connection as the user role; readerOf turns that string into the reader role's.
 * refuseWrites and hasIndex branch on the database's own engine and speak SQLite or PostgreSQL to
 * match.
 */
#include "testengine.h"

#include "server.h"
#include "testcluster.h"

namespace testengine {

bool onServer() {
    return qEnvironmentVariable("QUORVEX_TEST_ENGINE") == QLatin1String("server");
}

QString name() {
    return onServer() ? QStringLiteral("server") : QStringLiteral("files");
}

QString freshServer() {
    TestCluster& cluster = TestCluster::shared();
    const QString database = cluster.freshDatabase();
    Database superuser;
    // Setting up needs the cluster's superuser, so the database is opened as it first; tests then
    // get the narrower role.
    server::open(superuser, cluster.connection(database), QString(), false);
    server::initialise(superuser);
    return cluster.connection(database, QString::fromLatin1(server::UserRole));
}

QString readerOf(const QString& connection) {
    QString reader = connection;
    // Swaps only the exact "user=<role>" text, so it works on strings built by cluster.connection;
    // a string naming another user comes back unchanged.
    return reader.replace(QStringLiteral("user=%1").arg(QLatin1String(server::UserRole)),
                          QStringLiteral("user=%1").arg(QLatin1String(server::ReaderRole)));
}

void refuseWrites(Database& db, const QString& table, const QString& event,
                  const QString& condition, const QString& message) {
    // Words of the test's own; no value of a user's ever comes here.
    if (!db.onServer()) {
        // SQLite triggers carry their body inline, and RAISE(ABORT) fails the statement with the
        // message.
        db.execScript(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 %3 BEGIN SELECT "
                           "RAISE(ABORT, '%4'); END")
                .arg(event, table,
                     condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition,
                     message));
        return;
    }
    // PostgreSQL triggers need a function, so one is made per table (refuse_<table>), and the WHEN
    // clause must sit in parentheses; a second call on the same table would clash on both names.
    db.execScript(
        QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS "
                       "$fn$ BEGIN RAISE EXCEPTION '%2'; END $fn$; "
                       "CREATE TRIGGER refuse BEFORE %3 ON %1 FOR EACH ROW %4 "
                       "EXECUTE FUNCTION refuse_%1()")
            .arg(table, message, event,
                 condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
}

bool hasIndex(Database& db, const QString& name) {
    // Limited to the current schema, so an index of the same name in another schema does not
    // count.
    if (db.onServer())
        return db.scalar("SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = "
                         "current_schema() AND indexname = ?",
                         name)
                   .toInt() == 1;
    return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", name)
               .toInt() == 1;
}

} // namespace testengine
