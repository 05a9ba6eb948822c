/*
 * Checks readReportHtml by writing the ReportContent it returns as a short text and comparing that
 * with one expected string per data row. Each text block, table and chart is written as one line
 * in the notation shown below. Cells and spans are written into the line of their block, and dump
 * joins the lines with newlines. The four data-driven slots share addColumns and compareRead, so
 * each _data slot only adds html and read rows. titleAndOrientation instead checks the content's
 * title and landscape flag directly.
 */
#include "htmlreader.h"
#include "testrunner.h"

#include <QtTest>

namespace {

// What the reader made, one line a block, so that a table row can say it whole:
//   p|r(80,40) 'plain' b'bold' bi@76'small bold italic' / 'after a line break'
//   table(border,pad=30,w=50%,cols=30%;40,head=1) [b'H'|c, 'x'|r *2 w=300 bg=#ff0000] [...]
//   hr   break   chart 'title' [legend] label=1,2.5 ...
QString spansOf(const Paragraph& p) {
    QStringList out;
    for (const Span& s : p.spans) {
        // A line break is written as a lone slash and carries no style or text.
        if (s.lineBreak) {
            out << QStringLiteral("/");
            continue;
        }
        // Marks go in the order b, i, u, then @size, so bold italic text reads bi'...'. The size
        // is shown only when it differs from that of a default TextStyle.
        QString mark;
        if (s.style.flags & TextStyle::Bold)
            mark += u'b';
        if (s.style.flags & TextStyle::Italic)
            mark += u'i';
        if (s.style.flags & TextStyle::Underline)
            mark += u'u';
        if (s.style.size != TextStyle().size)
            mark += QStringLiteral("@%1").arg(s.style.size);
        // Text goes in quotes after its marks with its blanks kept, so b' b' shows a leading blank
        // inside the bold.
        out << QStringLiteral("%1'%2'").arg(mark, s.text);
    }
    return out.join(u' ');
}

QString alignOf(Qt::Alignment align) {
    // Right is tested before centre, so an alignment holding both prints |r; left and any other
    // alignment print nothing.
    if (align & Qt::AlignRight)
        return QStringLiteral("|r");
    if (align & Qt::AlignHCenter)
        return QStringLiteral("|c");
    return {};
}

QString lengthOf(const Length& l) {
    // Percent lengths carry a % sign and others print as their bare number, so cols=30%;300 mixes
    // both.
    return l.percent ? QStringLiteral("%1%").arg(l.value) : QString::number(l.value);
}

QString cellOf(const TableCell& cell) {
    QString out = spansOf(cell.content) + alignOf(cell.content.align);
    // Colspan is shown only when it is not 1, and width and background only when set, so a plain
    // cell is just its spans and alignment.
    if (cell.colspan != 1)
        out += QStringLiteral(" *%1").arg(cell.colspan);
    if (cell.width.isSet())
        out += QStringLiteral(" w=") + lengthOf(cell.width);
    if (cell.background.isValid())
        out += QStringLiteral(" bg=") + cell.background.name();
    return out;
}

QString tableOf(const Table& t) {
    QStringList traits;
    if (t.border)
        traits << QStringLiteral("border");
    // Padding prints only when it differs from a default Table's. Padding and lengths print as the
    // reader stores them, which need not be the numbers in the markup, as cellpadding=3 reading
    // pad=30 shows.
    if (t.padding != Table().padding)
        traits << QStringLiteral("pad=%1").arg(t.padding);
    if (t.width.isSet())
        traits << QStringLiteral("w=") + lengthOf(t.width);
    if (!t.columnWidths.isEmpty()) {
        QStringList cols;
        for (const Length& l : t.columnWidths)
            cols << lengthOf(l);
        traits << QStringLiteral("cols=") + cols.join(u';');
    }
    if (t.headerRows)
        traits << QStringLiteral("head=%1").arg(t.headerRows);
    QString out = QStringLiteral("table");
    if (!traits.isEmpty())
        out += u'(' + traits.join(u',') + u')';
    for (const TableRow& row : t.rows) {
        QStringList cells;
        for (const TableCell& cell : row.cells)
            cells << cellOf(cell);
        // Each row becomes a bracketed list of its cells, separated by a comma and a blank.
        out += QStringLiteral(" [%1]").arg(cells.join(QStringLiteral(", ")));
    }
    return out;
}

QString chartOf(const Chart& c) {
    QString out = QStringLiteral("chart '%1'").arg(c.title);
    // The legend is shown only when it has entries, joined with |. Each row then adds
    // label=values, with numbers through QString::number, so 1 prints with no decimals and 2.5
    // stays 2.5.
    if (!c.legend.isEmpty())
        out += QStringLiteral(" [%1]").arg(c.legend.join(u'|'));
    for (const ChartRow& row : c.rows) {
        QStringList values;
        for (double v : row.values)
            values << QString::number(v);
        out += QStringLiteral(" %1=%2").arg(row.label, values.join(u','));
    }
    return out;
}

QString dump(const ReportContent& content) {
    QStringList blocks;
    for (const Block& b : content.blocks) {
        switch (b.kind) {
        case Block::Kind::Text: {
            const Paragraph& p = b.paragraph;
            QString head = QStringLiteral("p") + alignOf(p.align);
            // Spacing is written as (before,after) only when either is non-zero, which is how
            // p(0,60) and a bare div's p differ.
            if (p.spaceBefore || p.spaceAfter)
                head += QStringLiteral("(%1,%2)").arg(p.spaceBefore).arg(p.spaceAfter);
            blocks << head + u' ' + spansOf(p);
            break;
        }
        case Block::Kind::Grid:
            blocks << tableOf(b.table);
            break;
        case Block::Kind::Rule:
            blocks << QStringLiteral("hr");
            break;
        case Block::Kind::PageBreak:
            blocks << QStringLiteral("break");
            break;
        case Block::Kind::Chart:
            blocks << chartOf(b.chart);
            break;
        }
    }
    return blocks.join(u'\n');
}

// The columns shared by tags, entities, attributes and brokenMarkup, which compareRead fetches by
// these names.
void addColumns() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("read");
}

// Must run inside a test slot, since QFETCH reads that slot's current data row.
void compareRead() {
    QFETCH(QString, html);
    QFETCH(QString, read);
    QCOMPARE(dump(readReportHtml(html)), read);
}

} // namespace

class HtmlReaderTest : public QObject {
    Q_OBJECT

private slots:
    void tags_data() {
        addColumns();
        // A blank goes with the text after it, into that text's style.
        QTest::newRow("inline styles nest")
            << "<p>a <b>b <i>c</i></b> <u>d</u> <strong>e</strong><em>f</em></p>"
            << "p(0,60) 'a' b' b' bi' c' u' d' b' e' i'f'";
        // Small text inside big gives @91 rather than @76, so small scales the size around it
        // instead of setting a fixed one.
        QTest::newRow("small and big") << "<div>x<small>s</small><big>g<small>t</small></big></div>"
                                       << "p 'x' @76's' @108'g' @91't'";
        // h1 and h3 get sizes 160 and 110, while h6 is bold at the default size and shows no @.
        // Every heading is spaced (80,40), p is spaced (0,60), and div has no spacing.
        QTest::newRow("headings")
            << "<h1>Big</h1><h3>Mid</h3><h6>Least</h6><p>Body</p>"
            << "p(80,40) b@160'Big'\np(80,40) b@110'Mid'\np(80,40) b'Least'\np(0,60) 'Body'";
        QTest::newRow("line breaks, the last one dropped")
            << "<div>one<br>two<br/>three<br /></div>"
            << "p 'one' / 'two' / 'three'";
        // The page-break styles are matched in any case. Each gives a break block of its own
        // before the paragraph it starts.
        QTest::newRow("rules and page breaks")
            << "<p>a</p><hr><p style=\"page-break-before: always\">b</p>"
               "<div style=\"BREAK-BEFORE:page\">c</div>"
            << "p(0,60) 'a'\nhr\nbreak\np(0,60) 'b'\nbreak\np 'c'";
        // center aligns its own text and each block inside it, and align=centre spelled that way
        // also centres.
        QTest::newRow("alignment") << "<p align=\"right\">r</p><center>c<div>d</div></center>"
                                      "<div align=centre>e</div><p>l</p>"
                                   << "p|r(0,60) 'r'\np|c 'c'\np|c 'd'\np|c 'e'\np(0,60) 'l'";
        QTest::newRow("list items") << "<ul><li>one</li><li>two</li></ul>"
                                    << QString::fromUtf8("p '\u2022 one'\np '\u2022 two'");
        // Tags the reader does not know are dropped, but their text and the single blanks between
        // them stay.
        QTest::newRow("unknown tags keep their text")
            << "<div>a <blink>b</blink> <font color=red>c</font> <span>d</span></div>"
            << "p 'a b c d'";
        // Style and script content is dropped even when it holds tags, and the closing SCRIPT tag
        // matches in any case.
        QTest::newRow("script and style hold no text")
            << "<style>p { color: red }</style><script>var a = \"<p>x</p>\";</script>"
               "<SCRIPT>b()</Script><div>text</div>"
            << "p 'text'";
        // Comments, doctypes and processing instructions are dropped, and the text on either side
        // joins with no blank.
        QTest::newRow("comments and declarations")
            << "<!DOCTYPE html><?xml version=\"1.0\"?><div>a<!-- <b>hidden</b> -->b</div>"
            << "p 'ab'";
        // Runs of blanks, tabs and newlines become one blank and are trimmed at a block's edges,
        // so the empty space between divs gives no block.
        QTest::newRow("blanks collapse") << "<div>  a \n\t b\r\n</div>  <div> c </div>"
                                         << "p 'a b'\np 'c'";
        QTest::newRow("table with its attributes")
            << "<table border=1 cellpadding=3 width=\"50%\"><col width=\"30%\"><col width=40>"
               "<tr><th>H</th><td align=right bgcolor=\"#ff0000\" colspan=2 width=40>x</td></tr>"
               "</table>"
            << "table(border,pad=30,w=50%,cols=30%;300) [b'H'|c, 'x'|r *2 w=300 bg=#ff0000]";
        // The row's alignment and colour reach each of its cells. A cell's own bgcolor wins, and
        // th keeps its bold but takes the row's right alignment.
        QTest::newRow("a row's align and colour reach its cells")
            << "<table><tr align=right bgcolor=\"#00ff00\"><td>a</td><th bgcolor=blue>b</th>"
               "</tr><tr><td>c</td></tr></table>"
            << "table ['a'|r bg=#00ff00, b'b'|r bg=#0000ff] ['c']";
        // thead rows come first and tfoot rows last, whatever their order in the markup, and
        // head=2 counts the two thead rows.
        QTest::newRow("heading rows first, footer rows last")
            << "<table><tfoot><tr><td>F</td></tr></tfoot><tbody><tr><td>B</td></tr></tbody>"
               "<thead><tr><th>H1</th></tr><tr><th>H2</th></tr></thead></table>"
            << "table(head=2) [b'H1'|c] [b'H2'|c] ['B'] ['F']";
        QTest::newRow("blocks in a cell are lines")
            << "<table><tr><td><h1>x</h1>y<p>z</p></td></tr></table>"
            << "table [b@160'x' / 'y' / 'z']";
        // A nested table's rows become lines of the outer cell, with the cells of a row joined by
        // a blank.
        QTest::newRow("a table in a cell is lines of it")
            << "<table><tr><td>a<table><tr><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>e"
               "</td></tr></table>"
            << "table ['a' / 'b c' / 'd' / 'e']";
        // The legend is split on | and trimmed, and so is the label. Values that are not finite
        // numbers, x and 1e999, read as 0. Width and height are not part of the dump.
        QTest::newRow("chart")
            << "<chart title=\"Sales\" legend=\"in | out\" width=50% height=40mm>"
               "<chartrow label=\" Jan \" values=\"1 2.5\">"
               "<chartrow label=Feb values=\"x 1e999 3\"></chart><p>after</p>"
            << "chart 'Sales' [in|out] Jan=1,2.5 Feb=0,0,3\np(0,60) 'after'";
    }
    void tags() { compareRead(); }

    void entities_data() {
        addColumns();
        // &nbsp; becomes U+00A0, which the blank collapsing does not remove.
        QTest::newRow("named")
            << "<div>&amp;&lt;&gt;&quot;&apos;&nbsp;&pound;&euro;&copy;&reg;&ndash;&mdash;&hellip;"
               "&middot;&deg;</div>"
            << QString::fromUtf8("p '&<>\"'\u00a0£€©®–—…·°'");
        QTest::newRow("numbers") << "<div>&#65;&#x42;&#X43;&#233;&#8364;</div>"
                                 << QString::fromUtf8("p 'ABCé€'");
        // Characters past U+FFFF decode whether written in hex or decimal, and private-use code
        // points are kept.
        QTest::newRow("numbers past the first plane and private use")
            << "<div>&#x1F600; &#128512; &#xFB01; &#xE000;</div>"
            << QString::fromUtf8("p '\U0001F600 \U0001F600 \uFB01 \uE000'");
        // &amp;lt; decodes to &lt; and stops there, with no second pass.
        QTest::newRow("decoded once") << "<div>&amp;lt; &amp;amp;</div>"
                                      << "p '&lt; &amp;'";
        // Unknown names, names in the wrong case and names without a semicolon stay as written.
        QTest::newRow("unknown names stay") << "<div>&bogus; &AMP &copy</div>"
                                            << "p '&bogus; &AMP &copy'";
        // Zero, surrogates, code points past U+10FFFF, empty digits, signs and numbers too long to
        // hold are all kept as written.
        QTest::newRow("numbers that are no character stay")
            << "<div>&#0; &#xD800; &#xDFFF; &#x110000; &#; &#x; &#-5; &#99999999999;</div>"
            << "p '&#0; &#xD800; &#xDFFF; &#x110000; &#; &#x; &#-5; &#99999999999;'";
        QTest::newRow("a lone ampersand") << "<div>Smith & Sons; & x;</div>"
                                          << "p 'Smith & Sons; & x;'";
        QTest::newRow("in attributes")
            << "<chart title=\"A &amp; B &lt;c&gt;\"><chartrow label=\"&pound;5\" values=\"1\">"
               "</chart>"
            << QString::fromUtf8("chart 'A & B <c>' £5=1");
        // The title's text is no block, and a div holding only &nbsp; still gives a paragraph.
        QTest::newRow("in a title")
            << "<title>X &amp; Y</title><div>&nbsp;</div>" << QString::fromUtf8("p '\u00a0'");
    }
    void entities() { compareRead(); }

    void attributes_data() {
        addColumns();
        QTest::newRow("quoted either way or not at all")
            << "<div align=\"right\">a</div><div align='center'>b</div><div align=right>c</div>"
            << "p|r 'a'\np|c 'b'\np|r 'c'";
        QTest::newRow("names and values in capitals") << "<DIV ALIGN=RIGHT>a</DIV>"
                                                      << "p|r 'a'";
        QTest::newRow("blanks around the equals sign") << "<div align = \"right\" >a</div>"
                                                       << "p|r 'a'";
        // A > inside quotes does not end the tag, so the align after it is still read.
        QTest::newRow("a quoted greater-than") << "<div title=\"a>b\" align=\"right\">c</div>"
                                               << "p|r 'c'";
        QTest::newRow("one without a value")
            << "<table><tr><td nowrap align=right>x</td></tr></table>"
            << "table ['x'|r]";
        // When an attribute appears twice, the first value is used.
        QTest::newRow("the first of two counts") << "<div align=right align=center>a</div>"
                                                 << "p|r 'a'";
        // Out-of-range numbers are held to limits: cellpadding 99 reads pad=200 and -4 reads 0,
        // and colspan 1000 reads 100. Colspan 0 or -3 falls back to 1, and border=x, width=abc and
        // width=-5 are dropped.
        QTest::newRow("numbers out of range or not numbers")
            << "<table cellpadding=99 border=x width=abc><tr><td colspan=0>a</td>"
               "<td colspan=1000>b</td><td colspan=-3 width=-5>c</td></tr></table>"
               "<table cellpadding=-4><tr><td>d</td></tr></table>"
            << "table(pad=200) ['a', 'b' *100, 'c']\ntable(pad=0) ['d']";
        // Pixel lengths are trimmed and converted, 200px to 1500 and 20px to 150, while a percent
        // keeps its decimals.
        QTest::newRow("lengths in pixels and percent")
            << "<table width=200px><col width=\"10.5%\"><col width=\" 20px \"><tr><td>a</td></tr>"
               "</table>"
            << "table(w=1500,cols=10.5%;150) ['a']";
        // A colour name that does not parse is ignored, so the cell takes the row's colour.
        QTest::newRow("a colour that is none")
            << "<table><tr bgcolor=\"#00ff00\"><td bgcolor=notacolour>a</td></tr></table>"
            << "table ['a' bg=#00ff00]";
    }
    void attributes() { compareRead(); }

    void brokenMarkup_data() {
        addColumns();
        QTest::newRow("an unclosed style ends with its block") << "<p>a <b>b</p><p>c</p>"
                                                               << "p(0,60) 'a' b' b'\np(0,60) 'c'";
        // Closing b also ends the i opened inside it, so z after the crossing closings has no
        // style.
        QTest::newRow("closings that cross") << "<div><b>x<i>y</b>z</i></div>"
                                             << "p b'x' bi'y' 'z'";
        // Closings that match nothing open are ignored, and only the text stays.
        QTest::newRow("closings of nothing") << "</b></p></td></tr></table></chart></thead>text"
                                             << "p 'text'";
        // A < that does not start a tag is kept as text.
        QTest::newRow("less-than signs in text") << "<div>a < b <3 c <= d</div>"
                                                 << "p 'a < b <3 c <= d'";
        QTest::newRow("a tag cut off at the end") << "<div>text<b"
                                                  << "p 'text'";
        QTest::newRow("an attribute cut off at the end") << "<div>text<b class=\"x"
                                                         << "p 'text'";
        // An unclosed comment swallows the rest of the input, second div included, and an unclosed
        // script does the same below.
        QTest::newRow("a comment never closed") << "<div>a<!-- b</div><div>c</div>"
                                                << "p 'a'";
        QTest::newRow("a script never closed") << "<div>a<script>b</div>"
                                               << "p 'a'";
        // The open quote runs to the end, so the second div and its text are lost.
        QTest::newRow("a quote never closed takes the rest")
            << "<div>a</div><div align=\"right>b</div>"
            << "p 'a'";
        // Cell and row tags outside a table are ignored, and their text joins the paragraph around
        // them.
        QTest::newRow("cells outside a table") << "<div>a<td>b</td>c<tr></div>"
                                               << "p 'abc'";
        // An unclosed table is still output, and a new td ends the cell before it.
        QTest::newRow("a table never closed") << "<table><tr><td>a<td>b"
                                              << "table ['a', 'b']";
        QTest::newRow("cells without a row") << "<table><td>a</td><td>b</td></table>"
                                             << "table ['a', 'b']";
        // Tables with no cells give no block at all.
        QTest::newRow("empty tables and rows")
            << "<table><tr></tr></table><table></table><table><thead></thead></table><p>x</p>"
            << "p(0,60) 'x'";
        // A chart inside a cell is not drawn, and the text on either side of it joins.
        QTest::newRow("a chart in a table is not drawn")
            << "<table><tr><td>a<chart title=x><chartrow label=y values=1></chart>b</td></tr>"
               "</table>"
            << "table ['ab']";
        // Everything after an unclosed chart is lost, so the paragraph never appears.
        QTest::newRow("a chart never closed")
            << "<chart title=t><chartrow label=a values=1><p>lost</p>"
            << "chart 't' a=1";
        // h9 and h0 are not headings and keep only their text.
        QTest::newRow("a heading whose digit is out of range") << "<h9>a</h9><h0>b</h0>"
                                                               << "p 'ab'";
    }
    void brokenMarkup() { compareRead(); }

    void titleAndOrientation_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("none") << "<p>x</p>"
                              << "" << false;
        // Title text is decoded and its blanks are collapsed and trimmed.
        QTest::newRow("title blanks collapse") << "<TITLE>\n  Stock &amp;\n Prices </TITLE>"
                                               << "Stock & Prices" << false;
        // The meta name and content are matched in any case.
        QTest::newRow("landscape") << "<meta name=\"Orientation\" content=\"LANDSCAPE\">"
                                   << "" << true;
        QTest::newRow("portrait") << "<meta name=orientation content=portrait>"
                                  << "" << false;
        // Only a meta named orientation counts, whatever its content says.
        QTest::newRow("other meta") << "<meta name=author content=landscape>"
                                    << "" << false;
    }
    void titleAndOrientation() {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QFETCH(bool, landscape);
        const ReportContent content = readReportHtml(html);
        QCOMPARE(content.title, title);
        QCOMPARE(content.landscape, landscape);
    }
};

QUORVEX_TEST(HtmlReaderTest)
#include "tst_htmlreader.moc"
