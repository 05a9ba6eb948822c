/*
 * Lays report content out onto fixed-size pages, walking the blocks in order. Paragraph text is
 * split into words by wordsOf, broken into lines by LineBreaker and placed down the body
 * rectangle. Layout keeps a vertical cursor y_ and a used_ flag for the current page, and changes
 * page through ensureRoom or an explicit newPage, so nothing begins below the body on a page that
 * already holds something. Each table row is built at origin 0 as a RowBlock and then moved onto
 * the page, with heading rows placed again after each page change. Footers are added only once
 * every page exists, because they print the page total.
 */
#include "pagelayout.h"

#include "chartlayout.h"
#include "fontbook.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>

namespace {

constexpr double MarginSide = 15 * UnitsPerMm;
constexpr double MarginTop = 15 * UnitsPerMm;
constexpr double MarginBottom = 20 * UnitsPerMm; // the footer lives here
constexpr double FooterFromBottom = 12 * UnitsPerMm;
// Space left below every table and chart.
constexpr double TableGap = 80;
// Full height taken by a horizontal rule; the line itself is drawn at its middle.
constexpr double RuleHeight = 80;

// The text view points into the Paragraph's span text, so a fragment must not outlive that
// Paragraph.
struct Fragment {
    QStringView text; // into the content being laid out
    int font = 0;
    qreal width = 0;
};

// What a line may break before: a word made of one or more differently styled fragments, or a
// forced line break.
struct Word {
    // Nearly every word is one fragment, kept in the word rather than apart from it.
    QVarLengthArray<Fragment, 1> fragments;
    qreal width = 0;
    qreal space = 0; // width of the blank before it; 0 when glued to the word before
    bool lineBreak = false;
};

// The x of a run is measured from the line's left edge, before alignment is applied.
struct Run {
    qreal x = 0;
    int font = 0;
    QString text;
};

// The width is the sum of gaps and run widths. The height is the largest ascent plus the largest
// descent and leading among the fonts used on the line.
struct Line {
    QList<Run> runs;
    qreal width = 0;
    qreal ascent = 0;
    qreal height = 0;
};

// Splits spans on spaces; runs of blanks count as one. Text in a new span that directly follows a
// word, with no blank between, joins that word as another fragment, so a word restyled part way
// through is never broken inside. For example, spans "bold" and "er text" give the words [bold|er]
// and [text], and the second word's space is measured in the second span's font.
QList<Word> wordsOf(const Paragraph& para, FontBook& book) {
    QList<Word> words;
    bool blank = false;
    bool glue = false; // the next text continues the last word
    for (const Span& span : para.spans) {
        if (span.lineBreak) {
            Word w;
            w.lineBreak = true;
            words.append(w);
            blank = false;
            glue = false;
            continue;
        }
        const int font = book.fontFor(span.style);
        const qreal spaceWidth = book.widthOf(font, QStringLiteral(" "));
        qsizetype start = 0;
        const QString& t = span.text;
        // The <= lets the loop run once for an empty span and once past a trailing space. The
        // blank seen there carries into the next span and gives its first word a space.
        while (start <= t.size()) {
            qsizetype end = t.indexOf(u' ', start);
            if (end < 0)
                end = t.size();
            if (end > start) {
                Fragment f{QStringView(t).mid(start, end - start), font, 0};
                f.width = book.width(font, f.text);
                // A forced break clears glue, so text never joins onto a lineBreak word.
                if (glue && !blank && !words.isEmpty()) {
                    words.back().fragments.append(f);
                    words.back().width += f.width;
                } else {
                    Word w;
                    w.fragments.append(f);
                    w.width = f.width;
                    w.space = blank ? spaceWidth : 0;
                    words.append(w);
                }
                blank = false;
                glue = true;
            }
            if (end < t.size())
                blank = true;
            start = end + 1;
        }
    }
    return words;
}

// Fills lines greedily: a word that does not fit after what is already on the line finishes that
// line first. The width is raised to at least 1, so a zero or negative column still places
// something on each line.
class LineBreaker {
public:
    LineBreaker(FontBook& book, int defaultFont, qreal width)
        : book_(book), defaultFont_(defaultFont), width_(std::max<qreal>(width, 1)) {}

    QList<Line> lines(const QList<Word>& words) {
        for (const Word& w : words) {
            if (w.lineBreak) {
                finish();
                continue;
            }
            // A word starting a line gets no gap, so blanks never indent a line.
            qreal gap = line_.runs.isEmpty() ? 0 : w.space;
            if (!line_.runs.isEmpty() && line_.width + gap + w.width > width_) {
                finish();
                gap = 0;
            }
            // A word is cut only when it is too wide even for an empty line; one that merely does
            // not fit after other words has already moved to a new line above.
            if (line_.runs.isEmpty() && w.width > width_) {
                placeSplit(w);
                continue;
            }
            for (const Fragment& f : w.fragments) {
                append(f.text, f.font, f.width, gap);
                gap = 0;
            }
        }
        // A paragraph with no words still yields one empty line in its default font. A trailing
        // forced break adds no extra blank line, because that line was already finished.
        if (!line_.runs.isEmpty() || lines_.isEmpty())
            finish();
        return lines_;
    }

private:
    // A piece in the same font as the last run merges into that run, with one space added when
    // there is a gap. A different font starts a new run at the current width plus the gap. The
    // font is recorded either way, so finish sees every font on the line.
    void append(QStringView text, int font, qreal width, qreal gap) {
        if (!line_.runs.isEmpty() && line_.runs.back().font == font) {
            if (gap > 0)
                line_.runs.back().text += u' ';
            line_.runs.back().text += text;
        } else {
            line_.runs.append({line_.width + gap, font, text.toString()});
        }
        line_.width += gap + width;
        fonts_.append(font);
    }

    // A word wider than the line (a long code in a narrow column) is cut between characters.
    void placeSplit(const Word& w) {
        for (const Fragment& f : w.fragments) {
            QString piece;
            qreal pieceWidth = 0;
            for (const QChar c : f.text) {
                const qreal cw = book_.widthOf(f.font, QString(c));
                // Breaks before the character that would overflow, but never while the line is
                // still empty, so each line takes at least one character even when that character
                // alone is wider than the column.
                if (line_.width + pieceWidth + cw > width_ &&
                    (!piece.isEmpty() || !line_.runs.isEmpty())) {
                    if (!piece.isEmpty())
                        append(piece, f.font, pieceWidth, 0);
                    finish();
                    piece.clear();
                    pieceWidth = 0;
                }
                piece += c;
                pieceWidth += cw;
            }
            if (!piece.isEmpty())
                append(piece, f.font, pieceWidth, 0);
        }
    }

    // For example, fonts with ascents 8 and 10, descents 3 and 2 and leadings 1 and 0 give an
    // ascent of 10 and a height of 10 + 3 + 1 = 14.
    void finish() {
        if (fonts_.isEmpty())
            fonts_.append(defaultFont_);
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
        for (int f : fonts_) {
            ascent = std::max(ascent, book_.ascent(f));
            descent = std::max(descent, book_.descent(f));
            leading = std::max(leading, book_.leading(f));
        }
        line_.ascent = ascent;
        line_.height = ascent + descent + std::max<qreal>(leading, 0);
        lines_.append(line_);
        line_ = Line();
        fonts_.clear();
    }

    FontBook& book_;
    int defaultFont_;
    qreal width_;
    Line line_;
    QList<int> fonts_;
    QList<Line> lines_;
};

// Right wins over centre. For example, a room of 100 with 60 used gives 40 when right-aligned and
// 20 when centred.
qreal alignOffset(Qt::Alignment align, qreal room, qreal used) {
    if (align & Qt::AlignRight)
        return room - used;
    if (align & Qt::AlignHCenter)
        return (room - used) / 2;
    return 0;
}

// Text origins are baselines, so each run is placed at the line's top plus its ascent.
void emitLine(PageItems& page, const Line& line, Qt::Alignment align, qreal x, qreal width,
              qreal top) {
    const qreal dx = x + alignOffset(align, width, line.width);
    for (const Run& r : line.runs)
        page.texts.append({QPointF(dx + r.x, top + line.ascent), r.font, r.text});
}

// One table row laid out with its top at 0, placed on a page later.
struct RowBlock {
    qreal height = 0;
    PageItems items;
};

// A cell of a row with its lines broken to the column's width.
struct PlacedCell {
    // x is the cell's left edge measured from the table's left; width covers every spanned column,
    // padding included.
    qreal x = 0;
    qreal width = 0;
    QList<Line> lines;
    // Points into the Table, which must outlive the placed cells.
    const TableCell* cell = nullptr;
};

// book_ records fonts into out_.fonts, so out_ must stay declared before book_ for it to be built
// first. A Layout is used for a single run, because run moves out_ away.
class Layout {
public:
    Layout(const ReportContent& content, QSizeF paper, const QLocale& locale,
           const std::function<void(int)>& pageDone)
        : content_(content), locale_(locale), pageDone_(pageDone), book_(out_.fonts) {
        out_.paper = paper;
        // The body leaves out the side and top margins and the deeper bottom margin.
        out_.body = QRectF(MarginSide, MarginTop, paper.width() - 2 * MarginSide,
                           paper.height() - MarginTop - MarginBottom);
    }

    LaidOutPages run() {
        // A page is opened before any block, so page() always has a page to return.
        newPage();
        const auto& blocks = content_.blocks;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            switch (b.kind) {
            case Block::Kind::Text:
                // Tells the paragraph whether another block follows, which decides whether a
                // heading keeps lines after it.
                paragraph(b.paragraph, i + 1 < blocks.size());
                break;
            case Block::Kind::Grid:
                table(b.table);
                break;
            case Block::Kind::Rule:
                rule();
                break;
            case Block::Kind::PageBreak:
                // A break on a page that is still empty is ignored, so leading or repeated breaks
                // make no blank pages.
                if (used_)
                    newPage();
                break;
            case Block::Kind::Chart:
                chart(b.chart);
                break;
            }
        }
        // Added last, since every footer needs the final page count.
        footers();
        return std::move(out_);
    }

private:
    qreal bottom() const { return out_.body.bottom(); }

    // Each page's number of the whole at the right of the bottom margin and the report's title
    // at its left, on one baseline.
    void footers() {
        TextStyle style;
        style.size = 75;
        const int font = book_.fontFor(style);
        const qreal baseline = out_.paper.height() - FooterFromBottom;
        const auto count = out_.pages.size();
        for (qsizetype i = 0; i < count; ++i) {
            // For example, on a three-page report the second page reads "Page 2 of 3", placed so
            // that it ends at the body's right edge.
            const QString number = QStringLiteral("Page %1 of %2").arg(i + 1).arg(count);
            QList<PageText>& texts = out_.pages[i].texts;
            texts.append(
                {QPointF(out_.body.right() - book_.widthOf(font, number), baseline), font, number});
            if (!content_.title.isEmpty())
                texts.append({QPointF(out_.body.left(), baseline), font, content_.title});
        }
    }

    // Reports each finished page to pageDone with the number of pages so far. Nothing is reported
    // for the first call, which has no finished page.
    void newPage() {
        if (pageDone_ && !out_.pages.isEmpty())
            pageDone_(int(out_.pages.size()));
        out_.pages.append(PageItems());
        y_ = out_.body.top();
        used_ = false;
    }
    PageItems& page() { return out_.pages.back(); }

    // Changes page only when the current page already holds something. An item taller than the
    // body is therefore placed on a fresh page instead of starting page after page.
    void ensureRoom(qreal height) {
        if (used_ && y_ + height > bottom())
            newPage();
    }

    void paragraph(const Paragraph& para, bool followed) {
        const QList<Line> lines = LineBreaker(book_, book_.fontFor(para.style), out_.body.width())
                                      .lines(wordsOf(para, book_));
        // Space before is dropped at the top of a page.
        if (used_)
            y_ += para.spaceBefore;
        // A heading keeps a couple of lines of what follows it on its page.
        if (para.spaceBefore > 0 && followed && !lines.isEmpty())
            ensureRoom(lines.first().height * (lines.size() + 2));
        // The heading check above asks for the line count plus two, times the first line's height:
        // a one-line heading of height 20 needs 60 free. After that each line checks only its own
        // height, so a paragraph can split between any two lines.
        for (const Line& line : lines) {
            ensureRoom(line.height);
            emitLine(page(), line, para.align, out_.body.left(), out_.body.width(), y_);
            y_ += line.height;
            used_ = true;
        }
        y_ += para.spaceAfter;
    }

    // The rule moves to the next page whole when the rule's full height does not fit.
    void rule() {
        ensureRoom(RuleHeight);
        const qreal mid = y_ + RuleHeight / 2;
        page().lines.append(QLineF(out_.body.left(), mid, out_.body.right(), mid));
        y_ += RuleHeight;
        used_ = true;
    }

    // The width is the body's unless set, either as a percent of the body or as a length, and
    // never more than the body; 50% of a 1800-wide body gives 900. The height falls back to the
    // default when unset, is raised to the least height and is capped at the body height, so a
    // chart always fits on one page.
    void chart(const Chart& c) {
        const QRectF& body = out_.body;
        qreal width = body.width();
        if (c.width.isSet())
            width = std::min(width, c.width.percent ? width * c.width.value / 100 : c.width.value);
        const qreal height =
            std::min(std::max(c.height > 0 ? c.height : DefaultChartHeight, LeastChartHeight),
                     body.height());
        ensureRoom(height);
        const PageItems drawn =
            layOutChart(c, QRectF(body.left(), y_, width, height), book_, locale_);
        PageItems& p = page();
        p.strokes += drawn.strokes;
        p.fills += drawn.fills;
        p.lines += drawn.lines;
        p.texts += drawn.texts;
        y_ += height + TableGap;
        used_ = true;
    }

    // minimum is the widest single word and natural is the widest line when nothing wraps, both
    // without padding.
    struct CellWords {
        QList<Word> words;
        qreal minimum = 0;
        qreal natural = 0;
    };

    // Works in stages. First it gathers each column's minimum and natural width from single-span
    // cells. A column's set width comes from the table's own list, or else from the first
    // single-span cell that sets one. Set columns are then raised to their minimum, scaled down
    // together if they pass the table width, and the room left over goes to the automatic columns.
    QList<qreal> columnWidths(const Table& t, const std::vector<std::vector<CellWords>>& cells,
                              int columns) {
        const qreal available = out_.body.width();
        const qreal pad = 2.0 * t.padding;
        QList<qreal> minimum(columns, pad), natural(columns, pad);
        QList<Length> fixed(columns);
        // The table's own column widths win; a cell's width fills only a column the table leaves
        // unset.
        for (int c = 0; c < std::min<int>(columns, int(t.columnWidths.size())); ++c)
            fixed[c] = t.columnWidths[c];
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            int c = 0;
            const auto& row = t.rows[r].cells;
            for (qsizetype k = 0; k < row.size() && c < columns; ++k) {
                const TableCell& cell = row[k];
                // Spanning cells add nothing to minimum or natural widths; they still move the
                // column counter on by their span.
                if (cell.colspan == 1) {
                    minimum[c] = std::max(minimum[c], cells[size_t(r)][size_t(k)].minimum + pad);
                    natural[c] = std::max(natural[c], cells[size_t(r)][size_t(k)].natural + pad);
                    if (!fixed[c].isSet() && cell.width.isSet())
                        fixed[c] = cell.width;
                }
                c += cell.colspan;
            }
        }
        qreal tableWidth = available;
        if (t.width.isSet())
            tableWidth = std::min(available, t.width.percent ? available * t.width.value / 100
                                                             : t.width.value);
        QList<qreal> widths(columns, 0);
        qreal fixedSum = 0;
        for (int c = 0; c < columns; ++c) {
            if (fixed[c].isSet()) {
                widths[c] = fixed[c].percent ? tableWidth * fixed[c].value / 100 : fixed[c].value;
                fixedSum += widths[c];
            }
        }
        // Without a set table width, the table shrinks to what its columns want, capped at the
        // body width. For example, set columns totalling 300 plus automatic naturals of 200 and
        // 250 give 750.
        if (!t.width.isSet()) {
            qreal wanted = fixedSum;
            for (int c = 0; c < columns; ++c)
                if (!fixed[c].isSet())
                    wanted += natural[c];
            tableWidth = std::min(available, wanted);
        }
        // A set width never cuts a column's longest word (a heading such as "Outstanding") while
        // other set columns have room to spare; the room is taken from them in proportion.
        qreal short_ = 0;
        qreal slack = 0;
        // Each set column below its minimum is raised to it, and the others' room above their
        // minimum is tallied as slack.
        for (int c = 0; c < columns; ++c) {
            if (!fixed[c].isSet())
                continue;
            if (widths[c] < minimum[c]) {
                short_ += minimum[c] - widths[c];
                fixedSum += minimum[c] - widths[c];
                widths[c] = minimum[c];
            } else {
                slack += widths[c] - minimum[c];
            }
        }
        // For example, set column A has width 100 and minimum 150, and B has 300 and minimum 100.
        // Then short_ is 50 and slack is 200; A rises to 150 and B gives up 50·200/200 = 50, down
        // to 250.
        if (short_ > 0 && slack > 0) {
            const qreal give = std::min(short_, slack);
            for (int c = 0; c < columns; ++c)
                if (fixed[c].isSet() && widths[c] > minimum[c])
                    widths[c] -= give * (widths[c] - minimum[c]) / slack;
            fixedSum -= give;
        }
        // Automatic columns are still 0 here, so only set columns shrink, in proportion.
        if (fixedSum > tableWidth) {
            for (int c = 0; c < columns; ++c)
                widths[c] *= tableWidth / fixedSum;
            fixedSum = tableWidth;
        }
        const qreal rest = tableWidth - fixedSum;
        qreal sumMin = 0;
        qreal sumNatural = 0;
        int autoCount = 0;
        for (int c = 0; c < columns; ++c) {
            if (fixed[c].isSet())
                continue;
            sumMin += minimum[c];
            sumNatural += natural[c];
            ++autoCount;
        }
        // The cases are checked in order. With no text, columns share the rest equally. If the
        // naturals fit, each gets its natural plus extra in proportion to it, so a rest of 500
        // with naturals 200 and 100 gives 333.3 and 166.7. If only the minimums fit, each gets its
        // minimum plus room in proportion to what it wants beyond that. Otherwise the minimums are
        // scaled to the rest.
        for (int c = 0; c < columns; ++c) {
            if (fixed[c].isSet())
                continue;
            if (sumNatural <= 0)
                widths[c] = rest / autoCount;
            else if (sumNatural <= rest)
                widths[c] = natural[c] + (rest - sumNatural) * natural[c] / sumNatural;
            else if (sumMin <= rest && sumNatural > sumMin)
                widths[c] = minimum[c] +
                            (rest - sumMin) * (natural[c] - minimum[c]) / (sumNatural - sumMin);
            else
                widths[c] = sumMin > 0 ? minimum[c] * rest / sumMin : rest / autoCount;
        }
        return widths;
    }

    // A cell's width is the sum of its spanned columns. Cells past the last column are dropped,
    // and a span running past it is cut there. Lines are broken to the width inside the padding.
    QList<PlacedCell> placeCells(const Table& t, const TableRow& row,
                                 const std::vector<CellWords>& words, const QList<qreal>& widths) {
        QList<PlacedCell> placed;
        qreal x = 0;
        int column = 0;
        for (qsizetype k = 0; k < row.cells.size() && column < widths.size(); ++k) {
            const TableCell& cell = row.cells[k];
            qreal w = 0;
            for (int s = 0; s < cell.colspan && column < widths.size(); ++s)
                w += widths[column++];
            const qreal inner = w - 2.0 * t.padding;
            placed.append({x, w,
                           LineBreaker(book_, book_.fontFor(cell.content.style), inner)
                               .lines(words[size_t(k)].words),
                           &cell});
            x += w;
        }
        return placed;
    }

    // The row made of each cell's lines from `from` up to `to`: the whole row, or the part of a
    // row too tall for a page that fits on this one.
    RowBlock rowBlock(const Table& t, const QList<PlacedCell>& placed, const QList<qsizetype>& from,
                      const QList<qsizetype>& to) {
        // The row's height is that of the tallest cell's lines in range, plus padding. Every
        // background fills that full height, so the cells in a row line up.
        RowBlock block;
        for (qsizetype c = 0; c < placed.size(); ++c) {
            qreal h = 2.0 * t.padding;
            for (qsizetype i = from[c]; i < to[c]; ++i)
                h += placed[c].lines[i].height;
            block.height = std::max(block.height, h);
        }
        for (qsizetype c = 0; c < placed.size(); ++c) {
            const PlacedCell& p = placed[c];
            if (p.cell->background.isValid())
                block.items.fills.append(
                    {QRectF(p.x, 0, p.width, block.height), p.cell->background});
            qreal top = t.padding;
            for (qsizetype i = from[c]; i < to[c]; ++i) {
                const Line& l = p.lines[i];
                emitLine(block.items, l, p.cell->content.align, p.x + t.padding,
                         p.width - 2.0 * t.padding, top);
                top += l.height;
            }
            // Each cell draws only its left and top edges; the row's right and bottom edges are
            // added once after the loop.
            if (t.border) {
                block.items.lines.append(QLineF(p.x, 0, p.x, block.height));
                block.items.lines.append(QLineF(p.x, 0, p.x + p.width, 0));
            }
        }
        if (t.border && !placed.isEmpty()) {
            const qreal x = placed.back().x + placed.back().width;
            block.items.lines.append(QLineF(x, 0, x, block.height));
            block.items.lines.append(QLineF(0, block.height, x, block.height));
        }
        return block;
    }

    static QList<qsizetype> lineCounts(const QList<PlacedCell>& placed) {
        QList<qsizetype> counts;
        for (const PlacedCell& p : placed)
            counts << p.lines.size();
        return counts;
    }

    RowBlock layOutRow(const Table& t, const QList<PlacedCell>& placed) {
        return rowBlock(t, placed, QList<qsizetype>(placed.size(), 0), lineCounts(placed));
    }

    // A row taller than a page under its heading goes on over as many pages as it needs, cut
    // between lines, rather than running off the paper; each page's part takes the room left
    // and gets the heading above it. Every part holds a line of each cell that still has one.
    void placeTallRow(const Table& t, const QList<PlacedCell>& placed,
                      const std::function<void()>& nextPage, qreal x) {
        // For each cell, from is the first line not yet placed and to is the end of the part going
        // on this page.
        const QList<qsizetype> counts = lineCounts(placed);
        QList<qsizetype> from(placed.size(), 0);
        bool fresh = false; // nothing but the heading on the page yet
        for (;;) {
            const qreal room = bottom() - y_;
            QList<qsizetype> to = from;
            bool eachHasOne = true;
            for (qsizetype c = 0; c < placed.size(); ++c) {
                qreal h = 2.0 * t.padding;
                // Each cell takes as many of its remaining lines as fit in the room left, padding
                // included.
                while (to[c] < counts[c] && h + placed[c].lines[to[c]].height <= room)
                    h += placed[c].lines[to[c]++].height;
                // A cell with lines left that cannot fit even one line is handled in two ways.
                // Where the page holds more than the heading, the whole part moves on. On a fresh
                // page one line is forced in, so each pass makes progress.
                if (to[c] == from[c] && from[c] < counts[c]) {
                    if (!fresh)
                        eachHasOne = false;
                    else
                        ++to[c]; // a page can hold no less
                }
            }
            if (!eachHasOne) {
                nextPage();
                fresh = true;
                continue;
            }
            place(rowBlock(t, placed, from, to), x);
            // The row is finished once every cell has reached its line count.
            if (to == counts)
                return;
            from = to;
            nextPage();
            fresh = true;
        }
    }

    // The least part of a row: its padding and each cell's first line.
    static qreal firstLinesHeight(const Table& t, const QList<PlacedCell>& placed) {
        qreal h = 0;
        for (const PlacedCell& p : placed)
            if (!p.lines.isEmpty())
                h = std::max(h, p.lines.first().height);
        return h + 2.0 * t.padding;
    }

    // Rows are built at origin 0, so every item is moved by (x, y_).
    void place(const RowBlock& row, qreal x) {
        PageItems& p = page();
        const QPointF offset(x, y_);
        for (const PageFill& f : row.items.fills)
            p.fills.append({f.rect.translated(offset), f.colour});
        for (const QLineF& l : row.items.lines)
            p.lines.append(l.translated(offset));
        for (const PageText& t : row.items.texts)
            p.texts.append({t.origin + offset, t.font, t.text});
        y_ += row.height;
        used_ = true;
    }

    void table(const Table& t) {
        int columns = 0;
        std::vector<std::vector<CellWords>> cells(size_t(t.rows.size()));
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            int span = 0;
            for (const TableCell& cell : t.rows[r].cells) {
                CellWords cw;
                cw.words = wordsOf(cell.content, book_);
                // For example, the words "Net" (30) and "total" (40) with a space of 5 give a
                // natural width of 75 and a minimum of 40. A line's first word adds no space.
                qreal lineWidth = 0;
                for (const Word& w : cw.words) {
                    if (w.lineBreak) {
                        lineWidth = 0;
                        continue;
                    }
                    cw.minimum = std::max(cw.minimum, w.width);
                    lineWidth += (lineWidth > 0 ? w.space : 0) + w.width;
                    cw.natural = std::max(cw.natural, lineWidth);
                }
                cells[size_t(r)].push_back(std::move(cw));
                span += cell.colspan;
            }
            // The column count is the widest row, counted in spans.
            columns = std::max(columns, span);
        }
        // A table with no cells places nothing, not even the gap after it.
        if (columns == 0)
            return;
        const QList<qreal> widths = columnWidths(t, cells, columns);
        const qreal x = out_.body.left();

        QList<RowBlock> heading;
        qreal headingHeight = 0;
        // Heading rows are laid out once and placed again after every page change.
        for (int r = 0; r < t.headerRows; ++r) {
            heading.append(layOutRow(t, placeCells(t, t.rows[r], cells[size_t(r)], widths)));
            headingHeight += heading.back().height;
        }
        // A heading that would leave little room under it on every page is shown as rows of the
        // table, once.
        int firstRow = t.headerRows;
        // For example, on a body 1000 high a heading 600 high is shown once, as ordinary rows.
        if (headingHeight > out_.body.height() / 2) {
            heading.clear();
            headingHeight = 0;
            firstRow = 0;
        }
        const auto nextPage = [&] {
            newPage();
            for (const RowBlock& h : heading)
                place(h, x);
        };
        bool headingShown = false;
        for (qsizetype r = firstRow; r < t.rows.size(); ++r) {
            const QList<PlacedCell> placed = placeCells(t, t.rows[r], cells[size_t(r)], widths);
            const RowBlock row = layOutRow(t, placed);
            // A row that cannot fit on an empty page under the heading is split. A shorter row
            // always moves to the next page whole.
            if (row.height > out_.body.height() - headingHeight) {
                if (!headingShown) {
                    // The first part needs room for the heading and for each cell's first line,
                    // with padding.
                    ensureRoom(headingHeight + firstLinesHeight(t, placed));
                    for (const RowBlock& h : heading)
                        place(h, x);
                    headingShown = true;
                }
                placeTallRow(t, placed, nextPage, x);
                continue;
            }
            if (!headingShown) {
                ensureRoom(headingHeight + row.height);
                for (const RowBlock& h : heading)
                    place(h, x);
                headingShown = true;
            } else if (used_ && y_ + row.height > bottom()) {
                nextPage();
            }
            place(row, x);
        }
        // A table that has only heading rows still shows them.
        if (!headingShown) {
            ensureRoom(headingHeight);
            for (const RowBlock& h : heading)
                place(h, x);
        }
        y_ += TableGap;
    }

    const ReportContent& content_;
    const QLocale& locale_;
    const std::function<void(int)>& pageDone_;
    LaidOutPages out_;
    FontBook book_;
    qreal y_ = 0;
    bool used_ = false;
};

} // namespace

LaidOutPages layOutPages(const ReportContent& content, QSizeF paper, const QLocale& locale,
                         const std::function<void(int)>& pageDone) {
    return Layout(content, paper, locale, pageDone).run();
}
