#pragma once

#include "pagelayout.h"
#include "reportcontent.h"

#include <QLocale>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// A filled report laid out as pages. It paints any page on the screen at any scale, prints on
// whatever paper a printer has (laying the pages out again for it) and writes PDF.
class ReportDocument {
public:
    // pageDone hears of each page as it is laid out, and may throw to stop.
    explicit ReportDocument(ReportContent content, const QLocale& locale = QLocale(),
                            const std::function<void(int pages)>& pageDone = {});

    const QString& title() const { return content_.title; }
    int pageCount() const { return int(pages_.pages.size()); }
    // The sheet in layout units (1/720 inch).
    QSizeF paperSize() const { return pages_.paper; }

    // Paints one page, footer included, with the painter's unit being the layout unit.
    void paintPage(QPainter& painter, int index) const;
    // Lays the pages out for the device's paper and paints them all; the device's margins are
    // set to none, since the pages carry their own.
    void print(QPagedPaintDevice& device) const;
    // Writes the pages as PDF; raises ReportError when the file cannot be written.
    void savePdf(const QString& path) const;

private:
    ReportContent content_;
    QLocale locale_;
    LaidOutPages pages_;
};

// The paper a report starts on under a locale: Letter where that is the custom, A4 elsewhere.
QSizeF defaultPaper(const QLocale& locale, bool landscape);
