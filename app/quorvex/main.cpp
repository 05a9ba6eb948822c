#include "guardedapplication.h"
#include "miscmod.h"
#include "startup.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quorvex.Quorvex"));
    const QString programDir = QCoreApplication::applicationDirPath();
    Session session(files::dataFolder(programDir));
    session.shippedTemplates = files::shippedTemplatesFolder(programDir);
    if (!RunStartup(session))
        return 1;
    return app.exec();
}
