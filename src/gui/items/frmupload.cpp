/*
 * Runs an item import from a chosen file into the current vendor's items, showing line progress in
 * a window, and then reprices the open orders. ImportItems holds the vendor, surveys the file for
 * readability and line count, and opens the frmupload window as busy. It then imports with a
 * throttled progress callback and reports any failure. While busy, the window disables Exit and
 * ignores close requests; endWith clears busy before closing it. The menu mask moves to the window
 * mask on entry and back to the vendor mask on every way out.
 */
#include "frmupload.h"

#include "importwriter.h"
#include "miscmod.h"
#include "orderhold.h"
#include "updateorders.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmupload::frmupload(Session& session)
    : WorkingWindow(session, QStringLiteral("frmupload"), QStringLiteral("Uploading Information")) {
    // Each label gets an object name such as lblcount(0), so it can be looked up by name.
    auto makeLabel = [this](const QString& name, const QString& text = QString()) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        return label;
    };
    lblinfo_ = makeLabel(QStringLiteral("lblinfo"));
    lblcountinfo_[0] =
        makeLabel(QStringLiteral("lblcountinfo(0)"), QStringLiteral("Importing Line "));
    lblcount_[0] = makeLabel(QStringLiteral("lblcount(0)"));
    lblcountinfo_[1] = makeLabel(QStringLiteral("lblcountinfo(1)"), QStringLiteral("of"));
    lblcount_[1] = makeLabel(QStringLiteral("lblcount(1)"));
    lblresetprices_ = makeLabel(QStringLiteral("lblresetprices"));
    lblresetprices_->setWordWrap(true);
    cmdexit_ = new QPushButton(QStringLiteral("E&xit"), this);
    cmdexit_->setObjectName(QStringLiteral("cmdexit"));
    connect(cmdexit_, &QPushButton::clicked, this, &QWidget::close);

    auto* counts = new QHBoxLayout;
    // The count row reads "Importing Line", the current line, "of", then the total.
    for (int i = 0; i < 2; ++i) {
        counts->addWidget(lblcountinfo_[i]);
        counts->addWidget(lblcount_[i]);
    }
    counts->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdexit_);
    auto* layout = new QVBoxLayout(page());
    layout->addWidget(lblinfo_);
    layout->addLayout(counts);
    layout->addWidget(lblresetprices_);
    layout->addLayout(buttons);
    // Wide enough that the closing note wraps onto a few lines, not a column of words.
    page()->setMinimumWidth(420);
}

void frmupload::setInfo(const QString& text) {
    lblinfo_->setText(text);
}

void frmupload::setLineCount(int current, int total) {
    setCurrentLine(current);
    lblcount_[1]->setText(QString::number(total));
}

void frmupload::setCurrentLine(int current) {
    lblcount_[0]->setText(QString::number(current));
}

void frmupload::setResetPrices(const QString& text) {
    lblresetprices_->setText(text);
}

void frmupload::setBusy(bool busy) {
    busy_ = busy;
    cmdexit_->setEnabled(!busy);
}

void frmupload::closeEvent(QCloseEvent* event) {
    // Closing mid-import would pull the window from under the running import.
    if (busy_) {
        event->ignore();
        return;
    }
    WorkingWindow::closeEvent(event);
}

namespace {

const QString IncorrectTitle = QStringLiteral("Incorrect File format");

// Busy is cleared first, or closeEvent would ignore the close. The window may be null, either
// because it was never made or because it is already gone.
void endWith(Session& session, QPointer<frmupload> window) {
    if (window) {
        window->setBusy(false);
        window->close();
    }
    ApplyMenuMask(session, session.vendmask);
}

} // namespace

void ImportItems(Session& session) {
    ApplyMenuMask(session, session.vendwinmask);
    const QString path = frmgetfile::show(session, frmgetfile::FileType::ItemList);
    // An empty path means no file was picked, so the menus are restored and nothing else happens.
    if (path.isEmpty()) {
        ApplyMenuMask(session, session.vendmask);
        return;
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    const QDate today = session.today();
    // The vendor is this workstation's until the prices are in and the orders repriced: others'
    // line entry waits meanwhile, and a second import is refused.
    VendorHold importing;
    // take returns the other holder when the vendor is already held, and the import is then
    // refused with that holder named.
    if (const std::optional<OrderHolder> holder =
            importing.take(session.vendconn, session.vendorCode)) {
        showMessage(VendorHold::refusal(*holder), QStringLiteral("Import Items"),
                    MsgIcon::Exclamation);
        endWith(session, nullptr);
        return;
    }

    ImportFileSurvey survey;
    {
        WaitCursor wait;
        // The survey counts the lines before the import, so the window can show the total from the
        // start.
        survey = SurveyImportFile(path);
    }
    if (!survey.readable) {
        showMessage(QStringLiteral("The file ") + shownPath + QStringLiteral(" cannot be read (") +
                        survey.error + QStringLiteral("), nothing has been imported"),
                    QStringLiteral("Import Items"), MsgIcon::Critical);
        endWith(session, nullptr);
        return;
    }
    if (survey.lines == 0) {
        showMessage(QStringLiteral("The file ") + shownPath +
                        QStringLiteral(" holds no lines, nothing has been imported"),
                    QStringLiteral("Import Items"), MsgIcon::Information);
        endWith(session, nullptr);
        return;
    }

    // A QPointer, because every later use checks that the window still exists after events have
    // been processed.
    QPointer<frmupload> window = new frmupload(session);
    window->setBusy(true);
    window->setLineCount(0, survey.lines);
    window->setInfo(QStringLiteral("Uploading items"));
    window->show();

    // The pages the import brings into memory serve the repricing after it too.
    LargePageCache cache(session.vendconn);
    ItemImportResult result;
    {
        WaitCursor wait;
        QElapsedTimer sincePaint;
        sincePaint.start();
        // Repainting for every line would cost more than the import itself.
        auto progress = [&](int line) {
            // Paints at most once every 50 ms: a 10,000-line import taking 2 s updates the count
            // about 40 times. processEvents keeps the window painting, while its Exit stays
            // disabled.
            if (sincePaint.elapsed() < 50)
                return;
            if (window)
                window->setCurrentLine(line);
            QApplication::processEvents();
            sincePaint.restart();
        };
        result = ImportItemFile(session.vendconn, path, survey.utf8, today, progress);
    }
    // The last count painted may be up to 50 ms behind, so the final line count is written once
    // the import returns.
    if (window)
        window->setCurrentLine(result.lines);

    using Outcome = ItemImportResult::Outcome;
    // Each failure closes the window and skips the repricing; only Completed goes on.
    switch (result.outcome) {
    case Outcome::IncorrectLine:
        showMessage(QStringLiteral("An error has been found in ") + shownPath +
                        QStringLiteral(" the line ") + ShownImportLine(result.badLine) +
                        QStringLiteral(" is incorrect, please correct this error and re-run the "
                                       "import"),
                    IncorrectTitle, MsgIcon::Critical);
        endWith(session, window);
        return;
    case Outcome::ReadFailed:
        showMessage(QStringLiteral("The file ") + shownPath +
                        QStringLiteral(" could not be read past line ") +
                        QString::number(result.lines) + QStringLiteral(" (") + result.error +
                        QStringLiteral("); the lines before it have been imported"),
                    QStringLiteral("Import Items"), MsgIcon::Critical);
        endWith(session, window);
        return;
    case Outcome::DatabaseFailed:
        showMessage(QStringLiteral("The import of ") + shownPath +
                        QStringLiteral(" stopped at line ") + QString::number(result.lines) +
                        QStringLiteral(" because the database reported: ") + result.error +
                        QStringLiteral("; nothing has been imported"),
                    QStringLiteral("Import Items"), MsgIcon::Critical);
        endWith(session, window);
        return;
    case Outcome::Completed:
        break;
    }

    // The note stays on the window after the import, wrapped under the counts.
    if (result.expired > 0 && window)
        window->setResetPrices(QStringLiteral("There were ") + QString::number(result.expired) +
                               QStringLiteral(" expired prices, these items prices have been set "
                                              "to £0.00"));
    if (window)
        window->setInfo(QStringLiteral("Updating order prices, please wait"));
    // Lets the new text paint before the repricing blocks.
    QApplication::processEvents();
    UpdateOpenOrders(session);
    if (window) {
        window->setInfo(QStringLiteral("The import has completed, please click on Exit"));
        // The window is left open and idle with Exit enabled, so the user can read the result.
        window->setBusy(false);
    }
    ApplyMenuMask(session, session.vendmask);
}
