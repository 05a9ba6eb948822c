#pragma once

#include "orderform.h"
#include "orderrows.h"
#include "reportengine.h"
#include "reportfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

// For tests that link the report engine: a program directory with vendor ABC selected, and the
// means to write templates into it and read a PDF back as its text. `Program` is the core tests'
// ProgramFolder or the window tests' TempProgram.
template <class Program> struct BasicReportProgram {
    Program prog;

    BasicReportProgram() {
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor(QStringLiteral("ABC"), QStringLiteral("Acme Supplies"));
    }

    Database& vendor() { return prog.vendconn(); }

    QString writeTemplate(const QString& name, const QByteArray& text) {
        const QString path = prog.path(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }

    // A shipped template, copied beside the program as the build does.
    QString shipped(const QString& name) { return reportfiles::ship(prog.dir(), name); }

    ReportRequest request(const QString& templatePath, QMap<QString, QString> parameters = {}) {
        ReportRequest r;
        r.templatePath = templatePath;
        // The vendor's database wherever the program keeps it, on files or on the server.
        r.place = DataPlace{prog.dir(), prog.server()};
        r.vendorCode = QStringLiteral("ABC");
        r.parameters = std::move(parameters);
        r.today = prog.today();
        return r;
    }

    // An order form's request, handed what the program hands every order form.
    ReportRequest orderForm(const QString& templatePath, const QString& ordnum) {
        return OrderFormRequest(prog.sysconn(), templatePath, DataPlace{prog.dir(), prog.server()},
                                QStringLiteral("ABC"), ordnum, QStringLiteral("Acme Supplies"),
                                prog.today());
    }

    QByteArray vendorBytes() {
        QFile f(vendor().path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

using reportfiles::pdfText;

// An example of the guide to templates: its HTML block that begins with `opening`, or its last.
inline QString guideExample(const QString& opening = QString()) {
    QFile guide(QStringLiteral(QUORVEX_TEMPLATES_DIR "/../docs/templates.md"));
    if (!guide.open(QIODevice::ReadOnly))
        qFatal("cannot read the guide to templates");
    const QString text = QString::fromUtf8(guide.readAll());
    const QString fence = QStringLiteral("```html\n");
    const qsizetype found =
        opening.isEmpty() ? text.lastIndexOf(fence) : text.indexOf(fence + opening);
    if (found < 0)
        return {};
    const qsizetype start = found + fence.size();
    return text.mid(start, text.indexOf(QStringLiteral("```"), start) - start);
}
