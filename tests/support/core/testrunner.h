#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <functional>

// Test classes register here and one main() runs them all, so each test folder is one executable
// built from whatever files it holds.
namespace testrunner {

using Factory = std::function<QObject*()>;
struct Registrar {
    Registrar(const char* name, Factory factory);
};

// The user's home, settings and desktop moved into a temporary folder for the run, so no test
// touches the real user's; made before the application.
class Isolation {
public:
    Isolation();
    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

// Runs every registered class under the pinned locale; QUORVEX_TEST_CLASS=a,b runs just those.
// Other arguments go to QtTest as usual (a test function name, -v2, ...). 0 when all passed.
int runAll(const Isolation& isolation, int argc, char** argv);

// The whole of a test program's main() over the application type its tests need.
template <class Application> int run(int argc, char** argv) {
    Isolation isolation;
    Application app(argc, argv);
    if constexpr (requires { app.setQuitOnLastWindowClosed(false); })
        app.setQuitOnLastWindowClosed(false);
    return runAll(isolation, argc, argv);
}

} // namespace testrunner

#define QUORVEX_TEST(Class)                                                                        \
    static testrunner::Registrar registrar_##Class(#Class, [] { return new Class; });
