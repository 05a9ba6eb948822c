/*
 * Builds the program's main window: a grey workspace with a centred hint label, menus built from a
 * static table, three status panels with a clock, and a placement remembered in QSettings. Menu
 * actions are indexed both by name and by mask position, and triggering one runs a named handler
 * from a map that other code fills through setHandler. A DataError thrown by a handler closes the
 * windows it opened and reapplies the menus of the vendor state. Placement is read at construction
 * and written once on close. The first show or activation runs organisation setup or applies the
 * no-vendor mask. The hint depends on the session's vendor state and on whether positions 1 and 12
 * are enabled, so it is worked out again when either changes.
 */
#include "frmMain.h"

#include "connections.h"
#include "formhelpers.h"
#include "frmsplash.h"
#include "maintenance.h"
#include "messages.h"
#include "session.h"
#include "sysset.h"
#include "vendorstore.h"
#include "workingwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One row of the menu table: the menu it belongs to, the entry's object name, its caption ("-"
// marks a separator), its shortcut text (empty for none) and its mask position. Rows of one menu
// must be adjacent, because buildMenus starts a new menu whenever this name changes.
struct MenuEntry {
    const char* menu;
    const char* menuCaption;
    const char* name;
    const char* caption;
    const char* shortcut;
    int position; // mask position; 0 for separators
};

// Menus appear in the order of their first row, and entries in row order. Each position from 1 to
// 18 appears once; a repeated position would leave byPosition_ holding only the last row's action.
constexpr MenuEntry menuTable[] = {
    {"mnuFile", "&File", "mnuswven", "&Swich Vendor", "Ctrl+S", 1},
    {"mnuFile", "&File", "mnuFileBar1", "-", "", 0},
    {"mnuFile", "&File", "mnuabout", "&About", "", 2},
    {"mnuFile", "&File", "mnuFileExit", "E&xit", "Ctrl+X", 3},
    {"mnuOrders", "&Orders", "mnuNewOrd", "Start &New Order", "Ctrl+N", 4},
    {"mnuOrders", "&Orders", "mnuLdOrd", "&Load Existing Order", "Ctrl+L", 5},
    {"mnuOrders", "&Orders", "mnuFileBar2", "-", "", 0},
    {"mnuOrders", "&Orders", "mnuprtord", "&Print Order", "Ctrl+P", 6},
    {"mnuOrders", "&Orders", "mnuexpord", "&Export Order", "Ctrl+E", 7},
    {"mnuOrders", "&Orders", "mnuFileBar3", "-", "", 0},
    {"mnuOrders", "&Orders", "mnuRcvOrd", "&Receive Order", "Ctrl+R", 8},
    {"mnuitems", "&Items", "mnueditms", "&Add/Edit Items", "Ctrl+I", 9},
    {"mnuitems", "&Items", "mnuimpitms", "&Import Items", "", 10},
    {"mnuitems", "&Items", "mnuFileBarfour", "-", "", 0},
    {"mnuitems", "&Items", "mnubarcodes", "&Barcode Rules", "Ctrl+B", 11},
    {"mnuvendors", "&Vendors", "mnuedvend", "&Add/Edit Vendor", "Ctrl+V", 12},
    {"mnuvendors", "&Vendors", "mnudevend", "&Deactivate Vendor", "", 13},
    {"mnureports", "&Reports", "mnurptoutitms", "Outstanding Items", "", 14},
    {"mnureports", "&Reports", "mnurptOrdhist", "Order History", "", 15},
    {"mnumaint", "&Maintance", "mnusysdefault", "&System Defaults", "", 16},
    {"mnumaint", "&Maintance", "mnuFileBar4", "-", "", 0},
    {"mnumaint", "&Maintance", "mnucompsys", "&Compact System", "", 17},
    {"mnumaint", "&Maintance", "mnucompvend", "&Compact Vendor", "", 18},
};

// A QSettings key and the value, in twips, that is used when the key is missing or its value is
// not a number.
struct Placement {
    const char* key;
    double defaultTwips;
};
// The index order is read as left, top, width, height by both loadPlacement and savePlacement.
constexpr Placement placementKeys[] = {
    {"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}};

} // namespace

frmMain::frmMain(Session& session) : session_(session) {
    session_.attachMainFrame(this);
    setObjectName("frmMain");
    setWindowTitle(appTitle());
    // Closing hides the window rather than deleting it, so deleting it stays with the session.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* background = new QWidget(this);
    background->setObjectName("workspace");
    background->setAutoFillBackground(true);
    QPalette pal = background->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    background->setPalette(pal);
    setCentralWidget(background);
    // The label is the only widget in a vertical layout on the grey workspace, so it is centred
    // there. It stays hidden until updateHint finds advice to give.
    hint_ = new QLabel(background);
    hint_->setObjectName("lblhint");
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    QPalette hintColours = hint_->palette();
    hintColours.setColor(QPalette::WindowText, Qt::white);
    hint_->setPalette(hintColours);
    QFont hintFont = hint_->font();
    // Example: a 9 pt default font becomes 13.5 pt.
    hintFont.setPointSizeF(hintFont.pointSizeF() * 1.5);
    hint_->setFont(hintFont);
    hint_->hide();
    auto* workspace = new QVBoxLayout(background);
    workspace->addWidget(hint_);
    buildMenus();
    buildStatusBar();
    loadPlacement();
}

frmMain::~frmMain() {
    // After this the session no longer hands out this window from mainFrame.
    session_.detachMainFrame(this);
}

// Makes at most one window per session: the constructor attaches it, so the next call finds it
// through existingMainWindow.
frmMain& mainWindow(Session& session) {
    if (frmMain* main = existingMainWindow(session))
        return *main;
    return *new frmMain(session);
}

frmMain* existingMainWindow(const Session& session) {
    // dynamic_cast gives nullptr when the session has no frame or its frame is not a frmMain.
    return dynamic_cast<frmMain*>(session.mainFrame());
}

void frmMain::buildMenus() {
    QMenu* menu = nullptr;
    QString menuName;
    for (const MenuEntry& e : menuTable) {
        // A new top-level menu starts each time the menu name differs from the previous row's. For
        // the first row menuName is still empty, so the File menu is made.
        if (menuName != QLatin1String(e.menu)) {
            menuName = QString::fromLatin1(e.menu);
            menu = menuBar()->addMenu(QString::fromLatin1(e.menuCaption));
            menu->setObjectName(menuName);
        }
        const QString name = QString::fromLatin1(e.name);
        QAction* action = nullptr;
        if (QLatin1String(e.caption) == QLatin1String("-")) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromLatin1(e.caption));
            if (*e.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
                // Reachable from the working windows too, as menus of a frame window are.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            // The name is captured by value and the handler is looked up only when the entry is
            // triggered, so handlers set later by InstallMenus still take effect.
            connect(action, &QAction::triggered, this, [this, name] { runHandler(name); });
        }
        // Separators are registered by name too, but with position 0 they get no slot in
        // byPosition_.
        action->setObjectName(name);
        entries_.insert(name, action);
        if (e.position > 0)
            byPosition_[e.position] = action;
    }
    // These four are served inside this class; the rest come from setHandler calls elsewhere. A
    // later call for the same name replaces the earlier handler.
    setHandler("mnuabout", [this] { about(); });
    setHandler("mnuFileExit", [this] { exitProgram(); });
    setHandler("mnucompsys", [this] { compactSystem(); });
    setHandler("mnucompvend", [this] { compactVendor(); });
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbStatusBar");
    bar->setSizeGripEnabled(false);
    // Panel 1 takes the spare width (stretch 1); panels 2 and 3 show the date and the time.
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("sbStatusBar.Panels(%1)").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);
    }
    panelText_ = QStringLiteral("No Vendor Selected");
    panels_[0]->setText(panelText_);
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    // When a note expires, panel 1 goes back to panelText_, which setPanelText may have changed
    // while the note was showing.
    connect(noteTimer_, &QTimer::timeout, this, [this] { panels_[0]->setText(panelText_); });
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &frmMain::updateClock);
    // The clock ticks each second, and the first update runs at once so the panels are never
    // blank.
    clock_->start(1000);
    updateClock();
}

void frmMain::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    // The date comes from the session's today(), while the time comes from the system clock.
    panels_[1]->setText(QLocale().toString(session_.today(), QLocale::ShortFormat));
    panels_[2]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

QAction* frmMain::entry(int position) const {
    // Positions outside 1 to 20 give nullptr, and so do positions that no row of the table fills.
    return position >= 1 && position <= 20 ? byPosition_[position] : nullptr;
}

QAction* frmMain::entry(const QString& name) const {
    return entries_.value(name);
}

void frmMain::setEntryEnabled(int position, bool enabled) {
    if (QAction* a = entry(position))
        a->setEnabled(enabled);
    // The hint names the shortcut of one of these two; it shows only while that one works.
    if (position == 1 || position == 12)
        updateHint();
}

void frmMain::updateHint() {
    QString text;
    bool anyVendor = false;
    // Advice is given only when no vendor is selected and the system database is open; otherwise
    // text stays empty and the label is hidden.
    if (session_.vendorCode.isEmpty() && session_.sysconn.isOpen()) {
        try {
            anyVendor = !vendorstore::ActiveVendors(session_.sysconn).isEmpty();
        } catch (const DataError&) {
            // A database that cannot be read now gives no advice; its own message comes elsewhere.
            anyVendor = false;
        }
        // With at least one active vendor the advice is to switch vendor (position 1); with none
        // it is to add one (position 12). If that entry is disabled, no hint shows.
        const int position = anyVendor ? 1 : 12;
        QAction* named = entry(position);
        if (named && named->isEnabled())
            text = anyVendor ? QStringLiteral("Select a vendor with Ctrl+S")
                             : QStringLiteral("Add a vendor with Ctrl+V");
    }
    hint_->setText(text);
    hint_->setVisible(!text.isEmpty());
}

QString frmMain::hint() const {
    // isVisibleTo reports the label's own hidden state relative to this window, so the result is
    // the same before the main window is shown.
    return hint_->isVisibleTo(this) ? hint_->text() : QString();
}

void frmMain::setHandler(const QString& entryName, std::function<void()> handler) {
    // insert replaces any handler already set for the name.
    handlers_.insert(entryName, std::move(handler));
}

void frmMain::setLiveOrderHandler(std::function<void()> handler) {
    liveOrderHandler_ = std::move(handler);
    // A request made before any handler existed is served now.
    if (liveOrderPending_)
        requestLiveOrder();
}

void frmMain::requestLiveOrder() {
    // With no handler the request stays pending for setLiveOrderHandler. With a handler, the flag
    // is cleared before the handler runs.
    liveOrderPending_ = !liveOrderHandler_;
    if (liveOrderPending_)
        return;
    // Copy: the handler may replace itself.
    auto handler = liveOrderHandler_;
    handler();
}

bool frmMain::runHandler(const QString& entryName) {
    auto it = handlers_.find(entryName);
    // Returns false only for an unknown name or an empty handler; it returns true even when the
    // handler throws a DataError.
    if (it == handlers_.end() || !*it)
        return false;
    // Copy: the handler may replace itself.
    auto handler = *it;
    // The child working windows are recorded before the call, so that on failure only the windows
    // this handler opened are closed.
    const QList<WorkingWindow*> before = findChildren<WorkingWindow*>();
    try {
        handler();
    } catch (const DataError& e) {
        // A window that failed while it opened goes again, giving back its menus.
        for (WorkingWindow* w : findChildren<WorkingWindow*>())
            if (!before.contains(w))
                w->close();
        // One that failed in its making never got to leave; with none open the menus are those
        // of the vendor state.
        if (session_.openwindows == 0)
            ApplyMenuMask(session_,
                          session_.vendorCode.isEmpty() ? session_.novendmask : session_.vendmask);
        ReportDataError(e);
    }
    return true;
}

void frmMain::setPanelText(const QString& text) {
    panelText_ = text;
    if (!noteTimer_->isActive())
        panels_[0]->setText(text);
    updateHint();
}

void frmMain::showNote(const QString& text) {
    panels_[0]->setText(text);
    // Restarting the timer lengthens the note: panel 1 returns to panelText_ NoteMs milliseconds
    // after the latest note.
    noteTimer_->start(NoteMs);
}
QString frmMain::panelText() const {
    return panels_[0]->text();
}

void frmMain::loadPlacement() {
    // A database just created means a first start, so the window is maximised and any saved values
    // are ignored.
    if (session_.dbcreated) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QSettings settings(appTitle(), appTitle());
    settings.beginGroup("Settings");
    double twips[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = settings.value(placementKeys[i].key).toString().toDouble(&ok);
        // A value that is not a number is treated as never saved.
        twips[i] = ok ? v : placementKeys[i].defaultTwips;
    }
    // Example: at 15 twips per pixel, the default width 6500 becomes 433 pixels and the default
    // left 1000 becomes 66.
    const double tpp = twipsPerPixel();
    // A place saved on a larger screen, or at a smaller scale, is brought wholly onto this one.
    const QRect area = AvailableArea(this);
    // Each side is at least one pixel and no larger than the available area.
    const QSize size = QSize(std::max(1, int(twips[2] / tpp)), std::max(1, int(twips[3] / tpp)))
                           .boundedTo(area.size());
    resize(size);
    move(CentredCorner(QRect(QPoint(int(twips[0] / tpp), int(twips[1] / tpp)), size), size, area));
}

void frmMain::savePlacement() {
    // Placement is written only once, so a second close event writes nothing. A minimised window's
    // geometry is never saved.
    if (placementSaved_ || (windowState() & Qt::WindowMinimized))
        return;
    placementSaved_ = true;
    const double tpp = twipsPerPixel();
    // Values are stored back in twips, as float text, in the same units that loadPlacement divides
    // by twipsPerPixel.
    const double values[4] = {pos().x() * tpp, pos().y() * tpp, width() * tpp, height() * tpp};
    QSettings settings(appTitle(), appTitle());
    settings.beginGroup("Settings");
    for (int i = 0; i < 4; ++i)
        settings.setValue(placementKeys[i].key, QString::number(float(values[i])));
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Queued, so the window is on screen before the organisation window opens over it.
    if (!activated_) {
        QTimer::singleShot(0, this, [this] { activateMain(); });
        // The window manager tells the frame's size only once the window is up.
        QTimer::singleShot(250, this, &frmMain::keepFrameOnScreen);
    }
}

void frmMain::keepFrameOnScreen() {
    // A maximised, minimised or full-screen window is left where the window manager put it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // A saved size that just fits the screen leaves no room for the title bar, which would push
    // the status bar off a small screen.
    const QSize room = RoomOnScreen(this, nullptr);
    // An empty result from RoomOnScreen leaves the size unchanged.
    if (!room.isEmpty() && size() != size().boundedTo(room))
        resize(size().boundedTo(room));
    KeepOnScreen(this, nullptr);
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activation may arrive before the queued call from showEvent; because of activated_,
    // whichever comes first is the only one that runs.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_)
        activateMain();
}

void frmMain::activateMain() {
    if (activated_)
        return;
    // Set before any work, so a second activation during the dialogs below returns at once.
    activated_ = true;
    bool organised = false;
    // When reading the organisation fails, only the no-vendor menus are applied and setup is not
    // offered.
    if (!Guarded([&] { organised = HasOrganisation(session_.sysconn); })) {
        ApplyMenuMask(session_, session_.novendmask);
        return;
    }
    // Setup runs when no organisation is stored or the database was just created. dbcreated is
    // then cleared, so setup does not run again for that reason.
    if (!organised || session_.dbcreated) {
        runHandler("mnusysdefault");
        session_.dbcreated = false;
    } else {
        ApplyMenuMask(session_, session_.novendmask);
    }
    SetStatusText(session_, QString());
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (windowState() & Qt::WindowMinimized)
        return;
    // Panel widths follow the window: at 800 pixels wide, panel 1 gets at least 400 and panels 2
    // and 3 get 200 each.
    panels_[0]->setMinimumWidth(width() / 2);
    panels_[1]->setFixedWidth(width() / 4);
    panels_[2]->setFixedWidth(width() / 4);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Closes the program starts itself (unloading_) skip both the open-window check and
    // exitProgram.
    if (!unloading_) {
        if (session_.openwindows >= 1) {
            showMessage(
                QStringLiteral("Please close any active windows before closing the software!"),
                appTitle(), MsgIcon::Exclamation);
            event->ignore();
            bringWindowsForward();
            return;
        }
        // Once exitProgram returns, the close is still accepted below and the placement saved.
        exitProgram();
    }
    savePlacement();
    event->accept();
}

void frmMain::bringWindowsForward() {
    // The user may not see what keeps the program open: show it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QWidget* last = nullptr;
    for (QWidget* w : windows) {
        // Only visible top-level windows whose parent is this window are raised.
        if (w == this || !w->isVisible() || w->parentWidget() != this)
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        last = w;
    }
    // Only the last window raised is activated, so it ends up in front.
    if (last)
        last->activateWindow();
}

void frmMain::exitProgram() {
    if (!session_.vendorCode.isEmpty()) {
        CloseVendorDb(session_);
        session_.vendorCode.clear();
    }
    session_.sysconn.close();
    // The in-use lock taken at start-up is released once both databases are closed.
    session_.lock.release();
    UnloadAllForms(session_);
}

void frmMain::about() {
    auto* splash = new frmsplash(this);
    // The splash window is reused here as an about box rather than shown as a start-up splash.
    splash->setShowAsSplash(false);
    splash->setDataFolder(session_.programDir);
    splash->show();
    // repaint draws the window at once, before setProgress runs.
    splash->repaint();
    splash->setProgress(QString());
}

void frmMain::compactSystem() {
    CompactSystem(session_);
}
void frmMain::compactVendor() {
    CompactVendor(session_);
}
