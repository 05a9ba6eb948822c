// Times reading price lists that hold one huge line, the way the item import reads them: the
// pass that counts the lines, then the lines up to the first incorrect one. Neither may hold
// the huge line in memory.
//
//   bench_longline [--megabytes 50] [--work DIR]
//
// Ends with one "longline-seconds <file> <seconds>" line per file and one
// "longline-peak-memory-mb <MB>" line for the whole run.

#include "importfile.h"
#include "importline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

const QByteArray GoodLine = "AB12,Widget,10,1,2.50,31/12/2099\r\n";

// Writes the file a megabyte at a time, so the benchmark itself never holds the huge line.
void writeFile(const QString& path, const QByteArray& head, const QByteArray& unit, int megabytes,
               const QByteArray& tail) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    out.write(head);
    const QByteArray block = unit.repeated((1 << 20) / unit.size());
    for (int i = 0; i < megabytes; ++i)
        out.write(block);
    out.write(tail);
}

void timeFile(const char* name, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    const ImportFileSurvey survey = SurveyImportFile(path);
    ImportFile file;
    if (!survey.readable || !file.open(path))
        qFatal("cannot read %s", qPrintable(path));
    file.setUtf8(survey.utf8);
    ImportLineRules rules(QDate(2026, 6, 15));
    QString text;
    int read = 0;
    while (file.next(text)) {
        ++read;
        if (!rules.check(text))
            break;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%s: %d lines counted, stopped at line %d, shown as %lld characters\n", name,
                survey.lines, read, static_cast<long long>(ShownImportLine(text).size()));
    std::printf("longline-seconds %s %.3f\n", name, seconds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    int megabytes = 50;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--megabytes"))
            megabytes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--work"))
            work = args[i + 1];
    }
    QTemporaryDir temp;
    const QString dir = work.isEmpty() ? temp.path() : work;

    const QString noEnd = dir + QStringLiteral("/noend.csv");
    writeFile(noEnd, QByteArray(), "x", megabytes, QByteArray());
    timeFile("utf8-without-line-end", noEnd);

    const QString between = dir + QStringLiteral("/between.csv");
    writeFile(between, GoodLine, "x", megabytes, "\r\n" + GoodLine.repeated(100000));
    timeFile("utf8-between-100000-lines", between);

    const QString utf16 = dir + QStringLiteral("/utf16.txt");
    writeFile(utf16, "\xFF\xFE", QByteArray("x\0", 2), megabytes, QByteArray());
    timeFile("utf16-without-line-end", utf16);

#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("longline-peak-memory-mb %.1f\n", usage.ru_maxrss / 1024.0);
#endif
    return 0;
}
