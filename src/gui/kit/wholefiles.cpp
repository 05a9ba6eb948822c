#include "wholefiles.h"

#include "filestamp.h"
#include "messages.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

// Each file under its full path, made one settings key.
QString keyOf(const QString& path) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath()));
}

// A log holding changes not yet folded into the file: left by a program that did not close it.
bool logLeftBeside(const QString& path) {
    return FileStamp::of(path + QStringLiteral("-wal")).size > 0;
}

QSettings& groupIn(QSettings& settings) {
    settings.beginGroup(QStringLiteral("WholeFiles"));
    return settings;
}

} // namespace

bool KnownWhole(const QString& path) {
    const FileStamp now = FileStamp::of(path);
    if (!now.exists() || logLeftBeside(path))
        return false;
    QSettings settings(appTitle(), appTitle());
    return FileStamp::fromText(groupIn(settings).value(keyOf(path)).toString()) == now;
}

void RememberWhole(const QString& path) {
    const FileStamp now = FileStamp::of(path);
    if (!now.exists() || logLeftBeside(path)) {
        ForgetWhole(path);
        return;
    }
    QSettings settings(appTitle(), appTitle());
    groupIn(settings).setValue(keyOf(path), now.toText());
}

void ForgetWhole(const QString& path) {
    QSettings settings(appTitle(), appTitle());
    groupIn(settings).remove(keyOf(path));
}
