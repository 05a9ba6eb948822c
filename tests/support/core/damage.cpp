/*
 * Damages a closed database file in one of the ways kinds() names, for tests of how the program
 * meets bad files. apply() picks the way by its name and aborts the run on an unknown one. The
 * byte-level kinds read the whole file through bytes() and write it back through replace(). "plain
 * SQLite" and "no tables" instead remake the file with the sqlcipher command-line client, as an
 * outside program would.
 */
#include "damage.h"

#include "Databasemod.h"
#include "cipherkeys.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace damage {

QStringList kinds() {
    return {"zero bytes", "truncated", "damaged page", "plain SQLite", "no tables", "missing"};
}

namespace {
// Truncates before writing, so the new contents are the whole file; a file that cannot be opened
// aborts the run.
void replace(const QString& path, const QByteArray& contents) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(contents);
}

// A small database of someone else's, keyed with the password or, without one, not encrypted.
// The sqlcipher client writes it, as another program would.
void makeDatabase(const QString& path, const QString& password) {
    // The old file goes first, so the client makes a new database instead of adding a table to the
    // old one.
    files::removeDatabaseFile(path);
    QProcess client;
    client.start("sqlcipher", {path});
    if (!client.waitForStarted())
        qFatal("the sqlcipher client does not start");
    // With no password no key is set, and the file is written unencrypted.
    if (!password.isEmpty())
        client.write("PRAGMA key = '" + password.toUtf8() + "';\n");
    client.write("CREATE TABLE notes (line TEXT); INSERT INTO notes VALUES ('kept');\n");
    // Closing its input lets the client reach its end and exit.
    client.closeWriteChannel();
    if (!client.waitForFinished() || client.exitCode() != 0)
        qFatal("the sqlcipher client failed: %s", client.readAllStandardError().constData());
}
} // namespace

void apply(const QString& path, const QString& how, const QString& password) {
    // Empty when the file is missing, so the byte kinds then write an empty file.
    QByteArray contents = bytes(path);
    if (how == "zero bytes") {
        replace(path, {});
    } else if (how == "truncated") {
        // An 8192-byte file keeps its first 4096 bytes.
        replace(path, contents.left(contents.size() / 2));
    } else if (how == "damaged page") {
        // A fixed seed, so every run writes the same noise; on a file shorter than four pages
        // fewer bytes change, or none.
        QRandomGenerator noise(15);
        // The fourth and fifth pages: the first, which proves the key, stays whole.
        for (qsizetype i = 3 * cipherkeys::PageSize;
             i < 5 * cipherkeys::PageSize && i < contents.size(); ++i)
            contents[i] = char(noise.bounded(256));
        replace(path, contents);
    } else if (how == "plain SQLite") {
        makeDatabase(path, QString());
    } else if (how == "no tables") {
        makeDatabase(path, password);
    } else if (how == "missing") {
        files::removeDatabaseFile(path);
    } else {
        qFatal("no such damage: %s", qPrintable(how));
    }
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace damage
