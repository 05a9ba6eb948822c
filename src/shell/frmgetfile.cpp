#include "frmgetfile.h"

#include "messages.h"
#include "session.h"

#include <QFileInfo>

namespace frmgetfile {

void show(Session& session) {
    ++session.openwindows;
    QStringList filters;
    if (session.filetype == 2)
        filters << QStringLiteral("Comma Seperated Variable (*.csv)")
                << QStringLiteral("Text File(*.txt)");
    else if (session.filetype == 3)
        filters << QStringLiteral("Report File (*.rpt)");
    const QString chosen =
        chooseOpenFile(QStringLiteral("Open File"), session.desktoppath, filters);
    --session.openwindows;
    if (chosen.isEmpty())
        return;
    if (!QFileInfo(chosen).isFile()) {
        // The dialog insists the file exists; one that vanished in between is reported the way
        // the dialog reports its own errors.
        showMessage(QStringLiteral("Error 53 selecting file.\r\nFile not found: %1").arg(chosen));
        return;
    }
    session.pickedfile = QFileInfo(chosen).absoluteFilePath();
}

} // namespace frmgetfile
