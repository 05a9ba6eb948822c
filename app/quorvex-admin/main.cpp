#include "admin.h"
#include "datafolder.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

namespace {
// The first interrupt stops the command as a failure would, undoing what it changed; a second
// ends the program at once.
extern "C" void stop(int signal) {
    admin::requestStop();
    std::signal(signal, SIG_DFL);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvex-admin"));
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const admin::Output out{
        [](const QString& line) {
            std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
        },
        [](const QString& line) {
            std::fputs(qPrintable(QStringLiteral("quorvex-admin: ") + line + QLatin1Char('\n')),
                       stderr);
        }};
    return admin::run(args, files::dataFolder(QCoreApplication::applicationDirPath()), out);
}
