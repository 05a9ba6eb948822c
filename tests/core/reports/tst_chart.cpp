/*
 * Tests the chart support of reports at three levels: the layout of a chart into a page box, the
 * rounded value scale, and whole templates filled into HTML and rendered to PDF. Drawn lays a
 * Chart out once into a fixed box, then picks out the zero line, the value axis and the bar labels
 * purely by their geometry. The layout tests are data-driven, with each row of a _data slot naming
 * the expected counts and texts. The report tests build a ReportProgram, add orders, then check
 * the filled chart markup and the text of the saved PDF.
 */
#include "chartlayout.h"
#include "fontbook.h"
#include "reportfill.h"
#include "reportfixture.h"
#include "testrunner.h"

#include <QtTest>
#include <algorithm>

namespace {

using Rows = QList<ChartRow>;

// Builds count rows labelled with English month names, whose values cycle every seven months: with
// base 1000, month 0 is 1000, month 6 is 1225 and month 7 is 1000 again.
Rows monthsFrom(QDate first, int count, double base) {
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows << ChartRow{QLocale(QLocale::English).toString(first.addMonths(i), "MMMM yyyy"),
                         {base + 37.5 * (i % 7)}};
    return rows;
}

// A chart drawn in a box the size of a portrait page's body, with the widths of what it wrote.
struct Drawn {
    // The box runs from x 1000 to 6100 and from y 2000 to 3850; every bounds check below compares
    // against these edges.
    QRectF box{1000, 2000, 5100, 1850};
    // fonts is declared before book, so it is already built when book is constructed from it.
    std::vector<QFont> fonts;
    FontBook book{fonts};
    PageItems items;

    Drawn(const Chart& chart, const QLocale& locale) {
        items = layOutChart(chart, box, book, locale);
    }
    // Measures with the same FontBook the layout used, so the bounds checks agree with the
    // layout's own widths.
    qreal width(const PageText& t) { return book.widthOf(t.font, t.text); }
    // The line the bars stand on: the longest black line across the chart.
    qreal zeroLine() const {
        // Only a horizontal line longer than half the box width counts, here over 2550. With none,
        // NaN is returned, and any comparison against it fails.
        for (const QLineF& l : items.lines)
            if (l.dy() == 0 && l.dx() > box.width() / 2)
                return l.y1();
        return qQNaN();
    }
    // The value axis: from the top of the plot to its bottom.
    QLineF axis() const {
        // The first vertical line is taken and turned so that y1 is its smaller y. With none, a
        // null line is returned, whose ends are both at 0.
        for (const QLineF& l : items.lines)
            if (l.dx() == 0)
                return l.y1() < l.y2() ? l : QLineF(l.p2(), l.p1());
        return {};
    }
    // The labels under the bars: below the plot, and each reaching past the axis, unlike the
    // numbers of the value axis, which end left of it.
    QList<PageText> labels() {
        // A text counts as a label when its baseline lies below the axis's lower end and its right
        // end passes the axis's x.
        const QLineF a = axis();
        QList<PageText> found;
        for (const PageText& t : items.texts)
            if (t.origin.y() > a.y2() && t.origin.x() + width(t) > a.x1())
                found << t;
        return found;
    }
};

} // namespace

class ChartTest : public QObject {
    Q_OBJECT

private slots:
    // A legend too long for one line goes on over a few more, each name whole or cut to fit,
    // and an ellipsis says that series past the last line go unnamed; none runs off the box.
    void aLongLegendKeepsWithinTheBox_data() {
        // The columns are the number of series, the base of their names, the expected number of
        // legend lines, and whether the last legend text is a lone ellipsis.
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("one line") << 4 << "Series" << 1 << false;
        QTest::newRow("two lines") << 7 << "Long series name" << 2 << false;
        QTest::newRow("more than the lines hold") << 200 << "Series" << 3 << true;
        // The name here is 1000 characters long, so each of the two entries must be cut to fit,
        // one per line.
        QTest::newRow("a name wider than the box")
            << 2 << QString("Wide ").repeated(200) << 2 << false;
    }
    void aLongLegendKeepsWithinTheBox() {
        QFETCH(int, series);
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, ellipsis);
        // One row carries a value 1 to series for each legend entry, so the legend has exactly
        // series names.
        Chart chart;
        ChartRow row{"Only", {}};
        for (int s = 1; s <= series; ++s) {
            chart.legend << QStringLiteral("%1 %2").arg(name).arg(s);
            row.values << s;
        }
        chart.rows << row;
        Drawn d(chart, QLocale(QLocale::English));
        // Legend texts are told from the rest by a baseline above the plot's top, and each
        // distinct baseline counts as one legend line.
        const qreal plotTop = d.axis().y1();
        QSet<qreal> baselines;
        QStringList named;
        for (const PageText& t : d.items.texts) {
            // The 0.01 allowance absorbs floating-point rounding at the box edges.
            QVERIFY2(t.origin.x() >= d.box.left() - 0.01 &&
                         t.origin.x() + d.width(t) <= d.box.right() + 0.01,
                     qPrintable(t.text));
            if (t.origin.y() < plotTop) {
                baselines << t.origin.y();
                named << t.text;
            }
        }
        QCOMPARE(int(baselines.size()), lines);
        QCOMPARE(named.last() == QString::fromUtf8("\u2026"), ellipsis);
        // Without an ellipsis, each series must appear as its own text.
        if (!ellipsis)
            QCOMPARE(named.size(), series);
        // Only the first four characters are compared, because a cut name may keep no more than
        // its start.
        QVERIFY(named.first().startsWith(name.left(4)));
    }

    void barsAxisAndLabelsFitTheBox_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QStringList>("numbers"); // some of the value axis's numbers
        QTest::addColumn<int>("labelsShown");
        QTest::addColumn<QString>("note");
        const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
        // With no rows there are no bars, no labels and no axis numbers; the chart writes this
        // note instead.
        QTest::newRow("no rows") << Rows() << uk << 0 << QStringList() << 0 << "No values to show";
        QTest::newRow("one row") << Rows{{"June 2026", {1234.5}}} << uk << 1
                                 << QStringList{"0", "1,250"} << 1 << QString();
        // The zero value gets a label but no bar, so two bars and three labels are expected; the
        // scale runs from -50 to 150, as in the "below nought" scale row.
        QTest::newRow("negative and zero values")
            << Rows{{"Credit", {-50}}, {"Nothing", {0}}, {"Order", {120}}} << uk << 2
            << QStringList{"-50", "0", "150"} << 3 << QString();
        // All-zero values draw no bars, and the scale falls back to 0 to 1, as in the "nothing"
        // scale row.
        QTest::newRow("only zeros") << Rows{{"May", {0}}, {"June", {0}}} << uk << 0
                                    << QStringList{"0", "1"} << 2 << QString();
        QTest::newRow("small values") << Rows{{"A", {0.25}}, {"B", {0.1}}} << uk << 2
                                      << QStringList{"0.05", "0.25"} << 2 << QString();
        const QString longText =
            "Hexagon socket head cap screws, stainless steel, metric coarse thread M12";
        QTest::newRow("long labels") << Rows{{longText, {10}}, {longText, {20}}, {"C", {30}}} << uk
                                     << 3 << QStringList{"0", "30"} << 3 << QString();
        QTest::newRow("a label without spaces") << Rows{{QString(90, 'W'), {5}}, {"B", {6}}} << uk
                                                << 2 << QStringList() << 2 << QString();
        // A labelsShown of -1 means not every label fits; the test then asks for more than 6 and
        // fewer than 60 labels on the first line.
        QTest::newRow("many months") << monthsFrom(QDate(2021, 1, 1), 60, 1000) << uk << 60
                                     << QStringList{"0", "1,000"} << -1 << QString();
        // The German locale groups thousands with '.', so the axis shows "2.000".
        QTest::newRow("German numbers") << Rows{{"Juni 2026", {2500}}, {"Juli 2026", {-1250.5}}}
                                        << QLocale(QLocale::German, QLocale::Germany) << 2
                                        << QStringList{"2.000", "-2.000", "0"} << 2 << QString();
        // Across both rows, the values 10, 4, 0 and 7 give three non-zero values and so three
        // bars.
        QTest::newRow("two series") << Rows{{"Printed", {10, 4}}, {"Exported", {0, 7}}} << uk << 3
                                    << QStringList{"10"} << 2 << QString();
    }
    void barsAxisAndLabelsFitTheBox() {
        QFETCH(Rows, rows);
        QFETCH(QLocale, locale);
        QFETCH(int, bars);
        QFETCH(QStringList, numbers);
        QFETCH(int, labelsShown);
        QFETCH(QString, note);
        Chart chart;
        chart.title = "Order value by month";
        chart.legend = {"Ordered", "Received"};
        chart.rows = rows;
        Drawn d(chart, locale);

        QStringList texts;
        for (const PageText& t : d.items.texts) {
            texts << t.text;
            // Nothing is written outside the chart's box.
            QVERIFY2(t.origin.x() >= d.box.left() - 0.01 &&
                         t.origin.x() + d.width(t) <= d.box.right() + 0.01,
                     qPrintable(t.text));
            QVERIFY2(t.origin.y() > d.box.top() && t.origin.y() <= d.box.bottom(),
                     qPrintable(t.text));
        }
        QVERIFY(texts.contains("Order value by month"));
        for (const QString& n : numbers)
            QVERIFY2(texts.contains(n), qPrintable(texts.join(" | ")));
        if (!note.isEmpty())
            QVERIFY(texts.contains(note));
        // The legend always names two series, but "Received" must appear only when the rows carry
        // a second value.
        const bool twoSeries = rows.size() && rows.first().values.size() > 1;
        QCOMPARE(texts.contains("Received"), twoSeries);

        // Bars: one per value that is not nought, standing on the zero line, up for a value
        // above nought and down for one below it, inside the box.
        const qreal zero = d.zeroLine();
        const QLineF axis = d.axis();
        // Legend swatches sit above the plot's top, so keeping fills at or below it leaves only
        // the bars.
        QList<PageFill> barFills; // the legend's swatches stand above the plot
        for (const PageFill& f : d.items.fills)
            if (f.rect.top() >= axis.y1() - 0.01)
                barFills << f;
        QCOMPARE(int(barFills.size()), bars);
        int index = 0;
        // Values are walked in row order and matched to the fills in the same order, skipping
        // zeros because they draw no bar. A positive bar must end on the zero line and a negative
        // one must start on it.
        for (const ChartRow& row : rows)
            for (double v : row.values) {
                if (v == 0)
                    continue;
                const QRectF r = barFills[index++].rect;
                QVERIFY(d.box.contains(r));
                QCOMPARE(v > 0 ? r.bottom() : r.top(), zero);
            }
        // The left-to-right check is made only for a single series with more than one bar.
        if (bars > 1 && !twoSeries)
            QVERIFY(barFills.first().rect.left() < barFills.last().rect.left());

        // Labels under the bars: whole where they fit, never over one another, at most two
        // lines each.
        QList<PageText> labels = d.labels();
        // The test stops here for empty rows, because min_element on an empty set would
        // dereference its end.
        if (rows.isEmpty())
            return;
        // Sorting by baseline and then by x puts neighbours on the same line next to each other
        // for the overlap check.
        std::sort(labels.begin(), labels.end(), [](const PageText& a, const PageText& b) {
            return std::pair(a.origin.y(), a.origin.x()) < std::pair(b.origin.y(), b.origin.x());
        });
        QSet<qreal> lines;
        for (int i = 0; i < labels.size(); ++i) {
            lines.insert(labels[i].origin.y());
            if (i > 0 && labels[i - 1].origin.y() == labels[i].origin.y())
                QVERIFY2(labels[i - 1].origin.x() + d.width(labels[i - 1]) <= labels[i].origin.x(),
                         qPrintable(labels[i - 1].text + " / " + labels[i].text));
        }
        QVERIFY(lines.size() <= 2);
        // The texts on the first label line are counted as the labels shown.
        const qreal firstLine = *std::min_element(lines.begin(), lines.end());
        int shown = 0;
        for (const PageText& t : labels)
            shown += t.origin.y() == firstLine;
        if (labelsShown >= 0)
            QCOMPARE(shown, labelsShown);
        else
            QVERIFY2(shown > 6 && shown < rows.size(), qPrintable(QString::number(shown)));
        // A label counts as whole if it equals a row's label, is one of its words, or is a leading
        // or trailing run of its words. Anything else must end with an ellipsis.
        for (const PageText& t : labels) {
            const bool whole = std::any_of(rows.begin(), rows.end(), [&](const ChartRow& r) {
                return r.label == t.text || r.label.split(' ').contains(t.text) ||
                       r.label.startsWith(t.text + ' ') || r.label.endsWith(' ' + t.text);
            });
            QVERIFY2(whole || t.text.endsWith(QChar(0x2026)), qPrintable(t.text));
        }
    }

    void scaleIsRoundAndHoldsNought_data() {
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        // Even an empty 0 to 0 range gets a 0 to 1 scale with step 1.
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0 << 0;
        // 3456 is rounded up to 4000 in steps of 1000, giving four steps.
        QTest::newRow("thousands") << 0.0 << 3456.0 << 0.0 << 4000.0 << 1000.0 << 0;
        QTest::newRow("below nought") << -50.0 << 120.0 << -50.0 << 150.0 << 50.0 << 0;
        // With all values below nought, the high end is stretched up to 0, and -7 is rounded down
        // to -8 in steps of 2.
        QTest::newRow("only below") << -7.0 << -2.0 << -8.0 << 0.0 << 2.0 << 0;
        // A step of 2.5 needs one decimal, and 0.01 below needs two.
        QTest::newRow("quarters") << 0.0 << 10.0 << 0.0 << 10.0 << 2.5 << 1;
        QTest::newRow("pennies") << 0.0 << 0.04 << 0.0 << 0.04 << 0.01 << 2;
    }
    void scaleIsRoundAndHoldsNought() {
        QFETCH(double, least);
        QFETCH(double, most);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        QFETCH(int, decimals);
        const ChartScale s = chartScale(least, most, 4);
        QCOMPARE(s.low, low);
        QCOMPARE(s.high, high);
        QCOMPARE(s.step, step);
        QCOMPARE(s.decimals, decimals);
    }

    void aChartDrawsItsQuerysRows() {
        ReportProgram rp;
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "1234.5");
        orderrows::addOrder(rp.vendor(), "ABC1000001", "X", "0.25");
        // The first query column becomes each row's label, and the remaining column names become
        // the legend. The filled markup shows the values as plain numbers, 1234.5 doubled to 2469,
        // whatever the money attribute asks.
        const QString path = rp.writeTemplate(
            "chart.rpt",
            "<query name=\"orders\" money=\"twice\">SELECT orderid, totalval, "
            "totalval * 2 AS twice, 3 AS three FROM orderhead ORDER BY orderid</query>\n"
            "<chart query=\"orders\" title=\"Values of {{today}}\" height=\"40mm\">"
            "</chart>\n<p>{{#orders}}{{orderid}} {{/orders}}</p>");
        const QString html = fillTemplate(rp.request(path));
        QVERIFY2(html.contains("<chart title=\"Values of 15 June 2026\" height=\"40mm\" "
                               "legend=\"totalval|twice|three\">"
                               "<chartrow label=\"ABC1000000\" values=\"1234.5 2469 3\">"
                               "<chartrow label=\"ABC1000001\" values=\"0.25 0.5 3\"></chart>"),
                 qPrintable(html));
        // The same request is then rendered, and the PDF's text must hold the labels, the legend
        // names and the axis number "2,000".
        const auto doc = runReport(rp.request(path));
        const QString pdf = rp.prog.path("chart.pdf");
        doc->savePdf(pdf);
        const QString text = pdfText(pdf);
        for (const char* shown : {"Values of 15 June 2026", "ABC1000000", "ABC1000001", "totalval",
                                  "twice", "three", "2,000"})
            QVERIFY2(text.contains(shown), qPrintable(text));
    }

    void theChartExampleInTheGuideWorks() {
        // The example is the guide's snippet that opens with the lastyear query. Its order is
        // dated into May so that the month label and the value appear.
        const QString example = guideExample("<query name=\"lastyear\"");
        QVERIFY(example.contains("<chart"));
        ReportProgram rp;
        orderrows::addOrder(rp.vendor(), "ABC1000000", "P", "1500.00");
        rp.vendor().exec("UPDATE orderhead SET orderdate = '2026-05-04'");
        const QString pdf = rp.prog.path("example.pdf");
        runReport(rp.request(rp.writeTemplate("example.rpt", example.toUtf8())))->savePdf(pdf);
        const QString shown = pdfText(pdf);
        QVERIFY2(shown.contains("Order value by month") && shown.contains("May 2026") &&
                     shown.contains("1,500"),
                 qPrintable(shown));
    }

    void chartsInOrderHistoryAndOutstandingItems() {
        ReportProgram rp;
        Database& db = rp.vendor();
        orderrows::addItem(db, "A1", "2.00");
        const char* orders[][4] = {{"ABC1000000", "P", "2026-06-02", "100.00"},
                                   {"ABC1000001", "C", "2026-06-03", "50.00"},
                                   {"ABC1000002", "S", "2025-07-31", "20.00"},
                                   {"ABC1000003", "X", "2025-06-30", "999.00"}};
        // Each order gets a single line of 5 items at 2.00, along with its status and date.
        for (const auto& o : orders) {
            orderrows::addOrder(db, o[0], o[1], o[3]);
            orderrows::addLine(db, o[0], 1, "A1", 5, "2.00", o[1]);
            db.exec("UPDATE orderhead SET orderdate = ? WHERE orderid = ?", o[2], o[0]);
        }
        QString html = fillTemplate(rp.request(rp.shipped("vendhist.rpt")));
        // The last twelve months, the cancelled order and the one of a year ago left out.
        QVERIFY2(html.contains("<chartrow label=\"July 2025\" values=\"20\">"), qPrintable(html));
        QVERIFY(html.contains("<chartrow label=\"August 2025\" values=\"0\">"));
        QVERIFY(html.contains("<chartrow label=\"June 2026\" values=\"100\"></chart>"));
        QCOMPARE(html.count("<chartrow"), 12);
        QVERIFY(!html.contains("June 2025\" values"));

        // Each status row shows 10, that is 5 items at 2.00, and the chart closes after three
        // rows, so one of the four orders is not among them.
        html = fillTemplate(rp.request(rp.shipped("outitms.rpt")));
        QVERIFY2(html.contains("<chartrow label=\"Printed\" values=\"10\">"
                               "<chartrow label=\"Exported\" values=\"10\">"
                               "<chartrow label=\"Part received\" values=\"10\"></chart>"),
                 qPrintable(html));
    }
};

QUORVEX_TEST(ChartTest)
#include "tst_chart.moc"
