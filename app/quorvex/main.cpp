#include "guardedapplication.h"
#include "miscmod.h"
#include "startup.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    Session session(QCoreApplication::applicationDirPath());
    if (!RunStartup(session))
        return 1;
    return app.exec();
}
