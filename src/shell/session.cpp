#include "session.h"

#include "frmMain.h"

Session::Session(const QString& dir) : programDir(dir) {}

Session::~Session() {
    // The main window must not outlive the state it points into.
    delete main_;
}

void Session::setMasks() {
    novendmask = QStringLiteral("11100000000110011011");
    vendmask = QStringLiteral("11111111111001100100");
    maintmask = QStringLiteral("01000000000000000010");
    vendwinmask = QStringLiteral("01000000000001100000");
}

frmMain& Session::mainWindow() {
    if (!main_)
        new frmMain(*this);
    return *main_;
}
