#include "calvixstart.h"
#include "guardedapplication.h"
#include "miscmod.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quorvex.Calvix"));
    Session session(files::dataFolder(QCoreApplication::applicationDirPath()));
    if (!RunCalvix(session))
        return 1;
    return app.exec();
}
