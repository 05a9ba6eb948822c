/*
 * Builds the report preview: a toolbar of print, PDF, page and zoom controls above a scroll area
 * whose Canvas paints the pages stacked vertically. The vertical scroll position is the one record
 * of the current page: goToPage sets it, and currentPage reads it back. Every zoom change goes
 * through applyZoom, which lays out the canvas again and returns to the page that was at the top.
 * The fit modes work out the zoom from the viewport in refit, which runs again on each resize.
 * showPosition follows every move to update the page label, the buttons and the zoom box.
 */
#include "reportviewer.h"

#include "messages.h"
#include "printseam.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int Gap = 12; // pixels around and between pages
// Kept ascending, since zoomBy's binary searches need that order; each step also becomes a zoom
// box entry after the two fit entries.
const double ZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// An empty title becomes "Report", and each run of characters not allowed in file names becomes a
// space before the whitespace is collapsed; "A/B: C" becomes "A B C.pdf".
QString pdfNameFor(const QString& title) {
    QString name = title.isEmpty() ? QStringLiteral("Report") : title;
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|]+)"));
    name.replace(unsafe, QStringLiteral(" "));
    return name.simplified() + QStringLiteral(".pdf");
}

} // namespace

// The pages one under another; only those in view are painted, so a long report costs no more
// to show than a short one.
class ReportViewer::Canvas : public QWidget {
public:
    // With an opaque paint event, Qt does not erase first, so paintEvent must fill every exposed
    // rectangle itself.
    explicit Canvas(ReportViewer& viewer) : viewer_(viewer) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Screen pixels per report unit; at zoom 1.0 a page appears at its printed size.
    double pixelsPerUnit() const { return viewer_.zoom_ * logicalDpiX() / UnitsPerInch; }
    QSize pageSize() const {
        if (!viewer_.report_)
            return {};
        // Rounding up keeps the white page from falling short of what the report paints; with no
        // report the size is empty.
        const QSizeF paper = viewer_.report_->paperSize() * pixelsPerUnit();
        return QSize(int(std::ceil(paper.width())), int(std::ceil(paper.height())));
    }
    // All pages share one height, so a page's top is found arithmetically: with 1000-pixel pages,
    // page 2 starts at 12 + 2 × 1012 = 2036.
    int pageTop(int index) const { return Gap + index * (pageSize().height() + Gap); }

    void relayout() {
        const QSize page = pageSize();
        const int pages = viewer_.pageCount();
        // The height reaches where a page after the last would start, giving every page a gap
        // below it; the scroll area is not widget-resizable, so this size sets the scroll range.
        resize(page.width() + 2 * Gap, pages > 0 ? pageTop(pages) : 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!viewer_.report_)
            return;
        const QSize page = pageSize();
        // relayout makes the canvas a page plus two gaps wide, so this leaves one Gap on each
        // side.
        const int x = (width() - page.width()) / 2;
        for (int i = 0; i < viewer_.pageCount(); ++i) {
            const QRect r(x, pageTop(i), page.width(), page.height());
            // Pages lie in order down the canvas, so once a page starts below the exposed area,
            // every later page does too.
            if (r.top() > event->rect().bottom())
                break;
            // The page is widened by 3 pixels so that exposing only its drop shadow still repaints
            // it.
            if (!r.adjusted(0, 0, 3, 3).intersects(event->rect()))
                continue;
            p.fillRect(r.translated(3, 3), palette().color(QPalette::Shadow));
            p.fillRect(r, Qt::white);
            // Saving and restoring keep one page's clip and scale from carrying over to the next
            // page.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipRect(r);
            // The report paints in its own units from the page's corner, scaled to pixels at the
            // current zoom.
            p.translate(r.topLeft());
            p.scale(pixelsPerUnit(), pixelsPerUnit());
            viewer_.report_->paintPage(p, i);
            p.restore();
        }
    }

private:
    ReportViewer& viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 0);
    // The object name lets each button be found by name; SP_CustomBase means no icon, which leaves
    // a text-only button.
    auto button = [&](const QString& name, const QString& text, QStyle::StandardPixmap icon,
                      const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        if (icon != QStyle::SP_CustomBase) {
            b->setIcon(style()->standardIcon(icon));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        bar->addWidget(b);
        return b;
    };
    print_ = button(QStringLiteral("print"), QStringLiteral("Print"), QStyle::SP_CustomBase,
                    QStringLiteral("Print the report"));
    pdf_ = button(QStringLiteral("savePdf"), QStringLiteral("Save as PDF"),
                  QStyle::SP_DialogSaveButton, QStringLiteral("Save the report as a PDF file"));
    bar->addSpacing(12);
    first_ = button(QStringLiteral("firstPage"), QString(), QStyle::SP_MediaSkipBackward,
                    QStringLiteral("First page"));
    previous_ = button(QStringLiteral("previousPage"), QString(), QStyle::SP_MediaSeekBackward,
                       QStringLiteral("Previous page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageNumber"));
    // Reserves room for the widest expected page line, so the bar does not shift as the numbers
    // change.
    pageLabel_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")));
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    next_ = button(QStringLiteral("nextPage"), QString(), QStyle::SP_MediaSeekForward,
                   QStringLiteral("Next page"));
    last_ = button(QStringLiteral("lastPage"), QString(), QStyle::SP_MediaSkipForward,
                   QStringLiteral("Last page"));
    // These buttons got a text-beside-icon style with empty text; icon-only keeps them compact.
    for (QToolButton* b : {first_, previous_, next_, last_})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addSpacing(12);
    auto* zoomOut = button(QStringLiteral("zoomOut"), QStringLiteral("-"), QStyle::SP_CustomBase,
                           QStringLiteral("Zoom out"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    // The fit entries take indices 0 and 1, which the activated handler and showPosition depend
    // on; the percentages follow with their factor as item data.
    zoomBox_->addItem(QStringLiteral("Fit width"));
    zoomBox_->addItem(QStringLiteral("Whole page"));
    for (double z : ZoomSteps)
        zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    bar->addWidget(zoomBox_);
    auto* zoomIn = button(QStringLiteral("zoomIn"), QStringLiteral("+"), QStyle::SP_CustomBase,
                          QStringLiteral("Zoom in"));
    bar->addStretch();
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new Canvas(*this);
    scroll_->setWidget(canvas_);
    // The canvas keeps the size relayout gives it, and the scroll area only scrolls it.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);

    connect(print_, &QToolButton::clicked, this, &ReportViewer::printReport);
    connect(pdf_, &QToolButton::clicked, this, &ReportViewer::saveAsPdf);
    connect(first_, &QToolButton::clicked, this, [this] { goToPage(0); });
    connect(previous_, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { goToPage(pageCount() - 1); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { zoomBy(-1); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1); });
    // activated fires only on the user's choice, so showPosition setting the index does not call
    // back into here.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            fitWidth();
        else if (index == 1)
            fitPage();
        else
            setZoom(zoomBox_->itemData(index).toDouble());
    });
    // Any scroll, whether by wheel, bar or goToPage, refreshes the page line and the buttons.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { showPosition(); });
    // Starts empty: no page text, and every button disabled until a report arrives.
    showPosition();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(std::unique_ptr<ReportDocument> report) {
    // The reader stays on the same page in a new report, clamped to its page count; with no
    // earlier report the view starts at page 0.
    const int keep = report_ ? currentPage() : 0;
    report_ = std::move(report);
    // refit runs first so that page tops use the new paper size and zoom; with zero pages,
    // goToPage receives -1 and returns at once.
    refit();
    goToPage(std::min(keep, pageCount() - 1));
    showPosition();
}

int ReportViewer::pageCount() const {
    return report_ ? report_->pageCount() : 0;
}

int ReportViewer::currentPage() const {
    if (pageCount() == 0)
        return -1;
    const int step = canvas_->pageSize().height() + Gap;
    // The page that fills most of the top of the view.
    const int y = scroll_->verticalScrollBar()->value() + step / 3;
    // The clamp keeps a scroll past the end of the last page reporting the last page.
    return std::clamp(step > 0 ? y / step : 0, 0, pageCount() - 1);
}

void ReportViewer::goToPage(int index) {
    if (pageCount() == 0)
        return;
    // Clamping lets the previous and next buttons pass any index without checking bounds.
    index = std::clamp(index, 0, pageCount() - 1);
    // Puts the gap above the page at the top of the view.
    scroll_->verticalScrollBar()->setValue(canvas_->pageTop(index) - Gap);
    // Called directly because valueChanged does not fire when the scroll value stays the same.
    showPosition();
}

void ReportViewer::setZoom(double zoom) {
    // A chosen zoom ends any fit mode, so later resizes leave it alone.
    applyZoom(zoom, Fit::None);
}

void ReportViewer::fitWidth() {
    // The fit mode holds until a fixed zoom is set, and resizeEvent refits while it does.
    fit_ = Fit::Width;
    refit();
}

void ReportViewer::fitPage() {
    fit_ = Fit::Page;
    refit();
}

void ReportViewer::zoomBy(int steps) {
    const auto begin = std::begin(ZoomSteps);
    const auto end = std::end(ZoomSteps);
    double next = zoom_;
    if (steps > 0) {
        // The small tolerance moves a zoom that equals a step on to the next step. A fitted zoom
        // between steps goes to its neighbour in that direction: 0.8 goes up to 1.0 and down to
        // 0.75, and 4.0 stays at 4.0.
        const auto it = std::upper_bound(begin, end, zoom_ + 1e-6);
        next = it == end ? *(end - 1) : *it;
    } else {
        const auto it = std::lower_bound(begin, end, zoom_ - 1e-6);
        next = it == begin ? *begin : *(it - 1);
    }
    setZoom(next);
}

void ReportViewer::applyZoom(double zoom, Fit fit) {
    // Read before the zoom changes, because currentPage depends on the old page height and scroll
    // value.
    const int page = currentPage();
    // Clamped to between 0.1 and 8.0, a range that also limits fitted zooms.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    fit_ = fit;
    canvas_->relayout();
    if (page >= 0)
        goToPage(page);
    showPosition();
}

void ReportViewer::refit() {
    // With no report or no fit mode, only the layout is redone.
    if (!report_ || fit_ == Fit::None) {
        canvas_->relayout();
        return;
    }
    const QSizeF paper = report_->paperSize() * (logicalDpiX() / UnitsPerInch);
    // Room is the viewport less the gaps and the vertical scroll bar's width, which is reserved
    // even when the bar is hidden.
    const QSize room = scroll_->maximumViewportSize() -
                       QSize(2 * Gap + scroll_->verticalScrollBar()->sizeHint().width(), 2 * Gap);
    // The ratio of room to the paper at zoom 1.0: room 800 pixels wide over paper 850 pixels wide
    // gives about 0.94. Whole page also limits it by height.
    double zoom = room.width() / paper.width();
    if (fit_ == Fit::Page)
        zoom = std::min(zoom, room.height() / paper.height());
    applyZoom(zoom, fit_);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only fit modes follow a resize; at a fixed zoom the scroll area just adds or drops its bars.
    if (fit_ != Fit::None)
        refit();
}

void ReportViewer::showPosition() {
    const int pages = pageCount();
    const int page = currentPage();
    pageLabel_->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)
                                  : QString());
    first_->setEnabled(page > 0);
    previous_->setEnabled(page > 0);
    next_->setEnabled(page >= 0 && page < pages - 1);
    last_->setEnabled(page >= 0 && page < pages - 1);
    print_->setEnabled(pages > 0);
    pdf_->setEnabled(pages > 0);
    if (fit_ == Fit::Width)
        zoomBox_->setCurrentIndex(0);
    else if (fit_ == Fit::Page)
        zoomBox_->setCurrentIndex(1);
    else
        zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
    // shownPage_ starts at -2, so the first call always emits, even the -1 that means no pages.
    if (page != shownPage_) {
        shownPage_ = page;
        emit pageChanged(page);
    }
}

void ReportViewer::printReport() {
    if (!report_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode places the report's origin at the paper's edge rather than at the printable
    // area.
    printer.setFullPage(true);
    printer.setDocName(report_->title());
    const QSizeF points = report_->paperSize() * (72.0 / UnitsPerInch);
    const bool landscape = points.width() > points.height();
    // The page size is given in portrait dimensions with the orientation set separately, so the
    // dialog shows the report's paper and orientation.
    printer.setPageSize(QPageSize(landscape ? points.transposed() : points, QPageSize::Point));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Cancelling the dialog prints nothing.
    if (!choosePrinter(printer, this))
        return;
    try {
        WaitCursor wait;
        report_->print(printer);
    } catch (const ReportError& e) {
        // A failed print is reported in a message titled by the window, and the viewer stays as it
        // was.
        showMessage(e.text(), window()->windowTitle(), MsgIcon::Critical);
    }
}

void ReportViewer::saveAsPdf() {
    if (!report_)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Proposes the report's title as a PDF file on the desktop.
    QString path = chooseSaveFile(QStringLiteral("Save as PDF"),
                                  QDir(folder).filePath(pdfNameFor(report_->title())),
                                  {QStringLiteral("PDF File (*.pdf)")});
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".pdf" added.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        WaitCursor wait;
        report_->savePdf(path);
    } catch (const ReportError& e) {
        showMessage(e.text(), window()->windowTitle(), MsgIcon::Critical);
        return;
    }
    // Emitted only after a successful write; a ReportError returns before this.
    emit savedAsPdf(path);
}
