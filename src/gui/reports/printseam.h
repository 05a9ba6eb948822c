#pragma once

class QPrinter;
class QWidget;

// The system's print dialog, or what stands in for it while a test has one installed.
class PrintSeam {
public:
    virtual ~PrintSeam() = default;
    // Sets up the printer as the user chooses; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

// nullptr puts the real dialog back.
void installPrintSeam(PrintSeam* seam);
bool choosePrinter(QPrinter& printer, QWidget* parent);
