#include "reportfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace reportfiles {

QString ship(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QFile::remove(path);
    if (!QFile::copy(QDir(QStringLiteral(QUORVEX_TEMPLATES_DIR)).filePath(name), path))
        qFatal("cannot copy the template %s", qPrintable(name));
    return path;
}

QString pdfText(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext could not read %1: %2>")
            .arg(pdfPath, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace reportfiles
