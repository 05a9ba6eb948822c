// The main() of tests of the stores and the data layer, which need no more than QtCore.
#include "testrunner.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return testrunner::run<QCoreApplication>(argc, argv);
}
