#include "testrunner.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

namespace testrunner {
namespace {
std::vector<std::pair<const char*, Factory>>& registry() {
    static std::vector<std::pair<const char*, Factory>> entries;
    return entries;
}
} // namespace

Registrar::Registrar(const char* name, Factory factory) {
    registry().emplace_back(name, std::move(factory));
}
} // namespace testrunner

// Runs every registered class; QUORVEX_TEST_CLASS=name runs just one. Other arguments go to
// QtTest as usual (a test function name, -v2, ...).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    // Settings, desktop and caches of the tests never touch the real user's.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(".config").toUtf8());
    qputenv("XDG_DESKTOP_DIR", QDir(home.path()).filePath("Desktop").toUtf8());
    QDir(home.path()).mkpath("Desktop");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(home.path()).filePath(".config"));

    const QByteArray only = qgetenv("QUORVEX_TEST_CLASS");
    int failures = 0;
    for (auto& [name, factory] : testrunner::registry()) {
        if (!only.isEmpty() && only != name)
            continue;
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
