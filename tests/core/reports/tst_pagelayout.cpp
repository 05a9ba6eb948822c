/*
 * Lays out report HTML with layOutPages and checks where things land: bordered tables' column
 * edges, heading rows repeated on each page, rows and paragraphs continued over pages, explicit
 * page breaks, the page-number footer and rewrapping on other paper. The helpers split each page's
 * texts at the body's bottom edge into body and footer, and put body texts in reading order. They
 * also read a table's column edges back from the upright border lines of its first row.
 * requireInsideTheBody is the shared check that no body text crosses the body and that every text
 * below it starts with "Page ".
 */
#include "fontbook.h"
#include "htmlreader.h"
#include "pagelayout.h"
#include "reportdocument.h"
#include "testrunner.h"

#include <QtTest>
#include <algorithm>

namespace {

// The paper a UK English locale gets by default; every layout here uses it unless a test passes
// its own size.
QSizeF a4() {
    return defaultPaper(QLocale(QLocale::English, QLocale::UnitedKingdom), false);
}

LaidOutPages layOut(const QString& html, QSizeF paper = a4()) {
    // The HTML is parsed into a report document first, so each test exercises the reader and the
    // layout together.
    return layOutPages(readReportHtml(html), paper);
}

// The texts of a page's body in reading order; the footer lies below the body.
QList<PageText> bodyTexts(const LaidOutPages& laid, int page) {
    // A text whose origin lies exactly on the body's bottom edge still counts as body.
    QList<PageText> texts;
    for (const PageText& t : laid.pages[page].texts)
        if (t.origin.y() <= laid.body.bottom())
            texts << t;
    // Top to bottom, then left to right on the same baseline; the stable sort keeps texts at the
    // very same point in the layout's order. E.g. origins (40,20), (10,20) and (0,5) come out as
    // (0,5), (10,20), (40,20), so a table row's cells read left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const PageText& a, const PageText& b) {
        return a.origin.y() < b.origin.y() ||
               (a.origin.y() == b.origin.y() && a.origin.x() < b.origin.x());
    });
    return texts;
}

QStringList bodyLines(const LaidOutPages& laid, int page) {
    QStringList lines;
    // One entry per laid-out text, not per visual line: a table row gives one entry per cell.
    for (const PageText& t : bodyTexts(laid, page))
        lines << t.text;
    return lines;
}

QList<PageText> footerTexts(const LaidOutPages& laid, int page) {
    QList<PageText> texts;
    // Kept in the layout's order, unsorted; pageNumbersAndTitle depends on the page number coming
    // before the title.
    for (const PageText& t : laid.pages[page].texts)
        if (t.origin.y() > laid.body.bottom())
            texts << t;
    return texts;
}

// Every text a reader could lose: above or below the body, or past its sides.
void requireInsideTheBody(const LaidOutPages& laid) {
    // Top and sides are checked here; the bottom needs no check because bodyTexts only returns
    // texts at or above it. The sides allow half a unit either way for rounding.
    for (int p = 0; p < laid.pages.size(); ++p) {
        for (const PageText& t : bodyTexts(laid, p)) {
            // Measured in the font the text was laid out with, looked up by its index in
            // laid.fonts.
            const qreal width = QFontMetricsF(laid.fonts[size_t(t.font)]).horizontalAdvance(t.text);
            QVERIFY2(t.origin.y() >= laid.body.top() && t.origin.x() >= laid.body.left() - 0.5 &&
                         t.origin.x() + width <= laid.body.right() + 0.5,
                     qPrintable(QStringLiteral("page %1: %2 at %3,%4")
                                    .arg(p + 1)
                                    .arg(t.text)
                                    .arg(t.origin.x())
                                    .arg(t.origin.y())));
        }
        // What lies under the body is the footer's alone.
        for (const PageText& t : footerTexts(laid, p))
            QVERIFY2(t.text.startsWith(QLatin1String("Page ")), qPrintable(t.text));
    }
}

qreal wordWidth(const QString& text, int flags = 0) {
    // Width in the layout font for the given style flags, plain by default, as expectedEdges and
    // the column tests need it.
    TextStyle style;
    style.flags = flags;
    return QFontMetricsF(layoutFont(style)).horizontalAdvance(text);
}

// Where a bordered table's columns start and end, from the left of the body: its first row's
// upright lines.
QList<qreal> columnEdges(const LaidOutPages& laid) {
    QList<qreal> edges;
    // Negative until the first upright line is met; that line's lower end marks the first row's
    // bottom, and only upright lines ending at the same height are kept.
    qreal firstBottom = -1;
    for (const QLineF& l : laid.pages[0].lines) {
        // Horizontal and sloping lines are skipped; only lines with equal x at both ends are
        // column borders.
        if (l.x1() != l.x2())
            continue;
        if (firstBottom < 0)
            firstBottom = l.y2();
        if (l.y2() != firstBottom)
            continue;
        const qreal x = l.x1() - laid.body.left();
        // Neighbouring cells can each draw their shared border, so an edge within 0.01 of one
        // already taken is not added again. E.g. lines at x 100, 250, 250 and 400 with the body's
        // left at 100 give edges 0, 150 and 300.
        if (std::none_of(edges.begin(), edges.end(), [x](qreal e) { return qAbs(e - x) < 0.01; }))
            edges << x;
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

// "0|0.25W|W|+word": a length from the body's left, a share of the body's width, or the edge
// before it moved on by a word's width and the cell's padding on both sides.
QList<qreal> expectedEdges(const QString& spec, qreal bodyWidth, qreal padding) {
    QList<qreal> edges;
    // E.g. with a body 600 wide, "0|0.25W|W" gives 0, 150 and 600; "0|+abc" with padding 2 gives 0
    // and the width of "abc" plus 4. A bare "W" has nothing before the W and counts as the whole
    // width.
    for (const QString& token : spec.split(u'|')) {
        if (token.startsWith(u'+'))
            edges << edges.last() + wordWidth(token.mid(1)) + 2 * padding;
        else if (token.endsWith(u'W'))
            edges << (token.size() == 1 ? 1.0 : token.chopped(1).toDouble()) * bodyWidth;
        else
            edges << token.toDouble();
    }
    return edges;
}

QString rows(int count, const QString& pattern) {
    QString html;
    // Each copy of the pattern is numbered from 1: rows(2, "<p>%1</p>") gives "<p>1</p><p>2</p>".
    for (int i = 1; i <= count; ++i)
        html += pattern.arg(i);
    return html;
}

} // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void columnWidths_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("edges");
        QTest::newRow("shares of the page")
            << "<table width=100% cellpadding=0><col width=25%><col width=75%><tr><td>a</td>"
               "<td>b</td></tr></table>"
            << "0|0.25W|W";
        QTest::newRow("shares of a narrower table")
            << "<table width=50% cellpadding=0><col width=50%><col width=50%><tr><td>a</td>"
               "<td>b</td></tr></table>"
            << "0|0.25W|0.5W";
        // The expected edges make the second column twice as wide as the first, as 200 is twice
        // 100, whether or not the unit is written.
        QTest::newRow("lengths") << "<table cellpadding=0><col width=100><col width=200px><tr>"
                                    "<td>a</td><td>b</td></tr></table>"
                                 << "0|750|2250";
        // The columns ask for 3000 and 1000, more than the page holds, so they keep their 3 to 1
        // ratio: three quarters and one quarter of the body.
        QTest::newRow("lengths past the page shrink to it in proportion")
            << "<table cellpadding=0><col width=3000><col width=1000><tr><td>a</td><td>b</td>"
               "</tr></table>"
            << "0|0.75W|W";
        // Only the second column's cell sets a width, 40%; the first column takes the other 60%.
        QTest::newRow("a cell's width sets its column")
            << "<table width=100% cellpadding=0><tr><td>a</td><td width=40%>b</td></tr>"
               "<tr><td>c</td><td>d</td></tr></table>"
            << "0|0.6W|W";
        // The first column takes its 20% and the two unset columns split the remaining 80%
        // equally, 40% each.
        QTest::newRow("unset columns take what is left")
            << "<table width=100% cellpadding=0><col width=20%><tr><td>a</td><td>b</td>"
               "<td>b</td></tr></table>"
            << "0|0.2W|0.6W|W";
        // The 1% column grows to the width of "Outstanding" and the other column gives up the
        // difference.
        QTest::newRow("a set width never cuts the longest word")
            << "<table width=100% cellpadding=0><col width=1%><col width=99%><tr>"
               "<td>Outstanding</td><td>b</td></tr></table>"
            << "0|+Outstanding|W";
        // With no widths set, each column is as wide as its widest text plus padding on both
        // sides: "abc" in the first, "longer text" in the second.
        QTest::newRow("as wide as the content")
            << "<table cellpadding=2><tr><td>ab</td><td>longer text</td></tr>"
               "<tr><td>abc</td><td>x</td></tr></table>"
            << "0|+abc|+longer text";
        // The spanning cell is left out of the column widths, which come only from "ab" and "c".
        QTest::newRow("a spanning cell widens no column")
            << "<table cellpadding=2><tr><td>ab</td><td>c</td></tr>"
               "<tr><td colspan=2>a spanning cell</td></tr></table>"
            << "0|+ab|+c";
    }
    void columnWidths() {
        QFETCH(QString, table);
        QFETCH(QString, edges);
        // Every table gets border=1 so columnEdges has lines to read. QString::replace changes
        // table itself, so the parse below reads the bordered HTML too.
        const LaidOutPages laid = layOut(table.replace("<table", "<table border=1"));
        const Table t = readReportHtml(table).blocks.first().table;
        // The padding comes from the parsed table, so the word-width edges use the same padding
        // the layout reads from the HTML.
        const QList<qreal> expected = expectedEdges(edges, laid.body.width(), t.padding);
        const QList<qreal> found = columnEdges(laid);
        // Counts are compared first, so the loop below never indexes past either list.
        QCOMPARE(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(
                qAbs(found[i] - expected[i]) < 0.5,
                qPrintable(
                    QStringLiteral("edge %1 at %2, not %3").arg(i).arg(found[i]).arg(expected[i])));
    }

    // Long text in every column: the table takes the page's width and shares it so that no
    // column is narrower than its longest word, and no text crosses into the next column.
    void wideContentSharesThePage() {
        const QString longWord = QStringLiteral("Unbreakablewordhere");
        const QString html = QStringLiteral("<table border=1><tr><td>%1 %2</td><td>%3</td>"
                                            "<td>%4</td></tr></table>")
                                 .arg(QString("word ").repeated(80), longWord,
                                      QString("other text ").repeated(60), longWord);
        const LaidOutPages laid = layOut(html);
        const QList<qreal> edges = columnEdges(laid);
        // Four edges are the three columns' left and right borders; the last must sit on the
        // body's right.
        QCOMPARE(edges.size(), 4);
        QVERIFY(qAbs(edges.last() - laid.body.width()) < 0.5);
        for (int c : {0, 2})
            QVERIFY(edges[c + 1] - edges[c] >= wordWidth(longWord) + 2 * 20 - 0.5);
        for (const PageText& t : bodyTexts(laid, 0)) {
            const qreal x = t.origin.x() - laid.body.left();
            // upper_bound gives the first edge right of x, which is the right border of the column
            // the text starts in. E.g. edges 0, 100, 300, 600 and x at 150 give index 2, so the
            // text must end by 300; an index of 0 or past the end means the text started outside
            // the table.
            const auto column = std::upper_bound(edges.begin(), edges.end(), x) - edges.begin();
            QVERIFY(column >= 1 && column < edges.size());
            QVERIFY2(x + wordWidth(t.text) <= edges[column] + 0.5, qPrintable(t.text));
        }
        requireInsideTheBody(laid);
    }

    void headingRowsStartEveryPage() {
        const LaidOutPages laid =
            layOut("<p>Before</p><table><thead><tr><th>Code</th><th>Qty</th></tr></thead>" +
                   rows(150, "<tr><td>row %1</td><td>5</td></tr>") + "</table><p>After</p>");
        // 150 rows fill at least three pages, so the heading must repeat on more than one
        // continuation page.
        QVERIFY(laid.pages.size() >= 3);
        QStringList all;
        for (int p = 0; p < laid.pages.size(); ++p) {
            const QStringList lines = bodyLines(laid, p);
            const qsizetype code = lines.indexOf("Code");
            QVERIFY2(code >= 0 && lines.count("Code") == 1, qPrintable(lines.join(',')));
            // Nothing of the table comes above its heading on a page.
            QVERIFY(p == 0 ? code == 1 : code == 0);
            // The heading and the texts repeated on every row are dropped. What is left must be
            // Before, each row once in order, then After, so no row is lost or repeated at a
            // break.
            for (const QString& line : lines)
                if (line != "Code" && line != "Qty" && line != "5")
                    all << line;
        }
        QStringList expected{"Before"};
        for (int i = 1; i <= 150; ++i)
            expected << QStringLiteral("row %1").arg(i);
        expected << "After";
        QCOMPARE(all, expected);
        requireInsideTheBody(laid);
    }

    // A table that starts where its heading and first row no longer fit starts on the next page,
    // rather than leaving its heading alone at the bottom.
    void headingStaysWithTheFirstRow() {
        const QString filler = rows(200, "<div>filler %1</div>");
        const LaidOutPages plain = layOut(filler);
        const int fillerPages = int(plain.pages.size());
        // As many lines again as there are from the last filler line to the bottom, less one.
        const QList<PageText> last = bodyTexts(plain, fillerPages - 1);
        // Needs at least two body lines on the filler's last page; their distance is the line
        // height.
        const qreal lineHeight = last[1].origin.y() - last[0].origin.y();
        const int room = int((plain.body.bottom() - last.last().origin.y()) / lineHeight);
        const LaidOutPages laid =
            layOut(filler + rows(std::max(room - 1, 0), "<div>more %1</div>") +
                   "<table><thead><tr><th>Code</th></tr></thead><tr><td>first</td></tr>"
                   "<tr><td>second</td></tr></table>");
        const QStringList lastLines = bodyLines(laid, int(laid.pages.size()) - 1);
        // QList::startsWith is true only when the last page's first text is "Code", so the heading
        // has moved with the first row instead of being left on the page before.
        QVERIFY2(lastLines.startsWith("Code") && lastLines.contains("first"),
                 qPrintable(lastLines.join(',')));
        requireInsideTheBody(laid);
    }

    // A row taller than a page cannot move whole to the next one: it goes on over as many pages
    // as it needs, under the heading on each, with none of its lines lost off the paper.
    void aRowTallerThanAPageGoesOnOverPages_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("heading");
        QTest::newRow("two pages") << 90 << true;
        QTest::newRow("several pages") << 400 << true;
        QTest::newRow("without a heading") << 200 << false;
    }
    void aRowTallerThanAPageGoesOnOverPages() {
        QFETCH(int, lines);
        QFETCH(bool, heading);
        // The tall cell holds the given number of lines, one per <br>; the third cell holds half
        // as many, so it ends partway down the row.
        const QString cell = rows(lines, "line %1<br>");
        const LaidOutPages laid =
            layOut(QStringLiteral("<p>Before</p><table border=1 bgcolor=#eeeeee>%1"
                                  "<tr><td>short</td><td>%2</td><td>%3</td></tr>"
                                  "<tr><td>next row</td></tr></table><p>After</p>")
                       .arg(heading ? "<thead><tr><th>H</th></tr></thead>" : "", cell,
                            rows(lines / 2, "half %1<br>")));
        QVERIFY(laid.pages.size() >= 2);
        requireInsideTheBody(laid);
        QStringList full, half;
        QStringList rest;
        for (int p = 0; p < laid.pages.size(); ++p) {
            const QStringList onPage = bodyLines(laid, p);
            // With a heading, it appears exactly once on every page the row crosses.
            if (heading)
                QCOMPARE(onPage.count("H"), 1);
            for (const QString& line : onPage) {
                if (line.startsWith("line "))
                    full << line;
                else if (line.startsWith("half "))
                    half << line;
                else if (line != "H")
                    rest << line;
            }
        }
        QCOMPARE(full, rows(lines, "line %1|").split('|', Qt::SkipEmptyParts));
        QCOMPARE(half, rows(lines / 2, "half %1|").split('|', Qt::SkipEmptyParts));
        // "short" appears once, on the row's first page, and "next row" only after the tall row
        // has ended.
        QCOMPARE(rest, (QStringList{"Before", "short", "next row", "After"}));
        // The row's lines and borders stay within the body too.
        for (const PageItems& page : laid.pages)
            for (const QLineF& l : page.lines)
                QVERIFY(l.y1() >= laid.body.top() - 0.5 && l.y2() <= laid.body.bottom() + 0.5);
    }

    void longParagraphsGoOnOverPages() {
        QStringList words;
        // 3000 distinct words, so a dropped, repeated or reordered word shows in the comparison.
        for (int i = 1; i <= 3000; ++i)
            words << QStringLiteral("w%1").arg(i);
        const LaidOutPages laid = layOut("<p>" + words.join(' ') + "</p>");
        QVERIFY(laid.pages.size() >= 3);
        QStringList read;
        for (int p = 0; p < laid.pages.size(); ++p)
            for (const QString& line : bodyLines(laid, p))
                read += line.split(' ');
        QCOMPARE(read, words);
        requireInsideTheBody(laid);
    }

    void pageBreaks_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("pages"); // each page's lines, pages apart by '/'
        const QString before = QStringLiteral(" style=\"page-break-before: always\"");
        // A comma joins lines on one page and a slash separates pages: "a/b" is two pages, "a,b"
        // one.
        QTest::newRow("a break starts a page") << "<p>a</p><p" + before + ">b</p>"
                                               << "a/b";
        // A break on the very first block adds no empty page before it.
        QTest::newRow("none before anything") << "<p" + before + ">a</p><p>b</p>"
                                              << "a,b";
        // An empty div asking for a break, followed by a paragraph asking for one, gives a single
        // break, not an empty page between them.
        QTest::newRow("two together make one")
            << "<p>a</p><div" + before + "></div><p" + before + ">b</p>"
            << "a/b";
        QTest::newRow("before a table")
            << "<p>a</p><table" + before + "><tr><td>b</td></tr></table>"
            << "a/b";
        // The loose text "c" after the heading stays on the heading's page.
        QTest::newRow("before a heading") << "<p>a</p><h2" + before + ">b</h2>c"
                                          << "a/b,c";
        // Empty HTML must read back as an empty string, which holds for no pages and for one page
        // with no lines alike.
        QTest::newRow("nothing at all") << ""
                                        << "";
    }
    void pageBreaks() {
        QFETCH(QString, html);
        QFETCH(QString, pages);
        const LaidOutPages laid = layOut(html);
        QStringList read;
        for (int p = 0; p < laid.pages.size(); ++p)
            read << bodyLines(laid, p).join(',');
        QCOMPARE(read.join('/'), pages);
    }

    void pageNumbersAndTitle_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1 << "" << 1;
        QTest::newRow("three pages with a title") << 130 << "Stock List" << 3;
    }
    void pageNumbersAndTitle() {
        QFETCH(int, rows);
        QFETCH(QString, title);
        QFETCH(int, pages);
        // ::rows names the namespace helper, which the local int rows hides. An empty title still
        // writes an empty title element, which must add no footer text.
        const LaidOutPages laid = layOut(QStringLiteral("<title>%1</title>").arg(title) +
                                         ::rows(rows, "<p>paragraph %1</p>"));
        QCOMPARE(laid.pages.size(), pages);
        for (int p = 0; p < pages; ++p) {
            const QList<PageText> footer = footerTexts(laid, p);
            // One footer text for the page number, and a second for the title when there is one.
            QCOMPARE(footer.size(), title.isEmpty() ? 1 : 2);
            const PageText& number = footer[0];
            QCOMPARE(number.text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
            // Its right end on the body's right edge, in the bottom margin.
            const QFontMetricsF metrics(laid.fonts[size_t(number.font)]);
            // The number's right end lies on the body's right edge to within half a unit.
            QVERIFY(qAbs(number.origin.x() + metrics.horizontalAdvance(number.text) -
                         laid.body.right()) < 0.5);
            // The baseline lies under the body, and the descent below it still fits on the paper.
            QVERIFY(number.origin.y() > laid.body.bottom() &&
                    number.origin.y() + metrics.descent() < laid.paper.height());
            if (!title.isEmpty()) {
                QCOMPARE(footer[1].text, title);
                // The title starts at the body's left, on the page number's baseline.
                QCOMPARE(footer[1].origin, QPointF(laid.body.left(), number.origin.y()));
            }
        }
    }

    // Paper of any size gets the same content, laid out again to its own width.
    void narrowPaperWrapsWhatWideKeepsOnALine() {
        const QString html = QStringLiteral("<p>%1</p>").arg(QString("word ").repeated(40));
        // Transposing gives landscape paper; the narrow sheet is half the width at the same
        // height.
        const LaidOutPages wide = layOut(html, a4().transposed());
        const LaidOutPages narrow = layOut(html, QSizeF(a4().width() / 2, a4().height()));
        // The same 40 words need more lines on the narrow sheet's first page than on the wide one.
        QVERIFY(bodyLines(wide, 0).size() < bodyLines(narrow, 0).size());
        requireInsideTheBody(wide);
        requireInsideTheBody(narrow);
    }
};

QUORVEX_TEST(PageLayoutTest)
#include "tst_pagelayout.moc"
