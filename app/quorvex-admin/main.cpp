#include "admin.h"
#include "datafolder.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvex-admin"));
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
