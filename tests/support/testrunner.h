#pragma once

#include <QObject>
#include <functional>

// Test classes register here and one main() runs them all, so each test folder is one executable
// built from whatever files it holds.
namespace testrunner {
using Factory = std::function<QObject*()>;
struct Registrar {
    Registrar(const char* name, Factory factory);
};
} // namespace testrunner

#define QUORVEX_TEST(Class)                                                                        \
    static testrunner::Registrar registrar_##Class(#Class, [] { return new Class; });
