#include "reportwindow.h"

#include "formhelpers.h"
#include "mainframe.h"
#include "reportdocument.h"
#include "reportviewer.h"
#include "windowkeys.h"

#include <QDir>
#include <QStatusBar>
#include <QVBoxLayout>

ReportWindow::ReportWindow(QWidget* parent, const QString& name, const QString& caption,
                           QSize clientTwips)
    : QWidget(parent, parent ? WorkingWindowFlags() : Qt::WindowFlags(Qt::Window)) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("CRViewer91"));
    layout->addWidget(viewer_);
    RouteWindowKeys(this);
    // A saved file is confirmed in the main window's status bar; a window of a program without
    // one (Calvix) keeps a status line of its own for it.
    frame_ = dynamic_cast<MainFrame*>(parent);
    if (!frame_) {
        notes_ = new QStatusBar(this);
        notes_->setObjectName(QStringLiteral("sbStatusBar"));
        notes_->setSizeGripEnabled(false);
        layout->addWidget(notes_);
    }
    connect(viewer_, &ReportViewer::savedAsPdf, this, [this](const QString& path) {
        const QString note = QStringLiteral("Saved ") + QDir::toNativeSeparators(path);
        if (frame_)
            frame_->showNote(note);
        else
            notes_->showMessage(note, MainFrame::NoteMs);
    });
    const double perPixel = twipsPerPixel();
    const QSize wanted(qRound(clientTwips.width() / perPixel),
                       qRound(clientTwips.height() / perPixel));
    // The viewer scrolls, so a small screen gets a smaller window rather than one off its edges.
    const QMargins frame = WindowFrame(this, parent);
    resize(wanted.boundedTo(AvailableArea(parent ? parent : this).size() -
                            QSize(frame.left() + frame.right(), frame.top() + frame.bottom())));
}

void ReportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    CentreForm(parentWidget(), this);
}

void ReportWindow::closeEvent(QCloseEvent* event) {
    viewer_->setReport(nullptr);
    QWidget::closeEvent(event);
}

void ReportWindow::present(std::unique_ptr<ReportDocument> report) {
    viewer_->setReport(std::move(report));
    if (isMinimized())
        showNormal();
    else
        QWidget::show();
    raise();
    activateWindow();
}
