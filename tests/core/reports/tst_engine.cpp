/*
 * Runs the report engine end to end against a vendor database seeded through the orderrows
 * helpers. Each slot builds a ReportProgram of its own and writes a template with writeTemplate,
 * or takes a shipped one. It then passes a ReportRequest either to fillTemplate, which gives HTML
 * text, or to runReport, whose document is saved as a PDF and read back with pdfText. Data-driven
 * slots pair a _data slot, which adds named columns and rows, with a slot that fetches them by the
 * same names. Failing cases catch ReportError and compare its whole text.
 */
#include "reportfill.h"
#include "reportfixture.h"
#include "sysset.h"
#include "testrunner.h"

#include <QtTest>

namespace {

// Both queries read :ordnum from the request, and custadd is a column of neither, so it can only
// come from the request's values. The order section prints four fields in brackets, so the test
// can match the locale's form of the id, the short date, the money and the long printed date.
const QByteArray LinesTemplate = R"(<html><head><title>Lines</title></head><body>
<query name="order">SELECT orderid, orderdate, totalval, printdate FROM orderhead WHERE orderid = :ordnum</query>
<query name="lines" money="each">
SELECT l.code, i.descr, l.qty, l.price AS each, l.lineval, l.linedate
FROM orderline l JOIN items i ON i.code = l.code
WHERE l.orderid = :ordnum ORDER BY l.line
</query>
{{#order}}<p>[{{orderid}}] [{{orderdate}}] [{{totalval}}] [{{printdate}}]</p>{{/order}}
<p>{{custadd}}</p>
<table>{{#lines}}<tr><td>{{code}}</td><td>{{descr}}</td><td>{{qty}}</td><td>{{each}}</td><td>{{lineval}}</td><td>{{linedate}}</td></tr>{{/lines}}</table>
</body></html>
)";

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

private slots:
    // The rows differ only by locale. en_GB expects 01/06/2026 and 1,234.50, de_DE expects
    // 01.06.26 and 1.234,50. The line keeps the unrounded price 1.2345, which the test slot cuts
    // to two places in each locale's form before matching.
    void parametersReachQueriesAndValuesFollowTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("line");
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                               << "[ABC1000001] [01/06/2026] [1,234.50] [15 June 2026]"
                               << "<td>B&amp;N1</td><td>Bolt</td><td>1000</td><td>1.2345</td>";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                               << "[ABC1000001] [01.06.26] [1.234,50] [15. Juni 2026]"
                               << "<td>B&amp;N1</td><td>Bolt</td><td>1000</td><td>1,2345</td>";
    }
    void parametersReachQueriesAndValuesFollowTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, header);
        QFETCH(QString, line);
        // Two orders get the same line, so finding one table row later shows that the WHERE on
        // :ordnum picked ABC1000001 rather than reading both.
        ReportProgram rp;
        orderrows::addItem(rp.vendor(), "B&N1", "1.2345", "Bolt");
        for (const char* id : {"ABC1000000", "ABC1000001"}) {
            orderrows::addOrder(rp.vendor(), id, "P", "1234.5");
            orderrows::addLine(rp.vendor(), id, 1, "B&N1", 1000, "1.2345");
        }
        // Every order gets the same print date, so the [printdate] field has a value to write in
        // the long date form.
        rp.vendor().exec("UPDATE orderhead SET printdate = '2026-06-15'");
        // ordnum feeds both queries, and custadd holds an ampersand that the output must escape as
        // &amp;.
        ReportRequest r = rp.request(rp.writeTemplate("lines.rpt", LinesTemplate),
                                     {{"ordnum", "ABC1000001"}, {"custadd", "Acme & Co,Leeds"}});
        // The locale is set on the request after it is built, so only the data row decides the
        // number and date forms.
        r.locale = locale;
        const QString html = fillTemplate(r);
        QVERIFY2(html.contains(header), qPrintable(html));
        // "each" is no column of the file: only its declaration makes it money.
        QVERIFY2(html.contains(line.replace("1.2345", "1.23").replace("1,2345", "1,23")),
                 qPrintable(html));
        // 1234.5 written with two decimals in the row's locale, 1,234.50 or 1.234,50, must appear,
        // as the order's totalval.
        QVERIFY(html.contains(locale.toString(1234.5, 'f', 2)));
        QVERIFY(html.contains("Acme &amp; Co,Leeds"));
        QCOMPARE(html.count("<tr>"), 1); // only the order asked for
    }

    // The description holds a tag, an ampersand and both kinds of quote. The HTML must escape all
    // of them, while the text read back from the PDF must show them exactly as stored, with no
    // entity left.
    void escapesWhatTheDatabaseHolds() {
        ReportProgram rp;
        orderrows::addItem(rp.vendor(), "BN1", "2.00", "<b>Bolt & nut</b> 'x\"");
        const QString path = rp.writeTemplate(
            "items.rpt", "<query name=\"items\">SELECT code, descr FROM items</query>\n"
                         "<p>{{#items}}{{descr}}{{/items}}</p>");
        const QString html = fillTemplate(rp.request(path));
        QVERIFY2(html.contains("&lt;b&gt;Bolt &amp; nut&lt;/b&gt; &apos;x&quot;"),
                 qPrintable(html));
        const QString pdf = rp.prog.path("items.pdf");
        runReport(rp.request(path))->savePdf(pdf);
        QVERIFY(pdfText(pdf).contains("<b>Bolt & nut</b> 'x\""));
    }

    void brokenTemplatesSayWhatIsWrong_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QString inFile = "The report template FILE has an error on line %1: %2.";
        const QString inQuery =
            "The report template FILE has an error in the query \"%1\" on line %2: %3.";
        QTest::newRow("unclosed section")
            << QByteArray("<query name=\"items\">SELECT code FROM "
                          "items</query>\n<p>\n{{#items}}{{code}}\n</p>")
            << inFile.arg(3).arg("Unclosed section \"items\"");
        QTest::newRow("unknown field")
            << QByteArray("<query name=\"items\">SELECT code FROM "
                          "items</query>\n\n{{#items}}{{descrx}}{{/items}}")
            << inFile.arg(3).arg(
                   "{{descrx}} is neither a column of a query nor a value handed to this report");
        QTest::newRow("sql syntax")
            << QByteArray("<p>Items</p>\n<query name=\"items\">SELEC code FROM items</query>")
            << inQuery.arg("items").arg(2).arg("near \"SELEC\": syntax error");
        QTest::newRow("unknown column")
            << QByteArray("<query name=\"items\">SELECT code, descrx FROM items</query>")
            << inQuery.arg("items").arg(1).arg("no such column: descrx");
        // The request hands over only ordnum, and no query above declares a column ordernum, so
        // :ordernum has no source.
        QTest::newRow("unknown value")
            << QByteArray("<query name=\"order\">SELECT * FROM orderhead WHERE orderid = "
                          ":ordernum</query>")
            << inQuery.arg("order").arg(1).arg("it uses :ordernum, which is neither a value handed "
                                               "to this report nor a column of a query above it");
        // A positional ? is refused; only named values can be matched to the request or to
        // columns.
        QTest::newRow("unnamed value")
            << QByteArray("<query name=\"order\">SELECT * FROM orderhead WHERE orderid = ?</query>")
            << inQuery.arg("order").arg(1).arg("its values must be named, as in :ordnum");
        QTest::newRow("query not closed")
            << QByteArray("<query name=\"a\">SELECT 1\n<query name=\"b\">SELECT 2</query>")
            << inFile.arg(2).arg("a query starts before the one above it is closed with </query>");
        const QByteArray items =
            "<query name=\"items\">SELECT code, descr, price FROM items</query>\n";
        QTest::newRow("chart without a query")
            << items + "\n<chart title=\"Prices\"></chart>"
            << inFile.arg(3).arg("a chart needs the query whose rows it draws, as in <chart "
                                 "query=\"months\">");
        QTest::newRow("chart of an unknown query")
            << items + "<chart query=\"item\"></chart>"
            << inFile.arg(2).arg(
                   "the chart draws the query \"item\", which this template does not declare");
        QTest::newRow("chart of an unknown column")
            << items + "<chart query=\"items\" values=\"price cost\"></chart>"
            << inFile.arg(2).arg(
                   "the chart draws the column \"cost\", which the query \"items\" does not give");
        QTest::newRow("chart without values")
            << QByteArray("<query name=\"codes\">SELECT code FROM items</query>\n"
                          "<chart query=\"codes\"></chart>")
            << inFile.arg(2).arg(
                   "the chart has no values to draw: the query \"codes\" gives only the column "
                   "\"code\"");
        // The message quotes the value found in descr. Here that is the one item the test slot
        // adds, whose description is not passed.
        QTest::newRow("chart of text")
            << items + "<chart query=\"items\" values=\"descr\"></chart>"
            << inFile.arg(2).arg(
                   "the chart draws the column \"descr\", which holds \"Test item\": not a number");
        QTest::newRow("chart of another type")
            << items + "<chart query=\"items\" type=\"pie\"></chart>"
            << inFile.arg(2).arg(
                   "a chart of the type \"pie\" cannot be drawn; charts are of the type \"bar\"");
        QTest::newRow("chart with an unknown attribute")
            << items + "<chart query=\"items\" colour=\"red\"></chart>"
            << inFile.arg(2).arg("a chart has the unknown attribute \"colour\"");
        // A parent must be declared earlier in the template; b comes after a, so the error is
        // reported against a.
        QTest::newRow("parent below")
            << QByteArray("<query name=\"a\" parent=\"b\">SELECT 1</query><query name=\"b\">SELECT "
                          "2</query>")
            << inQuery.arg("a").arg(1).arg("its parent \"b\" is not a query declared above it");
    }
    // ordnum is handed over for every row, so templates that use :ordnum would run. The FILE
    // placeholder becomes the native-separator path before the whole text is compared.
    void brokenTemplatesSayWhatIsWrong() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        ReportProgram rp;
        // One item gives the item queries a row, which the "chart of text" row needs for the value
        // its message quotes.
        orderrows::addItem(rp.vendor(), "A1", "1.00");
        const QString path = rp.writeTemplate("broken.rpt", text);
        try {
            runReport(rp.request(path, {{"ordnum", "ABC1000000"}}));
            QFAIL("the template was accepted");
        } catch (const ReportError& e) {
            QCOMPARE(e.text(), message.replace("FILE", QDir::toNativeSeparators(path)));
        }
    }

    // A field whose name is a list writes nothing; ten thousand of them in a section over ten
    // thousand rows are a hundred million look-ups that write nothing, and must still meet the
    // time limit rather than hold the program until they are done. The template stays short, so
    // that reading it is no part of the second even in a slow build.
    void fieldsThatWriteNothingStillMeetTheTimeLimit() {
        ReportProgram rp;
        // The list within itself three deep: a million million fields that write nothing, from a
        // template a few bytes long, which no machine fills within the second however fast it is
        // and however slowly it reads templates.
        const QByteArray text = "<query name=\"r\">WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                "SELECT x + 1 FROM c WHERE x < 10000) SELECT x FROM c</query>\n"
                                "{{#r}}{{#r}}{{#r}}{{r}}{{/r}}{{/r}}{{/r}}";
        const QString path = rp.writeTemplate("nothing.rpt", text);
        ReportRequest request = rp.request(path);
        request.limits.seconds = 1;
        try {
            // fillTemplate, not runReport, must stop on the limit and throw the ReportError.
            fillTemplate(request);
            QFAIL("the report was made");
        } catch (const ReportError& e) {
            QCOMPARE(e.text(), QString("The report template %1 has an error on line 2: filling "
                                       "this section took more than 1 seconds, so it was stopped.")
                                   .arg(QDir::toNativeSeparators(path)));
        }
    }

    void missingTemplateIsNamed() {
        ReportProgram rp;
        // The path is built but no file is written there. The expected text uses the path as
        // given, with no toNativeSeparators.
        const QString path = rp.prog.path("ordform.rpt");
        try {
            runReport(rp.request(path));
            QFAIL("a missing template was accepted");
        } catch (const ReportError& e) {
            QCOMPARE(e.text(), QString("The report template %1 does not exist.").arg(path));
        }
    }

    void writingQueriesAreRefusedAndTheFileStaysAsItWas_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << "INSERT INTO items VALUES ('X', 'X', 1, 1, 0, '2030-01-01')";
        QTest::newRow("update") << "UPDATE orderhead SET status = 'C'";
        QTest::newRow("delete") << "DELETE FROM orderline";
        QTest::newRow("drop") << "DROP TABLE items";
        QTest::newRow("temp table") << "CREATE TEMP TABLE t AS SELECT * FROM items";
        QTest::newRow("attach") << "ATTACH 'other.mdb' AS other";
        QTest::newRow("pragma") << "PRAGMA journal_mode = DELETE";
        QTest::newRow("second statement") << "SELECT code FROM items; DELETE FROM items";
        QTest::newRow("in a subquery")
            << "WITH gone AS (DELETE FROM items RETURNING code) SELECT * FROM gone";
    }
    void writingQueriesAreRefusedAndTheFileStaysAsItWas() {
        QFETCH(QString, sql);
        ReportProgram rp;
        orderrows::addItem(rp.vendor(), "A1", "1.00");
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "1.00");
        const QString vendorPath = rp.vendor().path();
        ReportRequest request = rp.request(
            rp.writeTemplate("write.rpt", "<query name=\"w\">" + sql.toUtf8() + "</query>"));
        // The vendor connection is closed before the file is read, so the snapshot holds what is
        // on disk and the byte-for-byte compare below catches any write made by the report.
        rp.vendor().close();
        QFile file(vendorPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        try {
            runReport(request);
            QFAIL("a writing query was run");
        } catch (const ReportError& e) {
            QVERIFY2(e.text().contains(" in the query \"w\" on line 1: "), qPrintable(e.text()));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Beyond equal bytes, the file is reopened with the vendor password to show it still
        // reads, keeping its one item and the order's status P.
        Database check;
        check.open(vendorPath, files::VendorPassword);
        QCOMPARE(check.scalar("SELECT count(*) FROM items").toInt(), 1);
        QCOMPARE(check.scalar("SELECT status FROM orderhead").toString(), QString("P"));
    }

    void theExampleInTheGuideWorks() {
        const QString example = guideExample();
        // The example must declare a query before it is run as a template, so text without one
        // cannot pass.
        QVERIFY(example.contains("<query"));
        ReportProgram rp;
        orderrows::addItem(rp.vendor(), "AB12", "2.50", "Widget");
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "7.50");
        orderrows::addLine(rp.vendor(), "ABC1000000", 1, "AB12", 3, "2.50");
        const QString pdf = rp.prog.path("example.pdf");
        runReport(rp.orderForm(rp.writeTemplate("example.rpt", example.toUtf8()), "ABC1000000"))
            ->savePdf(pdf);
        const QString printed = pdfText(pdf);
        // 7.50 is the quantity 3 times the price 2.50. The \s+ gaps let any spacing stand between
        // the columns of the printed line.
        QVERIFY(printed.contains(QRegularExpression("AB12\\s+Widget\\s+3\\s+7.50")));
        // The test sets no sender details, so Acme Ltd and its address come from what
        // ReportProgram itself holds. Each must sit on a line of its own.
        QVERIFY2(
            printed.contains(QRegularExpression("Acme Ltd\\s*\\n\\s*1 High St\\s*\\n\\s*CT1 1AA")),
            qPrintable(printed));
    }

    // A 4% column is narrower than the word Outstanding. The heading must still come out whole,
    // followed by Description, rather than broken across lines.
    void aNarrowSetColumnKeepsItsHeadingWhole() {
        ReportProgram rp;
        const QString pdf = rp.prog.path("narrow.pdf");
        runReport(rp.request(rp.writeTemplate(
                      "narrow.rpt", "<table width=\"100%\"><col width=\"4%\"><col width=\"96%\">"
                                    "<tr><th>Outstanding</th><th>Description</th></tr></table>")))
            ->savePdf(pdf);
        QVERIFY(pdfText(pdf).contains(QRegularExpression("Outstanding\\s+Description")));
    }

    // The shipped forms give each of the business's details a line of their own under "From",
    // leaving out the empty ones, as pdftotext reads them back.
    void senderBlockHasALineForEachDetail_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("details"); // the eleven, in column order
        QTest::addColumn<QStringList>("block");
        // As fullBlock shows, the eighth, ninth and tenth details are printed with the prefixes
        // "Contact: ", "Tel. " and "Fax ", and the others as they are.
        const QStringList full = {"Acme Hardware Ltd", "Purchasing",      "1 High Street",
                                  "Unit 4, The Yard",  "Dover",           "Kent",
                                  "AB1 2CD",           "Jo Bloggs",       "(01234) 567890",
                                  "(01234) 567891",    "orders@acme.test"};
        const QStringList fullBlock = {"From",
                                       "Acme Hardware Ltd",
                                       "Purchasing",
                                       "1 High Street",
                                       "Unit 4, The Yard",
                                       "Dover",
                                       "Kent",
                                       "AB1 2CD",
                                       "Contact: Jo Bloggs",
                                       "Tel. (01234) 567890",
                                       "Fax (01234) 567891",
                                       "orders@acme.test"};
        // The second, fourth, fifth and tenth details are empty, and sparseBlock leaves out their
        // lines, Fax included.
        const QStringList sparse = {
            "Acme Ltd",       "", "1 High St",   "", "", "Kent", "CT1 1AA", "Jo Bloggs",
            "(01234) 567890", "", "jo@acme.test"};
        const QStringList sparseBlock = {
            "From",    "Acme Ltd",           "1 High St",           "Kent",
            "CT1 1AA", "Contact: Jo Bloggs", "Tel. (01234) 567890", "jo@acme.test"};
        // Each of the two shipped forms gets both lists, four rows in all.
        for (const char* form : {"ordform.rpt", "prtord.rpt"}) {
            QTest::addRow("%s, every detail", form) << form << full << fullBlock;
            QTest::addRow("%s, the required ones", form) << form << sparse << sparseBlock;
        }
    }
    void senderBlockHasALineForEachDetail() {
        QFETCH(QString, form);
        QFETCH(QStringList, details);
        QFETCH(QStringList, block);
        ReportProgram rp;
        Sysset organisation;
        // details[i] is read for every field, so each row's list must be as long as
        // Sysset::FieldCount.
        for (int i = 0; i < Sysset::FieldCount; ++i)
            organisation.values[size_t(i)] = details[i];
        SaveSysset(rp.prog.sysconn(), organisation);
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "0.00");
        const QString pdf = rp.prog.path("sender.pdf");
        runReport(rp.orderForm(rp.shipped(form), "ABC1000000"))->savePdf(pdf);
        const QString text = pdfText(pdf);
        // The lines that leftBlock takes from under "From" must equal block exactly and in order.
        QCOMPARE(reportfiles::leftBlock(text, "From"), block);
    }

    void orderFormPdfHoldsTheOrder() {
        ReportProgram rp;
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "60.00");
        for (int i = 1; i <= 60; ++i) {
            // Codes are padded to three digits, CODE001 to CODE060, so that no code is contained
            // in another, as CODE1 would be in CODE10, and contains() checks stay exact.
            const QString code = QString("CODE%1").arg(i, 3, 10, QChar('0'));
            orderrows::addItem(rp.vendor(), code, "1.00", QString("Item number %1").arg(i));
            orderrows::addLine(rp.vendor(), "ABC1000000", i, code, 1, "1.00", i == 7 ? "C" : "P");
        }
        const auto doc = runReport(rp.orderForm(rp.shipped("ordform.rpt"), "ABC1000000"));
        QVERIFY(doc->pageCount() >= 2);
        const QString pdf = rp.prog.path("order.pdf");
        doc->savePdf(pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("ABC1000000"), qPrintable(text));
        QVERIFY(text.contains("Acme Supplies"));
        for (int i = 1; i <= 60; ++i)
            QCOMPARE(text.contains(QString("CODE%1").arg(i, 3, 10, QChar('0'))), i != 7);
        QVERIFY(text.contains("Total"));
        // 60.00 is the total stored on the order head, not one summed from the lines.
        QVERIFY(text.contains("60.00"));
        // Every page starts the lines with their headings and is numbered.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), doc->pageCount());
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(QRegularExpression("Code\\s+Description\\s+Quantity")),
                     qPrintable(pages[p]));
            // The expected footer uses the split count as the total, so page 2 of 3 reads "Page 2
            // of 3".
            QVERIFY(pages[p].contains(QString("Page %1 of %2").arg(p + 1).arg(pages.size())));
        }
    }
};

QUORVEX_TEST(EngineTest)
#include "tst_engine.moc"
