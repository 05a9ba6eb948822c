#pragma once

#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QLabel;
class QTimer;
class Session;

// The program's one main window: the menus that reach every function, the three status panels,
// and the remembered position and size.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(Session& session);
    ~frmMain() override;

    // Menu entry by mask position 1 to 18; nullptr for the reserved positions 19 and 20.
    QAction* entry(int position) const;
    QAction* entry(const QString& name) const;
    void setEntryEnabled(int position, bool enabled);

    // What a menu entry does, for the entries whose windows live in other parts of the program.
    void setHandler(const QString& entryName, std::function<void()> handler);
    // Runs a named handler if one is set; the order window registers "LIVEORDER" to recover
    // an order left live when a vendor is selected.
    bool runHandler(const QString& name);

    // A vendor was selected with an order still live: the "LIVEORDER" handler recovers it, at
    // once when one is set, otherwise as soon as one is set.
    void requestLiveOrder();
    bool liveOrderPending() const { return liveOrderPending_; }
    // The request belongs to the vendor it was made for; selecting another drops it.
    void dropLiveOrderRequest() { liveOrderPending_ = false; }

    void setPanelText(const QString& text);
    QString panelText() const;

    // Reads the saved position and size, or maximises on the first start.
    void loadPlacement();
    // The activation routine: the organisation details when none are stored, otherwise the
    // no-vendor menus. Runs the first time the window becomes active.
    void activateMain();

    // Ends the program: closes the databases and every window.
    void exitProgram();
    // Marks closes from here on as the program's own, which are never refused.
    void beginUnload() { unloading_ = true; }
    bool isUnloading() const { return unloading_; }

    // A parent for working windows so they stay above the main window.
    QWidget* workspace() { return this; }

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
    void about();
    void compactSystem();
    void compactVendor();

    Session& session_;
    QMap<QString, QAction*> entries_;
    QAction* byPosition_[21] = {};
    QMap<QString, std::function<void()>> handlers_;
    QLabel* panels_[3] = {};
    QTimer* clock_ = nullptr;
    bool activated_ = false;
    bool unloading_ = false;
    bool placementSaved_ = false;
    bool liveOrderPending_ = false;
};
