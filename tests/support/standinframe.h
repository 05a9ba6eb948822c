#pragma once

#include "mainframe.h"

#include <QWidget>
#include <functional>

class Session;

// Stands in for Quorvex's main window in the tests of its working windows, so that none of them
// carries the program's top: a plain window the working windows open over, keeping what they
// ask of the main window (the menu entries' states, the status text, live-order requests) for
// the tests to read. It attaches itself to the session as the main window does, and the session
// deletes it when it ends.
class StandInFrame : public QWidget, public MainFrame {
public:
    explicit StandInFrame(Session& session);
    ~StandInFrame() override;

    QWidget* frameWidget() override { return this; }

    // Entries at mask positions 1 to 20, all enabled until a mask says otherwise.
    void setEntryEnabled(int position, bool enabled) override;
    bool entryEnabled(int position) const;

    void setPanelText(const QString& text) override { panelText_ = text; }
    const QString& panelText() const { return panelText_; }

    void showNote(const QString& text) override { note_ = text; }
    const QString& note() const { return note_; }

    // A recovery asked for and not yet dropped; `onLiveOrderRequest` sees the moment it is asked.
    void requestLiveOrder() override;
    void dropLiveOrderRequest() override { liveOrderPending_ = false; }
    bool liveOrderPending() const { return liveOrderPending_; }
    std::function<void()> onLiveOrderRequest;

    void beginUnload() override { unloading_ = true; }
    bool isUnloading() const override { return unloading_; }

private:
    Session& session_;
    bool entries_[21];
    QString panelText_ = QStringLiteral("No Vendor Selected");
    QString note_;
    bool liveOrderPending_ = false;
    bool unloading_ = false;
};
