#include "drive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace drive {

namespace {
StandInFrame& standIn(Session& session) {
    auto* frame = dynamic_cast<StandInFrame*>(session.mainFrame());
    // Aborts the whole program rather than failing one test, since nothing after could read the
    // window.
    if (!frame)
        qFatal("the session has no stand-in main window");
    return *frame;
}
} // namespace

QString menuMask(Session& session) {
    QString mask;
    // Always 18 characters, one per position; e.g. entries 1 and 3 disabled gives
    // "010111111111111111".
    for (int pos = 1; pos <= 18; ++pos)
        mask += standIn(session).entryEnabled(pos) ? '1' : '0';
    return mask;
}

QString panelText(Session& session) {
    return standIn(session).panelText();
}

QString buttonMask(const QWidget* window, int count) {
    QString mask;
    for (int i = 0; i < count; ++i) {
        const auto* button =
            window->findChild<QAbstractButton*>(QStringLiteral("cmdbutton(%1)").arg(i));
        // A button absent from the window counts as '0', the same as a disabled one.
        mask += button && button->isEnabled() ? '1' : '0';
    }
    return mask;
}

QString colourName(const QLineEdit* box) {
    return box->palette().color(QPalette::Base).name();
}

QStringList shown(TempProgram& prog) {
    QStringList out;
    for (const MessageRecorder::Shown& s : prog.messages().shown())
        out << s.title + "|" + s.text;
    return out;
}

void activate(QWidget* window) {
    window->activateWindow();
    // Also tells Qt directly which window is active, rather than relying only on the window
    // system's response.
    QApplication::setActiveWindow(window);
}

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace drive
