/*
 * Starts the browser over the program's folder, and exits with 1 unless it showed a window.
 */
#include "calvixstart.h"
#include "miscmod.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Session session(QCoreApplication::applicationDirPath());
    if (!RunCalvix(session))
        return 1;
    return app.exec();
}
