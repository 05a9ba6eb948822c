/*
 * One executable runs every test class registered in it. Each QUORVEX_TEST line adds a name and
 * factory to a static list while static objects are built, before main runs; runAll then makes
 * each class in registration order and runs it with QtTest. Isolation must exist before the
 * application so the redirected home and settings are in place when it starts.
 */
#include "testrunner.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QtTest>
#include <memory>
#include <vector>

namespace testrunner {

namespace {
std::vector<std::pair<const char*, Factory>>& registry() {
    // A function-local static, so it exists before the first Registrar in any file uses it.
    static std::vector<std::pair<const char*, Factory>> entries;
    return entries;
}
} // namespace

Registrar::Registrar(const char* name, Factory factory) {
    registry().emplace_back(name, std::move(factory));
}

Isolation::Isolation() {
    // A platform given by the caller wins; otherwise windows stay offscreen.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir home(home_.path());
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("XDG_DESKTOP_DIR", home.filePath("Desktop").toUtf8());
    home.mkpath("Desktop");
}

int runAll(const Isolation& isolation, int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(isolation.home()).filePath(".config"));
    // A comma-separated list of classes, when only those are to run.
    const QList<QByteArray> only = qgetenv("QUORVEX_TEST_CLASS").split(',');
    int failures = 0;
    for (auto& [name, factory] : registry()) {
        // When the variable is unset, split gives a single empty entry, which means run all; "a,b"
        // gives {"a","b"} and only those names run.
        if (only != QList<QByteArray>{QByteArray()} && !only.contains(QByteArray(name)))
            continue;
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // Collapses the total, which may exceed exit-code range, to 0 or 1.
    return failures == 0 ? 0 : 1;
}

} // namespace testrunner
