#include "calvixstart.h"
#include "guardedapplication.h"
#include "miscmod.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    Session session(QCoreApplication::applicationDirPath());
    if (!RunCalvix(session))
        return 1;
    return app.exec();
}
