#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class Session;

// Base of every working window: counts itself into openwindows when it loads and out again when
// it closes, however it is closed (its exit button, its close box, the program's end), and floats
// above the main window. It also carries what the data-entry windows share: the button row, its
// mask, Enter handling in the boxes and the box colours.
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

    // Adds cmdbutton(0), cmdbutton(1), ... to the row, in index order; Enter never presses them
    // by default, since Enter in a box means "check this box".
    QList<QPushButton*> addButtons(QBoxLayout* row, const QStringList& captions);
    // The button mask of the row made by addButtons: one "0"/"1" per button.
    void SetButtons(const QString& mask);
    const QList<QPushButton*>& buttons() const { return buttons_; }

    // Enter (either key) in one of these boxes calls enterPressed with the box's index.
    void routeEnter(const QList<QLineEdit*>& boxes);
    virtual void enterPressed(int index) { Q_UNUSED(index); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Box colours shared by the data-entry windows.
    static QColor lockedColour() { return QColor(0, 255, 0); }
    static QColor requiredColour() { return QColor(255, 255, 0); }
    static QColor optionalColour() { return QColor(255, 255, 255); }
    static void setBoxColour(QWidget* box, const QColor& colour);
    // Locked boxes read-only and green; unlocked ones yellow when tagged "1", white otherwise.
    static void lockBoxes(const QList<QLineEdit*>& boxes, bool lock);

private:
    Session& session_;
    bool left_ = false;
    QList<QPushButton*> buttons_;
    QList<QLineEdit*> enterBoxes_;
};
