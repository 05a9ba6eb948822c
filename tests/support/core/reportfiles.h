#pragma once

#include <QString>

// Report templates as the build ships them, and PDF read back by an outside reader.
namespace reportfiles {

// Copies a template of the source tree (ordform.rpt, ...) into dir, as the build puts it beside
// the program; returns its path there.
QString ship(const QString& dir, const QString& name);

// The text of a PDF as Debian's pdftotext reads it with its layout kept, pages separated by
// form feeds.
QString pdfText(const QString& pdfPath);

// The lines of the first page's left-hand column from the line that reads `heading` to the
// first line with nothing in that column: an order form's "From" block as printed.
QStringList leftBlock(const QString& text, const QString& heading);

} // namespace reportfiles
