#include "frmgetfile.h"

#include "messages.h"
#include "session.h"

#include <QFileInfo>

namespace frmgetfile {

QString show(Session& session, FileType type) {
    ++session.openwindows;
    QStringList filters;
    switch (type) {
    case FileType::ItemList:
        filters << QStringLiteral("Comma Seperated Variable (*.csv)")
                << QStringLiteral("Text File(*.txt)");
        break;
    case FileType::ReportFile:
        filters << QStringLiteral("Report File (*.rpt)");
        break;
    }
    const QString chosen =
        chooseOpenFile(QStringLiteral("Open File"), session.desktoppath, filters);
    --session.openwindows;
    if (chosen.isEmpty())
        return {};
    if (!QFileInfo(chosen).isFile()) {
        // The dialog insists the file exists; one that vanished in between is reported the way
        // the dialog reports its own errors.
        showMessage(QStringLiteral("Error 53 selecting file.\r\nFile not found: %1").arg(chosen));
        return {};
    }
    return QFileInfo(chosen).absoluteFilePath();
}

} // namespace frmgetfile
