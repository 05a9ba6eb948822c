/*
 * Base behaviour of the working windows. Each window counts itself into session.openwindows when
 * constructed and out exactly once: in closeEvent, or in its destructor if it was never closed,
 * with left_ recording which. It also numbers the button row, sends Enter in the chosen line edits
 * to enterPressed through an event filter, and colours boxes by their state.
 */
#include "workingwindow.h"

#include "formhelpers.h"
#include "session.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

WorkingWindow::WorkingWindow(Session& session, const QString& name, const QString& caption)
    : QWidget(MainWindowWidget(session), Qt::Window), session_(session) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    ++session_.openwindows;
}

// Only a window destroyed without a close event, such as one going with its parent, still needs
// its decrement here.
WorkingWindow::~WorkingWindow() {
    if (!left_)
        --session_.openwindows;
}

void WorkingWindow::closeEvent(QCloseEvent* event) {
    // left_ limits leave and the decrement to one run each when close events repeat.
    if (!left_) {
        leave();
        left_ = true;
        --session_.openwindows;
    }
    event->accept();
}

QList<QPushButton*> WorkingWindow::addButtons(QBoxLayout* row, const QStringList& captions) {
    QList<QPushButton*> made;
    for (const QString& caption : captions) {
        auto* b = new QPushButton(caption, this);
        // Numbering from buttons_.size() carries on across calls: two captions and then one give
        // cmdbutton(0) and cmdbutton(1), then cmdbutton(2).
        b->setObjectName(QStringLiteral("cmdbutton(%1)").arg(buttons_.size()));
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons_ << b;
        made << b;
    }
    return made;
}

void WorkingWindow::SetButtons(const QString& mask) {
    QList<QAbstractButton*> list;
    for (QPushButton* b : buttons_)
        list << b;
    ApplyButtonMask(list, mask);
}

void WorkingWindow::routeEnter(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes) {
        box->installEventFilter(this);
        enterBoxes_ << box;
    }
}

bool WorkingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The index is the box's first position in enterBoxes_ over all routeEnter calls.
            // Returning true keeps the key from the box itself; other keys and other widgets fall
            // through.
            const int index = enterBoxes_.indexOf(qobject_cast<QLineEdit*>(watched));
            if (index >= 0) {
                enterPressed(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WorkingWindow::setBoxColour(QWidget* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

void WorkingWindow::lockBoxes(const QList<QLineEdit*>& boxes, bool lock) {
    for (QLineEdit* box : boxes) {
        box->setReadOnly(lock);
        if (lock)
            setBoxColour(box, lockedColour());
        else if (box->property("tag").toString() == "1")
            setBoxColour(box, requiredColour());
        else
            setBoxColour(box, optionalColour());
    }
}
