// The main() of window tests.
#include "testrunner.h"

#include <QApplication>

int main(int argc, char** argv) {
    return testrunner::run<QApplication>(argc, argv);
}
