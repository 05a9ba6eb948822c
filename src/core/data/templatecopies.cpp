/*
 * Brings the data folder's copies of the shipped report templates up to date without overwriting a
 * copy the user changed. Each shipped .rpt file's SHA-256 sum is compared with the copy's sum and
 * with the sum the manifest recorded for that name. A missing copy, or one still exactly as last
 * placed, is written over; a copy that differs from both is kept. Errors are collected per file
 * and the loop moves on, and the manifest is rewritten only when a recorded sum changed.
 */
#include "templatecopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace files {

namespace {

const QString ManifestName = QStringLiteral(".shipped-templates");

QByteArray sum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One line per template: the sum of the copy last placed, a tab, the file name.
QMap<QString, QByteArray> readManifest(const QString& path) {
    QMap<QString, QByteArray> sums;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return sums;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const qsizetype tab = line.indexOf('\t');
        // A line with no tab, or with nothing before it, is skipped; a later line for the same
        // name replaces an earlier one.
        if (tab > 0)
            sums.insert(QString::fromUtf8(line.mid(tab + 1)), line.left(tab));
    }
    return sums;
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file whole.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    *error = f.errorString();
    return false;
}

bool readWhole(const QString& path, QByteArray* bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    *bytes = f.readAll();
    return true;
}

bool sameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A folder that does not exist has an empty canonical path, so it never counts as the same
    // folder.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

TemplateCopies copyShippedTemplates(const QString& shippedDir, const QString& dataDir) {
    TemplateCopies outcome;
    if (sameFolder(shippedDir, dataDir))
        return outcome;
    const QDir shipped(shippedDir);
    if (!shipped.exists()) {
        outcome.failed
            << QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(shippedDir));
        return outcome;
    }
    const QDir data(dataDir);
    const QString manifestPath = data.filePath(ManifestName);
    const QMap<QString, QByteArray> placed = readManifest(manifestPath);
    // Starts from the manifest so that entries for templates no longer shipped are kept; compared
    // with placed at the end to decide whether to rewrite.
    QMap<QString, QByteArray> sums = placed;

    for (const QString& name :
         shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name)) {
        QString error;
        QByteArray bytes;
        if (!readWhole(shipped.filePath(name), &bytes, &error)) {
            outcome.failed << QStringLiteral("%1: %2").arg(name, error);
            continue;
        }
        const QByteArray shippedSum = sum(bytes);
        const QString copy = data.filePath(name);
        if (QFileInfo::exists(copy)) {
            QByteArray current;
            if (!readWhole(copy, &current, &error)) {
                outcome.failed << QStringLiteral("%1: %2").arg(name, error);
                continue;
            }
            const QByteArray currentSum = sum(current);
            if (currentSum == shippedSum) {
                // Recording a copy that already matches lets a later release replace it.
                sums.insert(name, shippedSum);
                continue;
            }
            // Only a copy exactly as this program last placed it is its own to replace.
            if (placed.value(name) != currentSum) {
                outcome.kept << name;
                continue;
            }
        }
        if (!writeWhole(copy, bytes, &error)) {
            outcome.failed << QStringLiteral("%1: %2").arg(name, error);
            continue;
        }
        sums.insert(name, shippedSum);
        outcome.copied << name;
    }

    if (sums != placed) {
        QByteArray manifest;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            manifest += it.value() + '\t' + it.key().toUtf8() + '\n';
        QString error;
        if (!writeWhole(manifestPath, manifest, &error))
            outcome.failed << QStringLiteral("%1: %2").arg(ManifestName, error);
    }
    return outcome;
}

} // namespace files
