#include "workingwindow.h"

#include "frmMain.h"
#include "session.h"

#include <QCloseEvent>

WorkingWindow::WorkingWindow(Session& session, const QString& name, const QString& caption)
    : QWidget(session.mainWindow().workspace(), Qt::Window), session_(session) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    ++session_.openwindows;
}

WorkingWindow::~WorkingWindow() {
    if (!left_)
        --session_.openwindows;
}

void WorkingWindow::closeEvent(QCloseEvent* event) {
    if (!left_) {
        leave();
        left_ = true;
        --session_.openwindows;
    }
    event->accept();
}

void WorkingWindow::setBoxColour(QWidget* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}
