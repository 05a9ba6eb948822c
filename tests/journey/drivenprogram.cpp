/*
 * Installs the built program into a test's temporary folder and runs it as a child process under
 * the offscreen platform, with the driver plugin loaded. The journey name and log path are passed
 * to the plugin through the environment. `run` polls that log until a note starting with the
 * wanted prefix appears, the process ends or 90 seconds pass. It always kills the process
 * afterwards and returns the notes.
 */
#include "drivenprogram.h"

#include "fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <algorithm>

namespace drivenprogram {

namespace {
QString logPath(TempProgram& prog, const QString& journey) {
    return prog.path(journey + ".log");
}
} // namespace

bool install(TempProgram& prog) {
    return QFile::copy(QStringLiteral(QUORVEX_BINARY), prog.path("quorvex"));
}

bool start(QProcess& process, TempProgram& prog, const QString& journey) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the program's settings are read
    // and written there.
    env.insert("HOME", prog.dir());
    env.insert("XDG_CONFIG_HOME", prog.path(".config"));
    env.insert("QT_PLUGIN_PATH", QStringLiteral(QUORVEX_DRIVER_PLUGINS));
    // Loads the generic plugin whose key the driver's create accepts. The two QUORVEX_DRIVE
    // variables below are what it reads.
    env.insert("QT_QPA_GENERIC_PLUGINS", "quorvexdriver");
    env.insert("QUORVEX_DRIVE", journey);
    env.insert("QUORVEX_DRIVE_LOG", logPath(prog, journey));
    process.setProcessEnvironment(env);
    process.start(prog.path("quorvex"), {});
    return process.waitForStarted();
}

QStringList notes(TempProgram& prog, const QString& journey) {
    QFile f(logPath(prog, journey));
    // A log that does not exist yet gives an empty list. Blank lines are dropped.
    return f.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
               : QStringList();
}

QStringList run(TempProgram& prog, const QString& journey, const QString& until) {
    QProcess p;
    if (!start(p, prog, journey))
        return {"did not start"};
    QElapsedTimer waited;
    waited.start();
    auto arrived = [&] {
        const QStringList seen = notes(prog, journey);
        return std::any_of(seen.begin(), seen.end(),
                           [&](const QString& l) { return l.startsWith(until); });
    };
    // qWait keeps this process's events running between polls. The log is reread from the start on
    // every pass.
    while (waited.elapsed() < 90000 && p.state() == QProcess::Running && !arrived())
        QTest::qWait(100);
    // Killing happens even after the note arrived, so the program never shuts down normally.
    p.kill();
    p.waitForFinished(10000);
    return notes(prog, journey);
}

} // namespace drivenprogram
