/*
 * Reads server.conf from a data folder as a small INI file with a single [server] group and the
 * two keys connection= and reader=, stopping at the first fault with a DataError naming the file
 * and line. Each value goes through libpq's PQconninfoParse, both to reject text libpq cannot read
 * and to refuse any password written in it. connectionFor builds on read() to pick the key of the
 * asking role, and hostOf parses a connection string again only to name its server in messages.
 */
#include "serverconf.h"

#include "dataerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>

namespace serverconf {

namespace {

// Owns the option array PQconninfoParse returns, so PQconninfoFree runs on every path out, the
// throws included; a null list is never freed.
struct Options {
    PQconninfoOption* list = nullptr;
    ~Options() {
        if (list)
            PQconninfoFree(list);
    }
};

// Raises a DataError for a text libpq cannot read or one that holds a password.
void checkConnection(const QString& file, int line, const QString& key, const QString& value) {
    // Checked before parsing, so a blank value is refused by name rather than handed to libpq.
    if (value.trimmed().isEmpty())
        throw DataError(
            QStringLiteral("%1, line %2: %3= names no server").arg(file).arg(line).arg(key));
    char* error = nullptr;
    Options options;
    options.list = PQconninfoParse(value.toUtf8().constData(), &error);
    // A null list means the text did not parse; libpq leaves error null only when it ran out of
    // memory, hence that wording.
    if (!options.list) {
        const QString why =
            error ? QString::fromUtf8(error).trimmed() : QStringLiteral("no memory");
        PQfreemem(error);
        throw DataError(QStringLiteral("%1, line %2: %3= is not a connection string (%4)")
                            .arg(file)
                            .arg(line)
                            .arg(key, why));
    }
    // The array ends at an entry with a null keyword; an option the text did not give has a null
    // val, so only a password actually written in the value is refused.
    for (PQconninfoOption* o = options.list; o->keyword; ++o) {
        if (qstrcmp(o->keyword, "password") == 0 && o->val)
            throw DataError(QStringLiteral("%1, line %2: %3= holds a password; passwords belong "
                                           "in the PostgreSQL password file (~/.pgpass) or "
                                           "service file, never in %4")
                                .arg(file)
                                .arg(line)
                                .arg(key, QLatin1String(FileName)));
    }
}

} // namespace

QString path(const QString& dataDir) {
    return QDir(dataDir).filePath(QLatin1String(FileName));
}

std::optional<ServerConf> read(const QString& dataDir) {
    const QString file = path(dataDir);
    // A missing file is not a fault: nullopt, which connectionFor turns into an empty string.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    const QString shown = QDir::toNativeSeparators(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("%1 cannot be read: %2").arg(shown, f.errorString()));
    ServerConf conf;
    // Only [server] is accepted, so inServer and sawServer become true together; inServer guards
    // the settings that follow a group line, sawServer the whole file at the end.
    bool inServer = false;
    bool sawServer = false;
    int number = 0;
    // The line where each key was first given, 0 while unseen; line numbers start at 1, so 0 never
    // clashes with a real line.
    int connectionLine = 0;
    int readerLine = 0;
    while (!f.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(f.readLine());
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (number == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        // Blank lines and lines opened by # or ; are skipped as comments.
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                throw DataError(QStringLiteral("%1, line %2: a group name is not closed with ]")
                                    .arg(shown)
                                    .arg(number));
            // Spaces inside the brackets are dropped, so "[ server ]" names the group "server".
            const QString group = line.mid(1, line.size() - 2).trimmed();
            if (group != QLatin1String("server"))
                throw DataError(QStringLiteral("%1, line %2: unknown group [%3]; the file has "
                                               "only [server]")
                                    .arg(shown)
                                    .arg(number)
                                    .arg(group));
            inServer = sawServer = true;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // indexOf gives -1 when there is no '=' and 0 for "=value", so both a line without a key
        // and one with an empty key are refused here.
        if (equals <= 0)
            throw DataError(QStringLiteral("%1, line %2: \"%3\" is not key=value")
                                .arg(shown)
                                .arg(number)
                                .arg(line.left(80)));
        // The key=value form is checked first, so a malformed line before any group reports that
        // fault rather than this one.
        if (!inServer)
            throw DataError(QStringLiteral("%1, line %2: settings belong under [server]")
                                .arg(shown)
                                .arg(number));
        const QString key = line.left(equals).trimmed();
        // Only the first '=' splits, so "connection=host=a dbname=b" gives key "connection" and
        // value "host=a dbname=b".
        QString value = line.mid(equals + 1).trimmed();
        // Written as other INI readers accept it: the whole value in double quotes.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2).trimmed();
        // Points at the first-seen line of a known key, null for any other key, which the else
        // branch refuses.
        int* seenAt = key == QLatin1String("connection") ? &connectionLine
                      : key == QLatin1String("reader")   ? &readerLine
                                                         : nullptr;
        if (seenAt) {
            if (*seenAt)
                throw DataError(QStringLiteral("%1, line %2: %3= is given a second time (first "
                                               "on line %4)")
                                    .arg(shown)
                                    .arg(number)
                                    .arg(key)
                                    .arg(*seenAt));
            *seenAt = number;
            // Throws before the value is stored, so a refused value never reaches conf.
            checkConnection(shown, number, key, value);
            (seenAt == &connectionLine ? conf.connection : conf.reader) = value;
        } else {
            throw DataError(QStringLiteral("%1, line %2: unknown key \"%3\"; the keys are "
                                           "connection and reader")
                                .arg(shown)
                                .arg(number)
                                .arg(key.left(80)));
        }
    }
    // A file holding only comments and blank lines is refused here.
    if (!sawServer)
        throw DataError(QStringLiteral("%1 has no [server] group").arg(shown));
    return conf;
}

QString connectionFor(const QString& dataDir, Role role) {
    const std::optional<ServerConf> conf = read(dataDir);
    if (!conf)
        return {};
    const bool quorvex = role == Role::Quorvex;
    const QString& connection = quorvex ? conf->connection : conf->reader;
    // checkConnection refuses blank values, so an empty string here means the role's key was never
    // given.
    if (connection.isEmpty())
        throw DataError(QStringLiteral("%1 has no %2= line; %3 needs it to reach the server")
                            .arg(QDir::toNativeSeparators(path(dataDir)),
                                 quorvex ? QStringLiteral("connection") : QStringLiteral("reader"),
                                 quorvex ? QStringLiteral("Quorvex") : QStringLiteral("Calvix")));
    return connection;
}

QString hostOf(const QString& connection) {
    char* error = nullptr;
    Options options;
    // Parse errors are ignored: on failure the list stays null, the loop below does not run and
    // the answer is "the local server".
    options.list = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    QString host;
    QString service;
    for (PQconninfoOption* o = options.list; o && o->keyword; ++o) {
        // host wins over hostaddr; hostaddr is used only while no host has been found.
        if (qstrcmp(o->keyword, "host") == 0 && o->val)
            host = QString::fromUtf8(o->val);
        else if (qstrcmp(o->keyword, "hostaddr") == 0 && o->val && host.isEmpty())
            host = QString::fromUtf8(o->val);
        else if (qstrcmp(o->keyword, "service") == 0 && o->val)
            service = QString::fromUtf8(o->val);
    }
    // A host starting with '/' is a socket directory, so such a connection counts as the local
    // server.
    if (!host.isEmpty() && !host.startsWith(u'/'))
        return host;
    if (!service.isEmpty())
        return QStringLiteral("the server of service %1").arg(service);
    return QStringLiteral("the local server");
}

} // namespace serverconf
