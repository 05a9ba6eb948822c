/*
 * Sets up the shared Session, deleting any main window still attached when it ends, and fills its
 * four masks.
 */
#include "session.h"

#include "mainframe.h"

Session::Session(const QString& dir) : programDir(dir), place{dir, {}} {}

Session::~Session() {
    delete main_;
}

void Session::setMasks() {
    novendmask = QStringLiteral("11100000000110011011");
    vendmask = QStringLiteral("11111111111001100100");
    maintmask = QStringLiteral("01000000000000000010");
    vendwinmask = QStringLiteral("01000000000001100000");
}

void Session::detachMainFrame(const MainFrame* frame) {
    // Only the window attached now detaches itself.
    if (main_ == frame)
        main_ = nullptr;
}
