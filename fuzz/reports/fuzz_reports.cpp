// libFuzzer target over report templates: each input is a template file, read and checked, its
// queries run on a small vendor file, its Mustache filled and its HTML laid out as pages, under
// limits small enough that every input ends in a fraction of a second. The input's bytes are
// also read straight as HTML and laid out, so the reader meets markup no template check lets
// through. A template may be refused with a message; a crash, a hang, a report past its size
// limit or text laid out off the paper is a finding.

#include "Databasemod.h"
#include "fillbudget.h"
#include "htmlreader.h"
#include "pagelayout.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfill.h"
#include "sysset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The limits a template meets in the program, made smaller so that the fuzzer reaches them
// often and quickly: the same depth, a smaller size and a short time, after which the run is
// stopped as the user's Stop would stop it.
constexpr int Depth = ReportLimits().depth;
constexpr qint64 SizeLimit = 256 * 1024;
constexpr qint64 StopAfterMs = 250;

struct Fixture {
    QTemporaryDir dir;
    QString vendorPath;
    QString templatePath;
    QMap<QString, QString> parameters;
};

Fixture* fixture = nullptr;

// A vendor file with a few items and orders, values that need escaping among them, so that the
// shipped templates and seeds have rows to repeat.
void fillVendor(const QString& dir) {
    files::CreateVendorDb(dir, QStringLiteral("ABC"));
    Database db;
    files::openVendorDb(db, dir, files::vendorFileName(QStringLiteral("ABC")));
    db.exec("INSERT INTO vendor (vendorid, customerid, add1, county, postcode, repname, nextord, "
            "ordform) VALUES (?,?,?,?,?,?,?,?)",
            QString("ABC"), QString("CUST1"), QString("1 Trade <Park>"), QString("Essex"),
            QString("CM1 2BB"), QString("Sam & Rep"), 1000002, QString("ordform.rpt"));
    const char* codes[] = {"B&N1", "SCREW-8", "<b>X</b>", "WASHER"};
    for (int i = 0; i < 4; ++i)
        db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
                "VALUES (?,?,?,?,?,?)",
                QString(codes[i]), QStringLiteral("Item \"%1\" 'quoted' & more").arg(i), 1 + i, 1,
                Money::fromUnits(12345 * (i + 1)), QDate(2099, 12, 31));
    for (int o = 0; o < 2; ++o) {
        const QString id = QStringLiteral("ABC100000%1").arg(o);
        db.exec("INSERT INTO orderhead (orderid, orderdate, status, totalval, reprintcount) "
                "VALUES (?,?,?,?,0)",
                id, QDate(2026, 6, 1 + o), QString(o ? "P" : "E"), Money::fromUnits(987650));
        for (int l = 1; l <= 3; ++l)
            db.exec("INSERT INTO orderline (orderid, line, code, linedate, status, qty, price, "
                    "lineval, recvqty) VALUES (?,?,?,?,?,?,?,?,0)",
                    id, l, QString(codes[l]), QDate(2026, 6, 1), QString("P"), l * 10,
                    Money::fromUnits(500 * l), Money::fromUnits(5000 * l * l));
    }
}

// QUORVEX_FUZZ_SHOW set: each input's outcome on stderr, to see how far a seed reaches.
const bool show = qEnvironmentVariableIsSet("QUORVEX_FUZZ_SHOW");

void requireOnThePaper(const LaidOutPages& laid) {
    require(!laid.pages.isEmpty(), "no page");
    const QRectF paper(QPointF(0, 0), laid.paper);
    for (const PageItems& page : laid.pages)
        for (const PageText& t : page.texts) {
            const bool on = paper.contains(t.origin) && size_t(t.font) < laid.fonts.size();
            if (!on && show)
                std::fprintf(stderr, "\"%s\" at %g,%g\n", qPrintable(t.text), t.origin.x(),
                             t.origin.y());
            require(on, "text laid out off the paper");
        }
}

// The pages, or 0 when the budget stopped the layout part way, as it stops a report.
int layOut(const QString& html, FillBudget* budget = nullptr) {
    const ReportContent content = readReportHtml(html);
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    std::function<void(int)> pageDone;
    if (budget)
        pageDone = [budget](int pages) { budget->laidOut(pages); };
    try {
        const LaidOutPages laid =
            layOutPages(content, defaultPaper(locale, content.landscape), locale, pageDone);
        requireOnThePaper(laid);
        return int(laid.pages.size());
    } catch (const FillBudget::FillStop&) {
        return 0;
    }
}

} // namespace

// The font library keeps what it has read of the fonts until the process ends, and is not
// ours to mend; anything else left unfreed is still a finding.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Fonts are measured through the application's font database.
    static QGuiApplication app(*argc, *argv);
    fixture = new Fixture;
    require(fixture->dir.isValid(), "temporary folder");
    fillVendor(fixture->dir.path());
    fixture->vendorPath =
        files::vendorDbPath(fixture->dir.path(), files::vendorFileName(QStringLiteral("ABC")));
    fixture->templatePath = fixture->dir.filePath(QStringLiteral("fuzz.rpt"));
    // What an order form is handed.
    Sysset details;
    for (int f = 0; f < Sysset::FieldCount; ++f)
        details.values[size_t(f)] = QStringLiteral("Detail <%1> & co").arg(f);
    fixture->parameters = OrganisationValues(details);
    fixture->parameters.insert({{QStringLiteral("ordnum"), QStringLiteral("ABC1000001")},
                                {QStringLiteral("custadd"), OrganisationAddress(details)},
                                {QStringLiteral("contdet"), OrganisationContact(details)},
                                {QStringLiteral("vendname"), QStringLiteral("Acme & Sons")}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(fixture->templatePath);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(bytes) == bytes.size(),
                "write the template");
    }
    ReportRequest request;
    request.templatePath = fixture->templatePath;
    request.databasePath = fixture->vendorPath;
    request.password = QString::fromLatin1(files::VendorPassword);
    request.untouched = size % 2 == 1;
    request.parameters = fixture->parameters;
    request.today = QDate(2026, 6, 15);
    request.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    request.limits.depth = Depth;
    request.limits.size = SizeLimit;
    request.limits.seconds = 1;
    QElapsedTimer clock;
    clock.start();
    request.keepGoing = [&clock](const ReportProgress&) { return clock.elapsed() < StopAfterMs; };

    // One budget for filling and layout, as the program makes a report.
    FillBudget budget(request);
    QString html;
    try {
        html = fillTemplate(request, budget);
    } catch (const ReportError& e) {
        require(e.text().startsWith(QLatin1String("The report")), "a message naming the template");
        if (show)
            std::fprintf(stderr, "refused after %lld ms: %s\n", qint64(clock.elapsed()),
                         qPrintable(e.text()));
    }
    // Whatever the filling wrote was bounded before it was written.
    require(html.toUtf8().size() <= SizeLimit, "a report past its size limit");
    if (!html.isEmpty()) {
        const int pages = layOut(html, &budget);
        if (show)
            std::fprintf(stderr, "filled %lld bytes in %lld ms, %d pages\n",
                         qint64(html.toUtf8().size()), qint64(clock.elapsed()), pages);
    }
    layOut(QString::fromUtf8(bytes));
    return 0;
}
