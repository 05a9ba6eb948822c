/*
 * Sets up a server for Quorvex through a superuser's connection. It refuses a connection that is
 * not a superuser's and a server that is already initialised, then calls server::initialise and
 * prints the next steps for the roles and configuration. A failure while opening or initialising
 * is reported as Failed.
 */
#include "admin.h"
#include "server.h"

namespace admin {

int init(const QString& connection, const Output& out) {
    Database su;
    try {
        server::open(su, connection, QString(), false);
        su.setProgressCheck(keepGoing);
    } catch (const DataError& e) {
        out.complain(e.text());
        out.complain(QStringLiteral("nothing was changed"));
        return Failed;
    }
    const QString where = serverOf(su);
    // These queries sit outside any try, so a DataError here reaches run's catch and ends as
    // Failed.
    const QString user = su.scalar(QStringLiteral("SELECT CAST(current_user AS text)")).toString();
    // rolsuper is compared as a number: true becomes 1, while false or a missing row (an invalid
    // value gives 0) counts as not a superuser.
    if (su.scalar(QStringLiteral("SELECT rolsuper FROM pg_catalog.pg_roles "
                                 "WHERE rolname = current_user"))
            .toLongLong() != 1) {
        out.complain(QStringLiteral("init needs a superuser's connection; %1 on %2 is not a "
                                    "superuser. Nothing was changed.")
                         .arg(user, where));
        return Failed;
    }
    // Running init a second time is refused rather than repeated.
    if (server::isInitialised(su)) {
        out.complain(QStringLiteral("%1 is already set up for Quorvex (it holds schema %2). "
                                    "Nothing was changed.")
                         .arg(where, QLatin1String(server::SystemSchema)));
        return Failed;
    }
    try {
        server::initialise(su);
    } catch (const DataError& e) {
        out.complain(e.text());
        out.complain(QStringLiteral("nothing was changed on %1").arg(where));
        return Failed;
    }
    out.say(QStringLiteral("Set up %1: schema %2 with the system tables, role %3 (reads and "
                           "writes) and role %4 (only reads).")
                .arg(where, QLatin1String(server::SystemSchema), QLatin1String(server::UserRole),
                     QLatin1String(server::ReaderRole)));
    out.say(QStringLiteral("Next: give both roles a password (ALTER ROLE ... PASSWORD) or another "
                           "way in, name the server in server.conf beside the programs "
                           "(connection= as %1, reader= as %2), and copy existing files with "
                           "quorvex-admin migrate DIR.")
                .arg(QLatin1String(server::UserRole), QLatin1String(server::ReaderRole)));
    return Done;
}

} // namespace admin
