// The main() of tests of the report engine, which measures and paints text: QtGui, no widgets.
#include "testrunner.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return testrunner::run<QGuiApplication>(argc, argv);
}
