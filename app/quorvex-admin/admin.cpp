/*
 * Parses quorvex-admin's command line, runs init, migrate or export, and turns every outcome into
 * one of three exit statuses: Done, Failed or Misused. The connection string comes from
 * --connection when that option is set, and otherwise from the Quorvex connection configured under
 * the data folder. A blank option or a missing configured connection counts as misuse, while a
 * configuration that cannot be read counts as failure. A signal flag set by requestStop and read
 * by keepGoing lets long commands give up. Two helpers format, for the command files, the server
 * behind an open connection and the prefix for a vendor's tables.
 */
#include "admin.h"

#include "database.h"
#include "dataerror.h"
#include "server.h"
#include "serverconf.h"

#include <QCommandLineParser>
#include <QDir>
#include <csignal>
#include <optional>

namespace admin {

namespace {

// The help text; %1 becomes the configuration file's path under dataDir, written with the
// platform's separators.
QString usage(const QString& dataDir) {
    return QStringLiteral(
               "Usage: quorvex-admin [--connection STRING] init\n"
               "       quorvex-admin [--connection STRING] migrate DIR\n"
               "       quorvex-admin [--connection STRING] export DIR\n"
               "\n"
               "Sets up a PostgreSQL server for Quorvex and Calvix, and moves their data onto it\n"
               "and back.\n"
               "\n"
               "Commands:\n"
               "  init         set up the database the connection names: schema quorvex with the\n"
               "               system tables, role quorvex_user (reads and writes) and role\n"
               "               calvix_reader (only reads); needs a superuser's connection\n"
               "  migrate DIR  copy the system file and every vendor file in DIR to the server\n"
               "  export DIR   write the server's data into DIR as files Quorvex opens\n"
               "\n"
               "Options:\n"
               "  -c, --connection STRING  the server, as a libpq connection string\n"
               "                           (\"host=... dbname=... user=...\" or "
               "\"service=NAME\");\n"
               "                           without it, connection= of\n"
               "                           %1\n"
               "  -h, --help               show this help and end\n"
               "  -V, --version            show the version and end\n"
               "\n"
               "Passwords come from libpq's password file (~/.pgpass) or service file.\n"
               "The exit status is 0 when done, 1 when the command failed (the server or DIR\n"
               "is left as it was), 2 when the command line was not understood.")
        .arg(QDir::toNativeSeparators(serverconf::path(dataDir)));
}

// Reports a command-line mistake with a pointer to --help and returns the misuse status, so
// callers can return its result directly.
int misused(const Output& out, const QString& why) {
    out.complain(why);
    out.complain(QStringLiteral("Try 'quorvex-admin --help' for more information."));
    return Misused;
}

// The connection the command works through: the option's, or server.conf's connection=. Says
// why there is none, and with which status the program ends, when there is none.
std::optional<QString> connectionOf(const QCommandLineParser& parser, const QString& dataDir,
                                    const Output& out, int* status) {
    // A --connection that is given but blank is misuse and does not fall back to the configuration
    // file.
    if (parser.isSet(QStringLiteral("connection"))) {
        const QString given = parser.value(QStringLiteral("connection")).trimmed();
        if (!given.isEmpty())
            return given;
        *status = misused(out, QStringLiteral("--connection needs a connection string"));
        return std::nullopt;
    }
    // Only a configuration that cannot be read is a failure (status 1); one that names no
    // connection falls through to the misuse message below.
    try {
        const QString configured = serverconf::connectionFor(dataDir, serverconf::Role::Quorvex);
        if (!configured.isEmpty())
            return configured;
    } catch (const DataError& e) {
        out.complain(e.text());
        *status = Failed;
        return std::nullopt;
    }
    *status = misused(out, QStringLiteral("no server named: give --connection STRING, or name "
                                          "the server with connection= in %1")
                               .arg(QDir::toNativeSeparators(serverconf::path(dataDir))));
    return std::nullopt;
}

// Set from signal handlers, so it is a volatile sig_atomic_t; in this file only requestStop writes
// it, and only with 1.
volatile std::sig_atomic_t stopAsked = 0;

} // namespace

void requestStop() {
    stopAsked = 1;
}

bool keepGoing() {
    return stopAsked == 0;
}

QString serverOf(const Database& db) {
    // The engine names a connection as "schema S on SERVER".
    const QString place = db.path();
    // For example, "schema quorvex on host=db" gives "host=db", and a path without " on " is
    // returned whole; the 4 is the length of " on ".
    const qsizetype on = place.indexOf(QStringLiteral(" on "));
    return on < 0 ? place : place.mid(on + 4);
}

// A quoted schema name followed by a dot, so table names can be appended directly.
QString vendorTables(const QString& code) {
    return QLatin1Char('"') + server::vendorSchema(code) + QStringLiteral("\".");
}

int run(const QStringList& args, const QString& dataDir, const Output& out) {
    QCommandLineParser parser;
    // Compacted short options let -hV mean -h -V; options placed after the command words are still
    // parsed, so "migrate DIR -c STRING" works.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOption({{QStringLiteral("c"), QStringLiteral("connection")},
                      QStringLiteral("The server's libpq connection string."),
                      QStringLiteral("STRING")});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Help.")});
    parser.addOption(
        {{QStringLiteral("V"), QStringLiteral("version")}, QStringLiteral("Version.")});
    // parse expects the program's name first, so it is put back in front of args.
    if (!parser.parse(QStringList{QStringLiteral("quorvex-admin")} + args))
        return misused(out, parser.errorText());
    // Help wins over version, and both win over any command: each returns before the command words
    // are looked at.
    if (parser.isSet(QStringLiteral("help"))) {
        out.say(usage(dataDir));
        return Done;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out.say(QStringLiteral("quorvex-admin %1").arg(QLatin1String(QUORVEX_VERSION_TEXT)));
        return Done;
    }

    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return misused(out, QStringLiteral("no command given"));
    const QString command = words.first();
    // migrate and export take exactly one folder and init takes none. For example, "export" alone
    // is refused as needing DIR, and "init x" as taking no argument, not 'x'.
    const bool withDir = command == QLatin1String("migrate") || command == QLatin1String("export");
    if (!withDir && command != QLatin1String("init"))
        return misused(out, QStringLiteral("unknown command '%1'").arg(command));
    if (withDir && words.size() < 2)
        return misused(out, QStringLiteral("%1 needs the folder DIR").arg(command));
    if (words.size() > (withDir ? 2 : 1))
        return misused(
            out, QStringLiteral("%1 takes %2, not '%3'")
                     .arg(command,
                          withDir ? QStringLiteral("one folder") : QStringLiteral("no argument"),
                          words.at(withDir ? 2 : 1)));
    // An empty folder name, as in export "", is refused here before any connection is made.
    if (withDir && words.at(1).isEmpty())
        return misused(out,
                       QStringLiteral("%1 needs the folder DIR, not an empty name").arg(command));

    int status = Done;
    // connectionOf writes status only when it yields no connection, so the Done set above is never
    // returned from this branch.
    const std::optional<QString> connection = connectionOf(parser, dataDir, out, &status);
    if (!connection)
        return status;
    // A DataError that escapes a command ends the run as Failed with its text; no other exception
    // type is caught here.
    try {
        if (command == QLatin1String("init"))
            return init(*connection, out);
        if (command == QLatin1String("migrate"))
            return migrate(words.at(1), *connection, out);
        return exportTo(words.at(1), *connection, out);
    } catch (const DataError& e) {
        // Each command says what it left behind; this is only the last word on anything
        // unforeseen.
        out.complain(e.text());
        return Failed;
    }
}

} // namespace admin
