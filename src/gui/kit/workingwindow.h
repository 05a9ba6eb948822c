#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Session;

// Base of every working window: counts itself into openwindows when it loads and out again when
// it closes, however it is closed (its exit button, its close box, the program's end), and stays
// above the main window, which it is transient for, so it can never be lost behind it. It opens
// sized to its content and centred over the main window, always wholly on the screen; what does
// not fit the screen scrolls. It also carries what the data-entry windows share: the button row,
// its mask, Enter handling in the boxes and the box colours. Enter on a button and Escape follow
// the rule every window keeps (windowkeys.h).
class WorkingWindow : public QWidget {
    Q_OBJECT

public:
    WorkingWindow(Session& session, const QString& name, const QString& caption);
    ~WorkingWindow() override;

    Session& session() const { return session_; }
    QSize sizeHint() const override;

protected:
    // Where the window's controls are laid out: a page inside a scroll area that fills the window.
    QWidget* page() const { return page_; }

    // The window opens at least this large where the screen has room, for windows whose content
    // is better with space to spare.
    void setComfortableSize(QSize size) { comfortable_ = size; }

    // What the window does on its way out (masks, record sets). Runs once.
    virtual void leave() {}
    // False refuses the user's close (the close box); the program's own end is never refused.
    virtual bool mayClose() { return true; }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Grows the window, within the screen, until content that has grown since it opened (a
    // wrapped message, controls shown for a new step) shows whole. Runs by itself whenever the
    // page's layout changes.
    void fitContent();

    // Adds cmdbutton(0), cmdbutton(1), ... to the row, in index order.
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
    // Brings the window wholly onto the screen once its frame is known.
    void settle();
    // The most the window's client area can take: the available area less the frame.
    QSize room() const;
    // The size the window would like: all of its content, but no more than the screen allows.
    QSize fittedSize(QSize content) const;

    Session& session_;
    bool left_ = false;
    bool placed_ = false;
    // Where the window was first put, to tell whether anyone has moved it since.
    QPoint placedAt_;
    bool fitPending_ = false;
    QSize comfortable_;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<QLineEdit*> enterBoxes_;
};
