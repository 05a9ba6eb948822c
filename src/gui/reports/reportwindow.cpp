/*
 * Shows a finished report in a ReportViewer, with a progress panel (a label and a Stop button)
 * above it that stays hidden until a report is being made. When the parent is not a MainFrame, a
 * status line is added below the viewer. While a report is made, showMaking shows the panel and
 * disables the viewer. The Stop button, Escape or a close attempt all go through askStop, which
 * sets the flag callers read through stopAsked(), and endMaking hides the panel again. Whether a
 * report is being made is read from the panel's visibility alone, and present hands a document to
 * the viewer and brings the window forward.
 */
#include "reportwindow.h"

#include "formhelpers.h"
#include "mainframe.h"
#include "reportdocument.h"
#include "reportrequest.h"
#include "reportviewer.h"
#include "windowkeys.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

ReportWindow::ReportWindow(QWidget* parent, const QString& name, const QString& caption,
                           QSize clientTwips)
    : QWidget(parent, parent ? WorkingWindowFlags() : Qt::WindowFlags(Qt::Window)) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    makingPanel_ = new QWidget(this);
    auto* panel = new QHBoxLayout(makingPanel_);
    panel->setContentsMargins(8, 6, 8, 2);
    progress_ = new QLabel(makingPanel_);
    progress_->setObjectName(QStringLiteral("reportprogress"));
    stop_ = new QPushButton(QStringLiteral("Stop"), makingPanel_);
    stop_->setObjectName(QStringLiteral("stopReport"));
    panel->addWidget(progress_, 1);
    panel->addWidget(stop_);
    connect(stop_, &QPushButton::clicked, this, &ReportWindow::askStop);
    // Hidden from the start so that isMaking() reads false until the first showMaking call.
    makingPanel_->hide();
    layout->addWidget(makingPanel_);
    viewer_ = new ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("CRViewer91"));
    layout->addWidget(viewer_);
    RouteWindowKeys(this);
    // A saved file is confirmed in the main window's status bar; a window of a program without
    // one (Calvix) keeps a status line of its own for it.
    frame_ = dynamic_cast<MainFrame*>(parent);
    // notes_ is made only when frame_ is null, and the lambda below depends on that pairing to
    // pick exactly one of the two.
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
    // With twipsPerPixel() returning 15, for example, a client width of 9000 twips becomes
    // qRound(600.0) = 600 pixels.
    const double perPixel = twipsPerPixel();
    const QSize wanted(qRound(clientTwips.width() / perPixel),
                       qRound(clientTwips.height() / perPixel));
    // The viewer scrolls, so a small screen gets a smaller window rather than one off its edges.
    const QMargins frame = WindowFrame(this, parent);
    // boundedTo limits width and height separately, and the frame margins are taken off first so
    // that the frame fits as well. For example, an area of 1280x1000 with margins 8+8 and 30+8
    // gives a cap of 1264x962.
    resize(wanted.boundedTo(AvailableArea(parent ? parent : this).size() -
                            QSize(frame.left() + frame.right(), frame.top() + frame.bottom())));
}

void ReportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // placed_ makes the centring happen on the first show only, so later shows keep wherever the
    // user moved the window.
    if (placed_)
        return;
    placed_ = true;
    CentreForm(parentWidget(), this);
}

void ReportWindow::showMaking(const ReportProgress& progress) {
    // The reset happens only when going from idle to making, so later progress calls in the same
    // run do not clear a stop that has already been asked for.
    if (!isMaking()) {
        stopAsked_ = false;
        stop_->setEnabled(true);
        viewer_->setEnabled(false);
        makingPanel_->show();
        stop_->setFocus();
    }
    if (stopAsked_)
        progress_->setText(QStringLiteral("Stopping the report"));
    else if (!progress.layingOut)
        progress_->setText(QStringLiteral("Making the report: reading the vendor's database"));
    else
        progress_->setText(progress.pages == 1
                               ? QStringLiteral("Making the report: 1 page laid out so far")
                               : QStringLiteral("Making the report: %1 pages laid out so far")
                                     .arg(progress.pages));
}

void ReportWindow::endMaking() {
    makingPanel_->hide();
    viewer_->setEnabled(true);
}

bool ReportWindow::isMaking() const {
    // isHidden reflects the explicit hide() and show() calls on the panel, so the answer stays
    // right even while the window itself is not on screen.
    return !makingPanel_->isHidden();
}

void ReportWindow::askStop() {
    // Outside a run the request is ignored, so stopAsked_ cannot be set once making has ended.
    if (!isMaking())
        return;
    stopAsked_ = true;
    // Disabled until the next run, when showMaking enables it again.
    stop_->setEnabled(false);
    progress_->setText(QStringLiteral("Stopping the report"));
}

void ReportWindow::keyPressEvent(QKeyEvent* event) {
    if (isMaking() && event->key() == Qt::Key_Escape) {
        askStop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportWindow::closeEvent(QCloseEvent* event) {
    // The close is refused; the window can only close once the maker has seen stopAsked() and
    // called endMaking.
    if (isMaking()) {
        askStop();
        event->ignore();
        return;
    }
    viewer_->setReport(nullptr);
    QWidget::closeEvent(event);
}

void ReportWindow::present(std::unique_ptr<ReportDocument> report) {
    viewer_->setReport(std::move(report));
    // A minimized window is restored; any other window is just shown.
    if (isMinimized())
        showNormal();
    else
        QWidget::show();
    raise();
    activateWindow();
}
