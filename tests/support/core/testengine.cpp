#include "testengine.h"

#include "server.h"
#include "testcluster.h"

namespace testengine {

bool onServer() {
    return qEnvironmentVariable("QUORVEX_TEST_ENGINE") == QLatin1String("server");
}

QString name() {
    return onServer() ? QStringLiteral("server") : QStringLiteral("files");
}

QString freshServer() {
    TestCluster& cluster = TestCluster::shared();
    const QString database = cluster.freshDatabase();
    Database superuser;
    server::open(superuser, cluster.connection(database), QString(), false);
    server::initialise(superuser);
    return cluster.connection(database, QString::fromLatin1(server::UserRole));
}

QString readerOf(const QString& connection) {
    QString reader = connection;
    return reader.replace(QStringLiteral("user=%1").arg(QLatin1String(server::UserRole)),
                          QStringLiteral("user=%1").arg(QLatin1String(server::ReaderRole)));
}

} // namespace testengine
