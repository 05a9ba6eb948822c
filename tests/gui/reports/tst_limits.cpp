/*
 * Exercises the report engine's guards directly through runReport and fillTemplate, without the
 * order window. Each test writes a template with ReportProgram, builds a request and compares the
 * error text with messages built by inFile and inQuery, which give the native path, the line and,
 * for queries, the query name. The guards covered are nesting deeper than 16, tags that change
 * delimiters or pull in partials, output over 32 MB, queries past a time or size limit, the
 * caller's keepGoing callback, and SQL that uses functions or tables outside the allowed set. The
 * last test ties the allowed function list to the template guide.
 */
#include "readerrules.h"
#include "reportfill.h"
#include "reportfixture.h"
#include "testrunner.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// `depth` sections inside each other, each on a line of its own after the first.
QByteArray nested(int depth) {
    QByteArray text = "<query name=\"one\">SELECT 1 AS n</query>\n";
    for (int i = 0; i < depth; ++i)
        text += "{{#one}}\n";
    // The value follows the last newline; with depth 16 the single row of "one" yields just "1".
    text += "{{n}}";
    for (int i = 0; i < depth; ++i)
        text += "{{/one}}";
    return text;
}

// A query that never ends and returns nothing meanwhile.
const QByteArray EndlessSql =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT count(*) AS n FROM c";
const QByteArray Endless =
    "<p>Counting</p>\n<query name=\"c\">" + EndlessSql + "</query>\n{{#c}}{{n}}{{/c}}";

QString inFile(const QString& path, int line, const QString& detail) {
    // Both builders end the message with a full stop, so details are passed without one.
    return QStringLiteral("The report template %1 has an error on line %2: %3.")
        .arg(QDir::toNativeSeparators(path))
        .arg(line)
        .arg(detail);
}

QString inQuery(const QString& path, const QString& query, int line, const QString& detail) {
    return QStringLiteral("The report template %1 has an error in the query \"%2\" on line %3: %4.")
        .arg(QDir::toNativeSeparators(path), query)
        .arg(line)
        .arg(detail);
}

// A report that succeeds returns "(made)", so a guard that lets a template through fails the
// QCOMPARE with readable text.
QString failure(const ReportRequest& request) {
    try {
        runReport(request);
    } catch (const ReportError& e) {
        return e.text();
    }
    return QStringLiteral("(made)");
}

} // namespace

// A template is a user's file: none may crash or freeze the program, read what is not data or
// slip tags past the check, and each refusal names the file and the place.
class LimitsTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsNestUpToTheLimit_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("line"); // 0: the report is made
        QTest::newRow("16") << 16 << 0;
        QTest::newRow("17") << 17 << 18;
        // 320 KB that once took the library's stack; 100,000 took 24 GB.
        QTest::newRow("20,000") << 20000 << 18;
        QTest::newRow("100,000") << 100000 << 18;
    }
    void sectionsNestUpToTheLimit() {
        QFETCH(int, depth);
        QFETCH(int, line);
        ReportProgram rp;
        const QString path = rp.writeTemplate("deep.rpt", nested(depth));
        if (!line) {
            QCOMPARE(fillTemplate(rp.request(path)).trimmed(), QString("1"));
            return;
        }
        QCOMPARE(failure(rp.request(path)),
                 inFile(path, line, "sections are nested more than 16 deep here"));
    }

    void queriesNestUpToTheLimit() {
        ReportProgram rp;
        QByteArray text = "<query name=\"q0\">SELECT 1 AS n0</query>\n";
        for (int i = 1; i <= 16; ++i)
            text += QStringLiteral("<query name=\"q%1\" parent=\"q%2\">SELECT 1 AS n%1</query>\n")
                        .arg(i)
                        .arg(i - 1)
                        .toUtf8();
        const QString path = rp.writeTemplate("queries.rpt", text);
        QCOMPARE(failure(rp.request(path)),
                 inQuery(path, "q16", 17, "queries are nested more than 16 deep here"));
    }

    // Under other delimiters the tags could no longer be checked, and a partial would fill a
    // value (an address, a description) in as a template of its own.
    void tagsThatEscapeTheCheckAreRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("detail");
        QTest::newRow("delimiters")
            << QByteArray("<p>\n{{=<% %>=}}\n<%descrx%></p>") << 2
            << "changing the tag delimiters with {{=...=}} is not supported";
        QTest::newRow("delimiters in a section")
            << QByteArray("{{#custadd}}\n\n{{= | | =}}|descrx|{{/custadd}}") << 3
            << "changing the tag delimiters with {{=...=}} is not supported";
        QTest::newRow("partial") << QByteArray("<p>{{>custadd}}</p>") << 1
                                 << "partials ({{>name}}) are not supported";
    }
    void tagsThatEscapeTheCheckAreRefused() {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, detail);
        ReportProgram rp;
        const QString path = rp.writeTemplate("tags.rpt", text);
        // The value given for custadd is itself tag text, so the refusal must come from the
        // template's tags, whatever the values hold.
        QCOMPARE(failure(rp.request(path, {{"custadd", "{{#x}}"}})), inFile(path, line, detail));
    }

    // Sections of the same rows inside each other multiply them: 300 lines four deep is 8
    // billion rows, more than any memory or patience holds.
    void aReportLargerThanTheLimitIsNotWritten() {
        ReportProgram rp;
        for (int i = 1; i <= 300; ++i)
            orderrows::addItem(rp.vendor(), QString("C%1").arg(i), "1.00");
        const QString path = rp.writeTemplate(
            "big.rpt", "<query name=\"items\">SELECT code FROM items</query>\n<p>Items</p>\n"
                       "{{#items}}{{#items}}\n{{#items}}{{#items}}{{code}}"
                       "{{/items}}{{/items}}{{/items}}{{/items}}");
        QElapsedTimer took;
        took.start();
        QCOMPARE(failure(rp.request(path)),
                 inFile(path, 4, "filling this section would make the report larger than 32 MB"));
        QVERIFY2(took.elapsed() < 20000, qPrintable(QString::number(took.elapsed())));
    }

    void queriesWithoutEndStopAtTheLimits_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QString>("detail");
        QTest::newRow("endless rows")
            << QByteArray("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
                          "SELECT n FROM c")
            << "its rows come to more than 1 MB";
        QTest::newRow("endless count")
            << EndlessSql << "it ran for more than 2 seconds, so it was stopped";
        QTest::newRow("five-way join")
            << QByteArray("SELECT count(*) FROM items a, items b, items c, items d, items e")
            << "it ran for more than 2 seconds, so it was stopped";
    }
    void queriesWithoutEndStopAtTheLimits() {
        QFETCH(QByteArray, sql);
        QFETCH(QString, detail);
        ReportProgram rp;
        // With 200 items, the five-way join counts 200^5 = 3.2 × 10^11 combinations, far past the
        // time limit.
        for (int i = 1; i <= 200; ++i)
            orderrows::addItem(rp.vendor(), QString("C%1").arg(i), "1.00");
        const QString path =
            rp.writeTemplate("endless.rpt", "<p>Report</p>\n<query name=\"q\">" + sql + "</query>");
        ReportRequest request = rp.request(path);
        // The limits are lowered to 2 seconds and 1 MB, which the expected details quote; the run
        // must end within 10 s.
        request.limits.seconds = 2;
        request.limits.size = 1024 * 1024;
        QElapsedTimer took;
        took.start();
        QCOMPARE(failure(request), inQuery(path, "q", 2, detail));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
    }

    void theCallerCanStopAReport() {
        ReportProgram rp;
        const QString path = rp.writeTemplate("endless.rpt", Endless);
        ReportRequest request = rp.request(path);
        int asked = 0;
        // The callback answers true twice and false on the third call; asked == 3 shows it is not
        // called again after false.
        request.keepGoing = [&asked](const ReportProgress&) { return ++asked < 3; };
        QElapsedTimer took;
        took.start();
        QCOMPARE(failure(request), QString("The report %1 was stopped before it was finished.")
                                       .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(asked, 3);
        QVERIFY(took.elapsed() < 5000);
    }

    // Functions that read memory they were never given, hand out addresses, change state or
    // make values of any size; tables that are no data of ours.
    void onlyTheDocumentedFunctionsAndTablesAreRead_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QString>("detail");
        const QString function = "it calls the function %1, which a report may not use";
        QTest::newRow("rtreenode")
            << QByteArray("SELECT rtreenode(2, X'00000100') AS node") << function.arg("rtreenode");
        QTest::newRow("fts3_tokenizer")
            << QByteArray("SELECT fts3_tokenizer('simple') AS t") << function.arg("fts3_tokenizer");
        // A refused function is caught inside the WHERE clause too, not only in the select list.
        QTest::newRow("in a condition")
            << QByteArray("SELECT code FROM items WHERE length(randomblob(1000000000)) > 0")
            << function.arg("randomblob");
        QTest::newRow("load_extension")
            << QByteArray("SELECT load_extension('x') AS x") << function.arg("load_extension");
        // The schema table is refused by name, as not a table of the database.
        QTest::newRow("schema") << QByteArray("SELECT sql FROM sqlite_master")
                                << "it reads sqlite_master, which is not a table of the database";
        // The engine would set the table up by writing to the schema before reading it.
        QTest::newRow("virtual table")
            << QByteArray("SELECT * FROM fts3tokenize") << "it may only read the database";
    }
    void onlyTheDocumentedFunctionsAndTablesAreRead() {
        QFETCH(QByteArray, sql);
        QFETCH(QString, detail);
        ReportProgram rp;
        const QString path = rp.writeTemplate("f.rpt", "<query name=\"q\">" + sql + "</query>");
        QCOMPARE(failure(rp.request(path)), inQuery(path, "q", 1, detail));
    }

    void everyDocumentedFunctionWorks() {
        QFile guide(QStringLiteral(QUORVEX_TEMPLATES_DIR "/../docs/templates.md"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        // from > 0 means the heading was found; it cannot be the guide's very first text.
        const qsizetype from = text.indexOf("## Functions");
        QVERIFY(from > 0);
        // When no heading follows, indexOf gives -1, the length comes out negative, and mid takes
        // the rest of the text.
        const QString section = text.mid(from, text.indexOf("\n## ", from + 1) - from);
        QStringList documented;
        // Functions are collected wherever a code span opens with "name(".
        for (auto m = QRegularExpression("`(\\w+)\\(").globalMatch(section); m.hasNext();)
            documented << m.next().captured(1);
        documented.removeDuplicates();
        // QCOMPARE on string lists compares order too, so the guide must list each function once,
        // in the order allowedFunctions returns.
        QCOMPARE(documented, readerrules::allowedFunctions());

        ReportProgram rp;
        orderrows::addItem(rp.vendor(), "AB12", "2.50", "Widget");
        const QString path = rp.writeTemplate(
            "all.rpt",
            "<query name=\"q\">SELECT count(*) AS a, sum(price) AS b, total(price) AS c, "
            "avg(price) AS d, min(code) AS e, max(code) AS f, group_concat(code) AS g, "
            "length(descr) AS h, lower(code) AS i, upper(descr) AS j, substr(descr, 2, 3) AS k, "
            "trim(' x ') AS l, ltrim(' x') AS m, rtrim('x ') AS n, replace(descr, 'W', 'V') AS o, "
            "instr(descr, 'd') AS p, printf('%05d', 42) AS q, char(65) AS r, unicode('A') AS s, "
            "descr LIKE 'w%' AS t, code GLOB 'A*' AS u, date('2026-06-15') AS v, "
            "time('12:00') AS w, datetime('2026-06-15') AS x, julianday('2026-06-15') AS y, "
            "strftime('%Y', '2026-06-15') AS z, length(current_date) AS aa, "
            "length(current_time) AS ab, length(current_timestamp) AS ac, abs(-3) AS ad, "
            "round(2.567, 2) AS ae, coalesce(NULL, 'co') AS af, ifnull(NULL, 'if') AS ag, "
            "nullif(1, 1) AS ah, typeof(code) AS ai FROM items</query>\n"
            "{{#q}}{{a}} {{g}} {{k}} {{o}} {{q}} {{r}} {{t}} {{u}} {{z}} {{ae}} {{af}} "
            "{{ai}}{{/q}}");
        // Worked values: substr('Widget', 2, 3) gives idg, replace gives Vidget, printf pads 42 to
        // 00042, the LIKE test is case-insensitive and gives 1, round(2.567, 2) gives 2.57, and
        // typeof(code) gives text.
        QCOMPARE(fillTemplate(rp.request(path)).trimmed(),
                 QString("1 AB12 idg Vidget 00042 A 1 1 2026 2.57 co text"));
    }
};

QUORVEX_TEST(LimitsTest)
#include "tst_limits.moc"
