#include "datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace files {

namespace {

QString installedTemplates(const QString& programDir) {
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/quorvex/templates")));
}

// An installed program is never its own data folder, even for someone (root, say) who may write
// there: a system folder is shared by every user and replaced by the next upgrade.
bool installed(const QString& programDir) {
    return QFileInfo(installedTemplates(programDir)).isDir();
}

// Tried rather than read from the permissions, which do not tell the whole truth everywhere
// (access lists, read-only mounts).
bool writable(const QString& dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".quorvex-probe-XXXXXX")));
    return probe.open();
}

} // namespace

QString dataFolder(const QString& programDir) {
    if (!installed(programDir) && writable(programDir))
        return programDir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("quorvex"));
}

QString shippedTemplatesFolder(const QString& programDir) {
    return installed(programDir) ? installedTemplates(programDir) : programDir;
}

} // namespace files
