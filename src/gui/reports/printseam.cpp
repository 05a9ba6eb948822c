/*
 * Lets a test install a PrintSeam that choosePrinter uses in place of the system print dialog;
 * with none installed, the real dialog runs.
 */
#include "printseam.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintSeam*& installed() {
    static PrintSeam* seam = nullptr;
    return seam;
}
} // namespace

void installPrintSeam(PrintSeam* seam) {
    installed() = seam;
}

bool choosePrinter(QPrinter& printer, QWidget* parent) {
    // An installed seam answers alone, and no dialog opens.
    if (PrintSeam* seam = installed())
        return seam->choosePrinter(printer, parent);
    QPrintDialog dialog(&printer, parent);
    // Offers printing to a file as well as to a printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}
