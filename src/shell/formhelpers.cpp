/*
 * Small helpers shared by the windows: enable masks for menu entries and buttons, choosing a
 * browsing mask by record position, status text, placing and closing windows, counting a file's
 * lines, moving files and turning pixels into twips. Most of them reach the main window through
 * session.mainFrame() and do nothing when there is none.
 */
#include "formhelpers.h"

#include "mainframe.h"
#include "messages.h"
#include "session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

void ApplyMenuMask(Session& session, const QString& mask) {
    if (mask.size() != 20)
        showMessage(QStringLiteral("The menu option is the wrong length"));
    MainFrame* main = session.mainFrame();
    if (!main)
        return;
    // Mask position k sets menu entry k. Any character other than "0" or "1" leaves its entry as
    // it is, and a longer mask has only its first 20 applied.
    for (int pos = 1; pos <= std::min<qsizetype>(20, mask.size()); ++pos) {
        const QChar c = mask[pos - 1];
        if (c == '0')
            main->setEntryEnabled(pos, false);
        else if (c == '1')
            main->setEntryEnabled(pos, true);
    }
}

void ApplyButtonMask(const QList<QAbstractButton*>& buttons, const QString& raw) {
    const QString mask = raw.trimmed();
    // Any character other than "1" disables its button; characters or buttons beyond the shorter
    // of the two are left alone.
    for (int i = 0; i < mask.size() && i < buttons.size(); ++i)
        buttons[i]->setEnabled(mask[i] == '1');
    // Lets the new enabled states repaint without handling clicks made in the meantime.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString NavigationMask(int p, int n, const NavigationMasks& masks) {
    const char* mask = "";
    if (p < n && p == 1)
        mask = masks.first;
    if (p < n && p > 1)
        mask = masks.middle;
    if (p == n && p > 1)
        mask = masks.last;
    // Position 1 of 1 matches none of the first three rules and gets only; position 3 of 3 gets
    // last; a count of 0 gets none whatever the position.
    if (n == 1)
        mask = masks.only;
    if (n == 0)
        mask = masks.none;
    return QString::fromLatin1(mask);
}

void SetStatusText(Session& session, const QString& text) {
    if (MainFrame* main = session.mainFrame())
        main->setPanelText(text.isEmpty() ? QStringLiteral("No Vendor Selected") : text);
}

void CentreForm(QWidget* parent, QWidget* child) {
    if (!parent || !child)
        return;
    if (parent->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // A parent of 800 by 600 and a child of 400 by 300 give an offset of 200, 150.
    const int left = (parent->width() - child->width()) / 2;
    const int top = (parent->height() - child->height()) / 2;
    // Our windows float above the main window rather than inside it, so the offset is taken
    // from the main window's own corner.
    if (child->isWindow() && child->parentWidget())
        child->move(parent->pos() + QPoint(left, top));
    else
        child->move(left, top);
}

void UnloadAllForms(Session& session) {
    QWidget* mainWidget = nullptr;
    if (MainFrame* main = session.mainFrame()) {
        // The unload is marked first, so the windows closed below cannot refuse to close.
        main->beginUnload();
        mainWidget = main->frameWidget();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->isWindow() && w != mainWidget)
            w->close();
    }
    // Closing a window may have ended the main window's life too.
    if (MainFrame* main = session.mainFrame())
        main->frameWidget()->close();
}

QWidget* MainWindowWidget(Session& session) {
    MainFrame* main = session.mainFrame();
    return main ? main->frameWidget() : nullptr;
}

bool IsUnloading(const Session& session) {
    const MainFrame* main = session.mainFrame();
    return main && main->isUnloading();
}

int CountLines(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    bool pendingText = false;
    bool lastWasCr = false;
    char buffer[65536];
    for (;;) {
        const qint64 n = f.read(buffer, sizeof buffer);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                // An LF right after a CR closes the same line. "a\r\nb" counts the CR once, skips
                // the LF and adds the pending "b", giving two lines.
                if (!lastWasCr)
                    ++lines;
                pendingText = false;
                lastWasCr = false;
            } else if (c == '\r') {
                ++lines;
                pendingText = false;
                lastWasCr = true;
            } else {
                pendingText = true;
                lastWasCr = false;
            }
        }
    }
    // A last line without an end still counts.
    return lines + (pendingText ? 1 : 0);
}

bool MoveFile(const QString& source, const QString& destination) {
    // Moving a file onto itself succeeds without touching it.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return true;
    if (QFileInfo::exists(destination)) {
        const QString question =
            QStringLiteral("The file %1 already exists.\n\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(destination));
        if (!askYesNo(question, QStringLiteral("Confirm File Replace"), MsgIcon::Exclamation))
            return false;
        // The existing file is removed first, because a rename onto an existing destination fails.
        QFile::remove(destination);
    }
    if (QFile::rename(source, destination))
        return true;
    // Across file systems a rename fails; copy, then remove the source only once the copy is there.
    if (QFile::copy(source, destination)) {
        QFile::remove(source);
        return true;
    }
    showMessage(QStringLiteral("The file %1 could not be moved to %2.")
                    .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(destination)),
                QString(), MsgIcon::Exclamation);
    return false;
}

double twipsPerPixel(const QWidget* widget) {
    const QScreen* screen =
        widget && widget->screen() ? widget->screen() : QApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // 96 dpi gives 15 twips per pixel and 144 dpi gives 10. With no screen, or a dpi of zero, 96
    // is used.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
