/*
 * Runs start-up on a session at the program folder, then enters the event loop.
 */
#include "miscmod.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Session session(QCoreApplication::applicationDirPath());
    if (!RunStartup(session))
        return 1;
    return app.exec();
}
