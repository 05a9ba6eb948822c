#include "workingwindow.h"

#include "formhelpers.h"
#include "session.h"
#include "windowkeys.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

WorkingWindow::WorkingWindow(Session& session, const QString& name, const QString& caption)
    : QWidget(MainWindowWidget(session), WorkingWindowFlags()), session_(session) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("workingpage");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // The page scrolls with the focus; the area itself never takes it from the window's controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    page_ = new QWidget(scroll_);
    scroll_->setWidget(page_);
    page_->installEventFilter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    RouteWindowKeys(this);

    ++session_.openwindows;
}

WorkingWindow::~WorkingWindow() {
    if (!left_)
        --session_.openwindows;
}

QSize WorkingWindow::sizeHint() const {
    return fittedSize(page_->sizeHint()
                          .expandedTo(page_->minimumSize())
                          .expandedTo(page_->minimumSizeHint())
                          .expandedTo(comfortable_));
}

QSize WorkingWindow::room() const {
    return RoomOnScreen(this, MainWindowWidget(session_));
}

QSize WorkingWindow::fittedSize(QSize content) const {
    const QSize room = this->room();
    // A fractional scale factor rounds a window's size down by a pixel now and then, which would
    // cost content that just fits a pair of scroll bars.
    QSize wanted = content + QSize(2, 2);
    // Where one way does not fit, the other needs room for its scroll bar.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    if (wanted.width() > room.width())
        wanted.rheight() += scroll_->horizontalScrollBar()->sizeHint().height();
    return wanted.boundedTo(room);
}

void WorkingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // Every button answers Enter when it has the focus, as the windows' Enter chains expect when
    // they end on "&Save" or "&Add". Outside a dialog this makes no button a default one.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(true);
    resize(sizeHint());
    CentreForm(MainWindowWidget(session_), this);
    placedAt_ = pos();
    // The window manager tells the frame's true size only once the window is up.
    QTimer::singleShot(250, this, &WorkingWindow::settle);
}

void WorkingWindow::settle() {
    const QSize room = this->room();
    if (!room.isEmpty() && size() != size().boundedTo(room))
        resize(size().boundedTo(room));
    // A main window shown a moment earlier may not have had its final place and size when this
    // one was centred over it (the first start's maximised one); unmoved since, it is centred
    // again now that both frames are known.
    if (pos() == placedAt_)
        CentreForm(MainWindowWidget(session_), this);
    else
        KeepOnScreen(this, MainWindowWidget(session_));
}

void WorkingWindow::fitContent() {
    if (!placed_)
        return;
    QSize content = page_->sizeHint().expandedTo(page_->minimumSize());
    if (page_->hasHeightForWidth())
        content.setHeight(page_->heightForWidth(scroll_->viewport()->width()));
    const QSize wanted = fittedSize(content).expandedTo(size());
    if (wanted == size())
        return;
    resize(wanted);
    KeepOnScreen(this, MainWindowWidget(session_));
}

void WorkingWindow::closeEvent(QCloseEvent* event) {
    if (!left_ && !IsUnloading(session_) && !mayClose()) {
        event->ignore();
        return;
    }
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
        b->setObjectName(QStringLiteral("cmdbutton(%1)").arg(buttons_.size()));
        // On a narrow screen a long row gives up the buttons' spare width before it scrolls.
        const int padding = 2 * b->fontMetrics().horizontalAdvance(QLatin1Char('M'));
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(caption).remove('&')) +
                           padding);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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
    // Content that grows (a message, controls shown for a new step) grows the window with it,
    // once the page has laid itself out again.
    if (watched == page_ && event->type() == QEvent::LayoutRequest && placed_ && !fitPending_) {
        fitPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fitPending_ = false;
                fitContent();
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
