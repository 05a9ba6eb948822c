#pragma once

#include <QString>

class QWidget;

// What the kit and the windows may ask of the program's main window. The main window lives above
// the kit and attaches itself to the Session; a program without one (a viewer, a test of a single
// window) simply has none attached, and these requests then change nothing.
class MainFrame {
public:
    virtual ~MainFrame() = default;

    // The window the working windows belong to: they stay above it and open over it.
    virtual QWidget* frameWidget() = 0;
    // Menu entry at mask position 1 to 20; positions without an entry ignore it.
    virtual void setEntryEnabled(int position, bool enabled) = 0;
    // Panel 1 of the status bar.
    virtual void setPanelText(const QString& text) = 0;
    // What was just done, in panel 1 for a few seconds, after which its own text returns.
    virtual void showNote(const QString& text) = 0;
    // How long a note stays.
    static constexpr int NoteMs = 5000;

    // A vendor was selected with an order left live: it is recovered at once when the order window
    // can take it, otherwise as soon as it can. Selecting another vendor drops the request.
    virtual void requestLiveOrder() = 0;
    virtual void dropLiveOrderRequest() = 0;

    // Marks closes from here on as the program's own, which are never refused.
    virtual void beginUnload() = 0;
    virtual bool isUnloading() const = 0;
};
