/*
 * Turns laid-out pages into painting on a screen, a printer or a PDF. A ReportDocument lays its
 * content out once, on the locale's default paper, and paintPage paints those stored pages. print
 * sets the device's margins to none and fixes its orientation. It reuses the stored pages when the
 * device's sheet matches them, lays the content out again otherwise, and scales the painter from
 * layout units to device pixels. savePdf gives the writer the stored sheet exactly, so print
 * reuses the stored pages, and it then checks that the file has content.
 */
#include "reportdocument.h"

#include "reporterror.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The footer is among the page's texts: the layout knows the page count.
void paintItems(QPainter& painter, const LaidOutPages& laid, int index) {
    // Painted in the order PageItems promises, so each kind lies over the ones before it; setFont
    // runs only when a text's font index differs from the previous text's.
    const PageItems& items = laid.pages[index];
    for (const PageStroke& s : items.strokes) {
        painter.setPen(QPen(s.colour, s.width));
        painter.drawLine(s.line);
    }
    for (const PageFill& f : items.fills)
        painter.fillRect(f.rect, f.colour);
    // Rules and axes are 5 layout units wide, half a point.
    painter.setPen(QPen(Qt::black, 5));
    painter.drawLines(items.lines.constData(), int(items.lines.size()));
    int current = -1;
    for (const PageText& t : items.texts) {
        if (t.font != current) {
            painter.setFont(laid.fonts[size_t(t.font)]);
            current = t.font;
        }
        painter.drawText(t.origin, t.text);
    }
}

QSizeF paperOf(const QPagedPaintDevice& device) {
    const QSizeF points = device.pageLayout().fullRectPoints().size();
    // 720 units per inch over 72 points is a factor of 10: A4's 595.3 pt width becomes 5953 units.
    return points * (UnitsPerInch / 72.0);
}

} // namespace

QSizeF defaultPaper(const QLocale& locale, bool landscape) {
    const bool letter =
        locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::Canada;
    const QSizeF mm =
        QPageSize(letter ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Millimeter);
    // A4's 210 mm becomes 210 × 720 / 25.4 ≈ 5953 units.
    const QSizeF units = mm * UnitsPerMm;
    return landscape ? units.transposed() : units;
}

ReportDocument::ReportDocument(ReportContent content, const QLocale& locale,
                               const std::function<void(int)>& pageDone)
    : content_(std::move(content)), locale_(locale) {
    pages_ = layOutPages(content_, defaultPaper(locale, content_.landscape), locale_, pageDone);
}

void ReportDocument::paintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= pageCount())
        return;
    // save and restore keep the pen and font set here from reaching the caller's later painting.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintItems(painter, pages_, index);
    painter.restore();
}

void ReportDocument::print(QPagedPaintDevice& device) const {
    // With no margins the full sheet is the painted area; the pages draw their own margins.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QSizeF paper = paperOf(device);
    // A report made for landscape stays landscape on any paper.
    if (content_.landscape != (paper.width() > paper.height())) {
        device.setPageOrientation(content_.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
        paper = paperOf(device);
    }
    // A difference under one unit (1/720 inch) still counts as the same sheet; a relayout reports
    // no pages to pageDone.
    const bool same = qAbs(paper.width() - pages_.paper.width()) < 1 &&
                      qAbs(paper.height() - pages_.paper.height()) < 1;
    const LaidOutPages other = same ? LaidOutPages() : layOutPages(content_, paper, locale_);
    const LaidOutPages& laid = same ? pages_ : other;

    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report \"%1\" cannot be printed.").arg(title()));
    // A 600 dpi device gives 600 / 720 ≈ 0.83 device pixels per unit; the horizontal DPI scales
    // both axes.
    const qreal scale = device.logicalDpiX() / UnitsPerInch;
    const int count = int(laid.pages.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintItems(painter, laid, i);
        painter.restore();
    }
    painter.end();
}

void ReportDocument::savePdf(const QString& path) const {
    const QString shown = QDir::toNativeSeparators(path);
    {
        QPdfWriter writer(path);
        writer.setTitle(title());
        // The stored paper is already transposed for landscape, so a portrait page of this exact
        // size meets print's orientation test and size match.
        writer.setPageSize(QPageSize(pages_.paper * (72.0 / UnitsPerInch), QPageSize::Point,
                                     QString(), QPageSize::ExactMatch));
        writer.setPageOrientation(QPageLayout::Portrait);
        if (!QFileInfo(path).absoluteDir().exists())
            throw ReportError(
                QStringLiteral("%1 cannot be written: its folder does not exist.").arg(shown));
        try {
            // A failure to begin painting is reported under the file's name instead of the
            // report's.
            print(writer);
        } catch (const ReportError&) {
            throw ReportError(QStringLiteral("%1 cannot be written.").arg(shown));
        }
    }
    // The writer is out of scope by now; an empty file means nothing was written.
    if (QFileInfo(path).size() <= 0)
        throw ReportError(QStringLiteral("%1 cannot be written.").arg(shown));
}
