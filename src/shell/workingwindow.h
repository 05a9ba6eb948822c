#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class Session;

// Base of every working window: counts itself into openwindows when it loads and out again when
// it closes, however it is closed (its exit button, its close box, the program's end), and floats
// above the main window.
class WorkingWindow : public QWidget {
    Q_OBJECT

public:
    WorkingWindow(Session& session, const QString& name, const QString& caption);
    ~WorkingWindow() override;

    Session& session() const { return session_; }

protected:
    // What the window does on its way out (masks, record sets). Runs once.
    virtual void leave() {}
    void closeEvent(QCloseEvent* event) override;

    // Box colours shared by the data-entry windows.
    static QColor lockedColour() { return QColor(0, 255, 0); }
    static QColor requiredColour() { return QColor(255, 255, 0); }
    static QColor optionalColour() { return QColor(255, 255, 255); }
    static void setBoxColour(QWidget* box, const QColor& colour);

private:
    Session& session_;
    bool left_ = false;
};
