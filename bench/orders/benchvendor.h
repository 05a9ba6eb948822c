#pragma once

#include "Databasemod.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <vector>

// What the order benchmarks share: the vendor file they run over and the ways they measure.
namespace benchvendor {

inline const QString Vendor = QStringLiteral("BEN");
inline const QDate Today(2026, 6, 15);

// What the order benchmarks are asked to run over: --items, --orders, --scans, --work.
struct Options {
    int items = 1000000;
    int orders = 10000;
    int scans = 999;
    QString work; // keeps the vendor file between runs; empty for a temporary folder
};
Options parseOptions(const QStringList& args);

// The code of item k of the bench vendor's catalogue.
QString itemCode(int k);

// Writes the bench vendor's record, its next order 1000000 + orders, and a catalogue of that many
// items coded itemCode(0) on, inside the caller's transaction.
void addVendorAndItems(Database& db, int items, int orders);

// Opens the bench vendor's file in dir: the file of an earlier run is used again while it has the
// sizes asked for; otherwise it is built afresh (items, one barcode rule 99/2/1, and orders of
// ten lines each, their statuses going round L, E, P, X, S).
void open(Database& db, const QString& dir, int items, int orders);
// Takes the file back to what open() made: drops the orders numbered from 1000000 + orders on.
void restore(Database& db, int orders);

double msSince(const QElapsedTimer& timer);
// Processor time this process has used, in ms: unlike the clock on the wall it leaves out
// waiting for the disk and for other programs on a busy machine.
double cpuMs();

struct Spread {
    double cpuMean = 0;
    double mean = 0;
    double p99 = 0;
    double max = 0;
    int over = 0; // how many took longer than the limit asked for
};
Spread spread(std::vector<double> ms, double limit);

// Peak resident memory in MB, from the kernel's account of this process; -1 where there is none.
double peakMemoryMb();
// Starts the peak afresh, so building the file does not count; false where that is not possible.
bool resetPeakMemory();

} // namespace benchvendor
