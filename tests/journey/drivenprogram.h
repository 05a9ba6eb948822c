#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class TempProgram;

// The real program, copied into a test's program directory and run there with the driver plugin
// working its windows (journeys in driver/quorvexdriver.cpp).
namespace drivenprogram {

// Copies the built program beside the test's databases.
bool install(TempProgram& prog);
// Starts the program on the journey; its notes go to <journey>.log in the program directory.
bool start(QProcess& process, TempProgram& prog, const QString& journey);
// The notes written so far.
QStringList notes(TempProgram& prog, const QString& journey);
// Runs the journey until a note starts with `until` (or the program ends, or 90 s pass), then
// kills the program outright, as a power cut or a crash ends it, and gives the notes.
QStringList run(TempProgram& prog, const QString& journey, const QString& until);

} // namespace drivenprogram
