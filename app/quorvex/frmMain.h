#pragma once

#include "mainframe.h"

#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QLabel;
class QTimer;
class Session;

// The program's one main window: the menus that reach every function, the three status panels,
// and the remembered position and size.
class frmMain : public QMainWindow, public MainFrame {
    Q_OBJECT

public:
    // Attaches itself to the session, which deletes it should it still be there at the end.
    explicit frmMain(Session& session);
    ~frmMain() override;

    // Menu entry by mask position 1 to 18; nullptr for the reserved positions 19 and 20.
    QAction* entry(int position) const;
    QAction* entry(const QString& name) const;
    void setEntryEnabled(int position, bool enabled) override;

    // What a menu entry does, for the entries whose windows live in other parts of the program.
    void setHandler(const QString& entryName, std::function<void()> handler);
    // Runs the handler of a menu entry if one is set.
    bool runHandler(const QString& entryName);

    // Recovers an order left live; the order window sets it.
    void setLiveOrderHandler(std::function<void()> handler);
    // A vendor was selected with an order still live: the live-order handler recovers it, at
    // once when one is set, otherwise as soon as one is set.
    void requestLiveOrder() override;
    bool liveOrderPending() const { return liveOrderPending_; }
    // The request belongs to the vendor it was made for; selecting another drops it.
    void dropLiveOrderRequest() override { liveOrderPending_ = false; }

    void setPanelText(const QString& text) override;
    // What panel 1 shows now: its text, or a note while one lasts.
    QString panelText() const;
    void showNote(const QString& text) override;

    // The line in the empty workspace that tells a user without a vendor what to do next; empty
    // while none is shown.
    QString hint() const;

    // Reads the saved position and size, or maximises on the first start.
    void loadPlacement();
    // The activation routine: the organisation details when none are stored, otherwise the
    // no-vendor menus. Runs the first time the window becomes active.
    void activateMain();

    // Ends the program: closes the databases and every window.
    void exitProgram();
    // Raises the open working windows, after a close they prevented.
    void bringWindowsForward();
    // Marks closes from here on as the program's own, which are never refused.
    void beginUnload() override { unloading_ = true; }
    bool isUnloading() const override { return unloading_; }

    QWidget* frameWidget() override { return this; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void savePlacement();
    void updateClock();
    void updateHint();
    // Brings the whole window, frame and all, onto the screen once the frame is known.
    void keepFrameOnScreen();
    void about();
    void compactSystem();
    void compactVendor();

    Session& session_;
    QMap<QString, QAction*> entries_;
    QAction* byPosition_[21] = {};
    QMap<QString, std::function<void()>> handlers_;
    std::function<void()> liveOrderHandler_;
    QLabel* panels_[3] = {};
    QString panelText_;
    QTimer* noteTimer_ = nullptr;
    QLabel* hint_ = nullptr;
    QTimer* clock_ = nullptr;
    bool activated_ = false;
    bool unloading_ = false;
    bool placementSaved_ = false;
    bool liveOrderPending_ = false;
};

// The session's main window, made when it has none yet.
frmMain& mainWindow(Session& session);
// The session's main window if one has been made.
frmMain* existingMainWindow(const Session& session);
