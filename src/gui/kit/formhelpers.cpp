/*
 * Helpers shared by the program's windows. They apply masks of '0' and '1' characters to the main
 * frame's menu entries and to buttons, pick a navigation mask from a record position, place
 * windows on screen, unload every window, count a file's lines and move files. Placement is built
 * in steps: AvailableArea gives the screen's free rectangle, WindowFrame gives the decoration
 * margins, and CentredCorner centres and clamps. CentreForm and KeepOnScreen combine these steps.
 * The session's MainFrame may be absent, and each helper that uses it checks for that first.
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
    // A mask of the wrong length is reported but still applied, as far as its first 20 characters
    // go.
    if (mask.size() != 20)
        showMessage(QStringLiteral("The menu option is the wrong length"));
    MainFrame* main = session.mainFrame();
    if (!main)
        return;
    for (int pos = 1; pos <= std::min<qsizetype>(20, mask.size()); ++pos) {
        const QChar c = mask[pos - 1];
        // Positions are 1-based. Any character other than '0' or '1' leaves its entry as it was;
        // "10x" enables entry 1, disables entry 2 and leaves entry 3 alone.
        if (c == '0')
            main->setEntryEnabled(pos, false);
        else if (c == '1')
            main->setEntryEnabled(pos, true);
    }
}

void ApplyButtonMask(const QList<QAbstractButton*>& buttons, const QString& raw) {
    const QString mask = raw.trimmed();
    // Unlike the menu mask, any character other than '1' disables its button. Buttons past the end
    // of the mask keep their state, and extra mask characters are ignored.
    for (int i = 0; i < mask.size() && i < buttons.size(); ++i)
        buttons[i]->setEnabled(mask[i] == '1');
    // The buttons repaint at once, while clicks and keys made meanwhile are not handled here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString NavigationMask(int p, int n, const NavigationMasks& masks) {
    const char* mask = "";
    // Later tests override earlier ones. p=3, n=5 gives middle; p=5, n=5 gives last; p=1, n=1
    // gives only, not first. A p outside 1..n with n above 1 gives an empty mask.
    if (p < n && p == 1)
        mask = masks.first;
    if (p < n && p > 1)
        mask = masks.middle;
    if (p == n && p > 1)
        mask = masks.last;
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

void ShowStatusNote(Session& session, const QString& text) {
    if (MainFrame* main = session.mainFrame())
        main->showNote(text);
}

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : nullptr;
    if (!screen)
        screen = QApplication::primaryScreen();
    // Without any screen, an 800 by 600 area at the origin is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QMargins WindowFrame(const QWidget* window, const QWidget* parent) {
    // A window not yet decorated by the window manager has no frame to measure; its parent's
    // (a maximised one keeps at least its title bar) is the best guess until it has.
    for (const QWidget* w : {window, parent}) {
        if (!w || !w->isVisible())
            continue;
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        // All-zero margins count as not yet decorated, so the parent is tried next.
        if (!margins.isNull())
            return margins;
    }
    return {};
}

QSize RoomOnScreen(const QWidget* window, const QWidget* parent) {
    const QRect area = AvailableArea(parent ? parent : window);
    const QMargins frame = WindowFrame(window, parent);
    return {area.width() - frame.left() - frame.right(),
            area.height() - frame.top() - frame.bottom()};
}

Qt::WindowFlags WorkingWindowFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

// Centres outer over `over`, then clamps it to the area. Because max is applied after min, a
// window larger than the area keeps its top-left edge visible. Over x=900 width 400 with outer
// width 200 in area 0..1000, the centred 1000 is clamped to 800.
QPoint CentredCorner(const QRect& over, const QSize& outer, const QRect& area) {
    auto along = [](int start, int span, int size, int areaStart, int areaSpan) {
        const int centred = start + (span - size) / 2;
        return std::max(areaStart, std::min(centred, areaStart + areaSpan - size));
    };
    return {along(over.x(), over.width(), outer.width(), area.x(), area.width()),
            along(over.y(), over.height(), outer.height(), area.y(), area.height())};
}

void CentreForm(QWidget* parent, QWidget* child) {
    if (!child)
        return;
    const QRect area = AvailableArea(parent ? parent : child);
    // The size includes the frame, so the title bar stays inside the area.
    const QSize outer = child->size().grownBy(WindowFrame(child, parent));
    const bool overParent =
        parent && parent->isVisible() && !(parent->windowState() & Qt::WindowMinimized);
    // A hidden or minimised parent is skipped, and the child is centred on the screen area
    // instead.
    child->move(CentredCorner(overParent ? parent->frameGeometry() : area, outer, area));
}

void KeepOnScreen(QWidget* window, const QWidget* parent) {
    const QRect area = AvailableArea(parent ? parent : window);
    const QSize outer = window->size().grownBy(WindowFrame(window, parent));
    const QRect here(window->pos(), outer);
    // Centring the window on its own rectangle leaves it where it is, unless it sticks out of the
    // area; then it is pulled back in.
    window->move(CentredCorner(here, outer, area));
}

void UnloadAllForms(Session& session) {
    QWidget* mainWidget = nullptr;
    if (MainFrame* main = session.mainFrame()) {
        // Marked first, so IsUnloading is true while the other windows' close handlers run.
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
    // Returns -1 for a path that is not a file, cannot be opened or fails to read; an empty file
    // gives 0.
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
            // A CR LF pair counts once: the CR counts and the LF right after it does not. "a\r\nb"
            // gives 1, then the pending "b" makes 2.
            if (c == '\n') {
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
    // The same absolute path means there is nothing to move. Returning here also keeps the source
    // from being removed as though it were an existing destination.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return true;
    if (QFileInfo::exists(destination)) {
        const QString question =
            QStringLiteral("The file %1 already exists.\n\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(destination));
        if (!askYesNo(question, QStringLiteral("Confirm File Replace"), MsgIcon::Exclamation))
            return false;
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

// 1440 twips to an inch over 96 pixels to an inch gives 15.
double twipsPerPixel() {
    // Qt's coordinates are device-independent pixels of 1/96 inch whatever the screen's scale.
    return 1440.0 / 96.0;
}
