/*
 * Reads the 18 mask-driven entries of the program's own main window, one character each.
 */
#include "maindrive.h"

#include <QAction>

namespace maindrive {

QString menuMask(Session& session) {
    QString mask;
    for (int pos = 1; pos <= 18; ++pos)
        mask += mainWindow(session).entry(pos)->isEnabled() ? '1' : '0';
    return mask;
}

} // namespace maindrive
