/*
 * Supports report tests: ship() copies a template from the source tree into a folder, pdfText()
 * turns a PDF into layout text with the external pdftotext, and leftBlock() pulls one left-hand
 * column block out of that text.
 */
#include "reportfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace reportfiles {

QString ship(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    // QFile::copy does not overwrite an existing file, so any old copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(QDir(QStringLiteral(QUORVEX_TEMPLATES_DIR)).filePath(name), path))
        qFatal("cannot copy the template %s", qPrintable(name));
    return path;
}

QString pdfText(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // A failure returns a marked message instead of text, so the test's comparison fails showing
    // the reason.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext could not read %1: %2>")
            .arg(pdfPath, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList leftBlock(const QString& text, const QString& heading) {
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    // Only the first page: the text before the first form feed.
    const QStringList lines = text.section(QLatin1Char('\f'), 0, 0).split(QLatin1Char('\n'));
    QStringList block;
    // The column's own indent: the heading's.
    qsizetype indent = -1;
    for (const QString& line : lines) {
        // The first run of text up to a gap of two or more spaces: "  From     Invoice" gives
        // "From".
        const QString cell = line.trimmed().section(gap, 0, 0);
        if (indent < 0) {
            if (cell == heading) {
                indent = line.indexOf(cell);
                block << cell;
            }
            continue;
        }
        // Nothing at the column's place: the block has ended, whatever stands to its right.
        if (cell.isEmpty() || line.indexOf(cell) > indent + 2)
            break;
        block << cell;
    }
    return block;
}

} // namespace reportfiles
