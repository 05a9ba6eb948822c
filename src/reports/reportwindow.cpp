/*
 * A top-level window holding one report viewer: it is sized from twips, shows a report on present
 * and drops it when closed.
 */
#include "reportwindow.h"

#include "formhelpers.h"
#include "reportdocument.h"
#include "reportviewer.h"

#include <QVBoxLayout>

ReportWindow::ReportWindow(QWidget* parent, const QString& name, const QString& caption,
                           QSize clientTwips)
    : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("CRViewer91"));
    layout->addWidget(viewer_);
    const double perPixel = twipsPerPixel(this);
    // At 96 dpi there are 15 twips per pixel, so a client width of 9000 twips becomes 600 pixels.
    resize(qRound(clientTwips.width() / perPixel), qRound(clientTwips.height() / perPixel));
}

void ReportWindow::closeEvent(QCloseEvent* event) {
    viewer_->setReport(nullptr);
    QWidget::closeEvent(event);
}

void ReportWindow::present(std::unique_ptr<ReportDocument> report) {
    viewer_->setReport(std::move(report));
    // A minimised window is restored, not just shown, so the report comes into view.
    if (isMinimized())
        showNormal();
    else
        QWidget::show();
    raise();
    activateWindow();
}
