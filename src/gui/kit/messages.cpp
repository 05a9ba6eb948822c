/*
 * Every message box and file dialog goes through an installed MessageSeam when there is one, and
 * otherwise through Qt dialogs parented to the active window. An empty title falls back to an
 * application title kept in a function-local static that setAppTitle replaces.
 */
#include "messages.h"

#include "notice.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// Not owned; installing nullptr brings back the real dialogs.
MessageSeam* seam = nullptr;

QMessageBox::Icon toBoxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    // None, or any value not listed, gives a box with no icon.
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget* dialogParent() {
    // There may be no active window, and the dialog then has no parent.
    return QApplication::activeWindow();
}
} // namespace

static QString& titleText() {
    static QString title = QStringLiteral("Quorvex");
    return title;
}

QString appTitle() {
    return titleText();
}

void setAppTitle(const QString& title) {
    titleText() = title;
}

void installMessageSeam(MessageSeam* s) {
    seam = s;
}
MessageSeam* currentMessageSeam() {
    return seam;
}

void showMessage(const QString& text, const QString& title, MsgIcon icon) {
    const QString caption = title.isEmpty() ? appTitle() : title;
    if (seam) {
        seam->message(text, caption, icon);
        return;
    }
    QMessageBox box(toBoxIcon(icon), caption, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void showNotice(const Notice& notice) {
    // Notice has no Question icon, so only these three are passed on as icons.
    MsgIcon icon = MsgIcon::None;
    switch (notice.icon) {
    case Notice::Icon::Critical:
        icon = MsgIcon::Critical;
        break;
    case Notice::Icon::Exclamation:
        icon = MsgIcon::Exclamation;
        break;
    case Notice::Icon::Information:
        icon = MsgIcon::Information;
        break;
    case Notice::Icon::None:
        break;
    }
    showMessage(notice.text, notice.title, icon);
}

bool askYesNo(const QString& text, const QString& title, MsgIcon icon) {
    const QString caption = title.isEmpty() ? appTitle() : title;
    if (seam)
        return seam->question(text, caption, icon);
    QMessageBox box(toBoxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    // Any result other than Yes, closing the box included, counts as no.
    return box.exec() == QMessageBox::Yes;
}

QString chooseOpenFile(const QString& title, const QString& folder, const QStringList& filters) {
    if (seam)
        return seam->openFile(title, folder, filters);
    // Filters are joined with ";;", the separator QFileDialog expects; a cancelled dialog returns
    // the empty text.
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filters.join(";;"), nullptr,
                                        QFileDialog::ReadOnly);
}

QString chooseSaveFile(const QString& title, const QString& folder, const QStringList& filters) {
    if (seam)
        return seam->saveFile(title, folder, filters);
    return QFileDialog::getSaveFileName(dialogParent(), title, folder, filters.join(";;"));
}
