/*
 * Turns a report's HTML into ReportContent in one forward pass: a list of blocks (text paragraphs,
 * rules, page breaks, tables, charts) plus the title and page orientation. read scans text and
 * tags, and readTag parses each tag and passes it to handle, which routes it to the inline-style,
 * block, table or chart handlers. Text goes wherever target() points: nowhere inside a chart, to
 * the open cell inside a table, and otherwise to the running paragraph. flush, endTable and
 * endChart move finished pieces into content_. Styles and alignments sit on stacks tagged with the
 * owning tag's name, so closing an outer tag also drops unclosed inner ones.
 */
#include "htmlreader.h"

#include "pagelayout.h"

#include <QHash>
#include <QVarLengthArray>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A view of the HTML when it is lower case already, as tag and attribute names nearly always
// are; a long report has hundreds of thousands of them, and copying each one shows.
QString lowered(const QString& html, qsizetype from, qsizetype length) {
    // When nothing is upper case, the result points into html's own buffer instead of a copy. It
    // is valid only while html is unchanged, which holds for the whole of read().
    const QStringView view = QStringView(html).mid(from, length);
    for (const QChar c : view)
        if (c.isUpper())
            return view.toString().toLower();
    return QString::fromRawData(view.constData(), view.size());
}

class Attributes {
public:
    // Attributes keep their order of appearance and duplicates are stored; contains and value take
    // the first match, so a repeated attribute keeps its first value.
    void insert(const QString& key, const QString& value) { items_.append({key, value}); }
    bool contains(const QString& key) const {
        for (const auto& [k, v] : items_)
            if (k == key)
                return true;
        return false;
    }
    QString value(const QString& key, const QString& fallback = QString()) const {
        for (const auto& [k, v] : items_)
            if (k == key)
                return v;
        return fallback;
    }

private:
    // Up to four pairs are held inline without a heap allocation.
    QVarLengthArray<std::pair<QString, QString>, 4> items_;
};

struct Tag {
    QString name; // lower case, without the '/'
    bool closing = false;
    Attributes attributes;
};

// The character an entity stands for, empty when it names none: a number must be a code point
// that is no surrogate (those past the first plane come as two UTF-16 units).
QString entity(QStringView name) {
    // Only these names are known; any other gives an empty string, and decodeEntities then copies
    // the text as written.
    static const QHash<QString, char16_t> named{
        {QStringLiteral("amp"), u'&'},         {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},          {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},       {QStringLiteral("nbsp"), u'\u00a0'},
        {QStringLiteral("pound"), u'\u00a3'},  {QStringLiteral("euro"), u'\u20ac'},
        {QStringLiteral("copy"), u'\u00a9'},   {QStringLiteral("reg"), u'\u00ae'},
        {QStringLiteral("ndash"), u'\u2013'},  {QStringLiteral("mdash"), u'\u2014'},
        {QStringLiteral("hellip"), u'\u2026'}, {QStringLiteral("middot"), u'\u00b7'},
        {QStringLiteral("deg"), u'\u00b0'},
    };
    if (name.startsWith(u'#')) {
        // For example, "#x41" is hex with digits "41" and gives code 0x41, while "#65" is decimal.
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        // toUInt would take a sign or blanks that no entity has.
        for (const QChar c : digits) {
            const char16_t u = c.unicode();
            // Setting bit 0x20 folds 'A'-'F' onto 'a'-'f', so one range test covers both cases of
            // a hex digit.
            const char16_t lower = u | 0x20;
            if (!(u >= u'0' && u <= u'9') && !(hex && lower >= u'a' && lower <= u'f'))
                return {};
        }
        bool ok = false;
        // An empty digit string (from "#" or "#x") or a number too big for an unsigned int leaves
        // ok false.
        const char32_t code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || QChar::isSurrogate(code))
            return {};
        // fromUcs4 writes a code point past U+FFFF as a surrogate pair, so the result can be two
        // units long.
        return QString::fromUcs4(&code, 1);
    }
    const auto it = named.constFind(name.toString());
    return it == named.cend() ? QString() : QString(QChar(*it));
}

QString decodeEntities(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // An entity is taken only when a ';' follows within ten characters of the '&' and the
            // name between them is not empty. For example, "&amp;" has end - i = 4. Otherwise the
            // '&' is copied as it is and scanning goes on from the next character.
            const qsizetype end = text.indexOf(u';', i + 1);
            if (end > i + 1 && end - i <= 10) {
                const QString c = entity(text.mid(i + 1, end - i - 1));
                if (!c.isEmpty()) {
                    out += c;
                    // Setting i to end, followed by the loop's ++i, skips the ';'.
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

Length parseLength(const QString& text) {
    Length l;
    const QString t = text.trimmed();
    if (t.endsWith(u'%')) {
        l.value = t.chopped(1).toDouble();
        l.percent = true;
    } else {
        QString number = t;
        if (number.endsWith(QLatin1String("px")))
            number.chop(2);
        // Pixels of a 96 dpi screen, as a browser would read them.
        l.value = number.toDouble() * 7.5;
    }
    return l;
}

// A chart's height: millimetres or centimetres as written, or pixels as parseLength reads them.
double parseHeight(const QString& text) {
    // The unit is matched after lower-casing, so "2CM" counts and gives 2 × 10 × UnitsPerMm. A
    // value that is zero, negative, infinite or not a number gives 0.
    QString t = text.trimmed().toLower();
    double perUnit = 7.5;
    if (t.endsWith(QLatin1String("mm"))) {
        perUnit = UnitsPerMm;
        t.chop(2);
    } else if (t.endsWith(QLatin1String("cm"))) {
        perUnit = 10 * UnitsPerMm;
        t.chop(2);
    } else if (t.endsWith(QLatin1String("px"))) {
        t.chop(2);
    }
    const double value = t.trimmed().toDouble();
    return std::isfinite(value) && value > 0 ? value * perUnit : 0;
}

// Only right, center/centre and left are known, in any case; anything else, the empty string
// included, yields fallback, so "justify" keeps the inherited alignment.
Qt::Alignment parseAlign(const QString& text, Qt::Alignment fallback) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("right"))
        return Qt::AlignRight;
    if (t == QLatin1String("center") || t == QLatin1String("centre"))
        return Qt::AlignHCenter;
    if (t == QLatin1String("left"))
        return Qt::AlignLeft;
    return fallback;
}

bool breaksPageBefore(const Attributes& attributes) {
    // Spaces are removed first so "page-break-before: always" also matches; the test searches the
    // whole style text, not one declaration.
    QString style = attributes.value(QStringLiteral("style")).toLower();
    style.remove(u' ');
    return style.contains(QLatin1String("page-break-before:always")) ||
           style.contains(QLatin1String("break-before:page"));
}

// Tags that never enclose content. handle drops them only after br, hr and col have been taken, so
// none of them pushes a style that no closing tag would pop.
bool isVoid(const QString& name) {
    static const QStringList names{"br",  "hr",   "img",  "meta", "link",  "input",
                                   "col", "area", "base", "wbr",  "source"};
    return names.contains(name);
}

// Tags that end the paragraph, or start a new line inside a cell, through blockTag; body is among
// them, so text before and after <body> falls in separate paragraphs.
bool isBlock(const QString& name) {
    static const QStringList names{"p",       "div",    "h1",  "h2",  "h3", "h4",
                                   "h5",      "h6",     "li",  "ul",  "ol", "blockquote",
                                   "address", "center", "pre", "body"};
    return names.contains(name);
}

class Reader {
public:
    // The bottom entries of styles_ and aligns_ are the defaults. popStyle never removes index 0,
    // and blockTag's closing path keeps at least one alignment, so back() stays valid throughout.
    ReportContent read(const QString& html) {
        styles_.push_back({QString(), TextStyle()});
        aligns_.push_back(Qt::AlignLeft);
        qsizetype i = 0;
        const qsizetype n = html.size();
        while (i < n) {
            if (html[i] == u'<') {
                // A comment runs to the next "-->"; one that is never closed swallows the rest of
                // the document.
                if (QStringView(html).mid(i, 4) == u"<!--") {
                    const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                    i = end < 0 ? n : end + 3;
                    continue;
                }
                // Doctypes and processing instructions ("<!" or "<?") end at the first '>'.
                if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
                    const qsizetype end = html.indexOf(u'>', i);
                    i = end < 0 ? n : end + 1;
                    continue;
                }
                // Only a '<' followed by a letter or '/' opens a tag. Otherwise, as in "a < b",
                // the '<' falls through and is read as text.
                if (i + 1 < n && (html[i + 1].isLetter() || html[i + 1] == u'/')) {
                    i = readTag(html, i);
                    continue;
                }
            }
            // Starting the search at i + 1 keeps a '<' that opens no tag inside the chunk instead
            // of looping on it.
            const qsizetype next = html.indexOf(u'<', i + 1);
            const qsizetype end = next < 0 ? n : next;
            const QStringView chunk = QStringView(html).mid(i, end - i);
            // Most text of a long report holds no entity and needs no copy to decode it.
            if (chunk.contains(u'&'))
                text(decodeEntities(chunk));
            else
                text(chunk);
            i = end;
        }
        // Whatever is still open at the end (table, chart, paragraph) is closed, so unterminated
        // structures still reach the content.
        endTable();
        endChart();
        flush();
        return std::move(content_);
    }

private:
    // Returns the index just past the tag's '>', or n when there is none. An attribute without '='
    // gets an empty value, a quoted value runs to the matching quote, and an unquoted one runs to
    // the next blank or '>'; e.g. <td colspan=2 nowrap> gives colspan "2" and nowrap "".
    qsizetype readTag(const QString& html, qsizetype i) {
        const qsizetype n = html.size();
        Tag tag;
        qsizetype p = i + 1;
        if (html[p] == u'/') {
            tag.closing = true;
            ++p;
        }
        const qsizetype nameStart = p;
        while (p < n && (html[p].isLetterOrNumber() || html[p] == u'-' || html[p] == u':'))
            ++p;
        tag.name = lowered(html, nameStart, p - nameStart);
        while (p < n && html[p] != u'>') {
            // Blanks and stray '/' between attributes are skipped, so <br/> reads as an opening
            // <br>.
            if (html[p].isSpace() || html[p] == u'/') {
                ++p;
                continue;
            }
            const qsizetype keyStart = p;
            while (p < n && !html[p].isSpace() && html[p] != u'=' && html[p] != u'>' &&
                   html[p] != u'/')
                ++p;
            const QString key = lowered(html, keyStart, p - keyStart);
            while (p < n && html[p].isSpace())
                ++p;
            QString value;
            if (p < n && html[p] == u'=') {
                ++p;
                while (p < n && html[p].isSpace())
                    ++p;
                // A quote left open takes the rest of the document as the value and ends the tag
                // there.
                if (p < n && (html[p] == u'"' || html[p] == u'\'')) {
                    const QChar quote = html[p];
                    const qsizetype close = html.indexOf(quote, p + 1);
                    const qsizetype stop = close < 0 ? n : close;
                    value = html.mid(p + 1, stop - p - 1);
                    p = close < 0 ? n : close + 1;
                } else {
                    const qsizetype valueStart = p;
                    while (p < n && !html[p].isSpace() && html[p] != u'>')
                        ++p;
                    value = html.mid(valueStart, p - valueStart);
                }
            }
            // A key is empty when, e.g., '=' comes where a name should; its value is parsed and
            // then dropped.
            if (!key.isEmpty())
                tag.attributes.insert(key, decodeEntities(value));
        }
        p = p < n ? p + 1 : n;

        // The content of script, style and title is never read as markup. It is skipped up to the
        // close tag, found case-insensitively, and only the title's text is kept, entity-decoded
        // with its blanks collapsed.
        if (!tag.closing &&
            (tag.name == QLatin1String("script") || tag.name == QLatin1String("style") ||
             tag.name == QLatin1String("title"))) {
            const qsizetype close =
                html.indexOf(QStringLiteral("</%1").arg(tag.name), p, Qt::CaseInsensitive);
            const qsizetype stop = close < 0 ? n : close;
            if (tag.name == QLatin1String("title"))
                content_.title = decodeEntities(QStringView(html).mid(p, stop - p)).simplified();
            // With no close tag, the rest of the document is consumed.
            const qsizetype after = close < 0 ? n : html.indexOf(u'>', close);
            return after < 0 ? n : after + 1;
        }
        handle(tag);
        return p;
    }

    // --- text and paragraphs ---

    Paragraph* target() {
        // Text inside a chart is dropped, and so is text between the cells of a table, where no
        // cell is open.
        if (chart_)
            return nullptr;
        if (table_)
            return cell_ ? &cell_->content : nullptr;
        return &paragraph_;
    }

    // Each run of the five whitespace characters becomes one pending space. It is written only
    // before the next visible character, never at a paragraph's start or right after a line break;
    // e.g. "  a \n b " appends "a b" and leaves a space pending for what follows. A non-breaking
    // space is kept as a character. Text in the same style as the last span joins that span.
    void text(QStringView raw) {
        Paragraph* para = target();
        if (!para)
            return;
        const TextStyle style = styles_.back().second;
        QString add;
        add.reserve(raw.size() + 1);
        for (const QChar c : raw) {
            if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f') {
                pendingSpace_ = true;
                continue;
            }
            if (pendingSpace_ && (!para->isEmpty() || !add.isEmpty()) && !lastWasBreak(*para, add))
                add += u' ';
            pendingSpace_ = false;
            add += c;
        }
        if (add.isEmpty())
            return;
        // A line-break span is never extended, so text after <br> starts a new span.
        if (!para->spans.isEmpty() && !para->spans.back().lineBreak &&
            para->spans.back().style == style)
            para->spans.back().text += add;
        else
            para->spans.append({add, style, false});
    }

    static bool lastWasBreak(const Paragraph& para, const QString& add) {
        return add.isEmpty() && !para.spans.isEmpty() && para.spans.back().lineBreak;
    }

    void lineBreak() {
        Paragraph* para = target();
        if (!para)
            return;
        // A line break is an empty span with lineBreak set; dropping the pending space keeps the
        // next line from starting with a blank.
        para->spans.append({QString(), styles_.back().second, true});
        pendingSpace_ = false;
    }

    // A block start or end inside a cell only starts a new line there.
    void blockEdge() {
        // Between cells it does nothing. In a cell, a break is added only when the cell has text
        // not already ending in one, so consecutive block edges give one break, not empty lines.
        if (table_) {
            if (cell_ && !cell_->content.isEmpty() && !cell_->content.spans.back().lineBreak)
                lineBreak();
            return;
        }
        flush();
    }

    void flush() {
        pendingSpace_ = false;
        // Trailing line breaks are trimmed, but a paragraph made of a single break keeps that
        // span.
        while (!paragraph_.spans.isEmpty() && paragraph_.spans.back().lineBreak &&
               paragraph_.spans.size() > 1)
            paragraph_.spans.removeLast();
        if (!paragraph_.isEmpty()) {
            Block b;
            b.kind = Block::Kind::Text;
            b.paragraph = paragraph_;
            content_.blocks.append(b);
        }
        // The next paragraph takes the alignment and style open at this point; its spacing starts
        // as a fresh Paragraph's until a block tag sets it.
        paragraph_ = Paragraph();
        paragraph_.align = aligns_.back();
        paragraph_.style = styles_.back().second;
    }

    // For rules and page breaks: the open paragraph is flushed first so the new block lands after
    // its text.
    void addBlock(Block::Kind kind) {
        flush();
        Block b;
        b.kind = kind;
        content_.blocks.append(b);
    }

    // --- tags ---

    void pushStyle(const QString& name, TextStyle style) { styles_.push_back({name, style}); }

    // Cuts the stack back to below the most recent entry pushed under this name, dropping any
    // unclosed entries above it; e.g. "<b><i>x</b>" ends both bold and italic. A closing tag with
    // no open match changes nothing.
    void popStyle(const QString& name) {
        for (auto i = qsizetype(styles_.size()) - 1; i > 0; --i) {
            if (styles_[size_t(i)].first == name) {
                styles_.resize(size_t(i));
                return;
            }
        }
    }

    // Tags are routed in a fixed order: meta, br, hr, charts, tables, blocks and void tags first,
    // and only what remains counts as an inline style. An unknown tag such as <span> pushes an
    // unchanged copy of the style, so its closing tag has an entry to pop.
    void handle(const Tag& tag) {
        const QString& name = tag.name;
        if (name == QLatin1String("meta")) {
            if (tag.attributes.value(QStringLiteral("name")).toLower() ==
                QLatin1String("orientation"))
                content_.landscape = tag.attributes.value(QStringLiteral("content")).toLower() ==
                                     QLatin1String("landscape");
            return;
        }
        if (name == QLatin1String("br")) {
            if (!tag.closing)
                lineBreak();
            return;
        }
        if (name == QLatin1String("hr")) {
            // Inside a table, a rule is dropped.
            if (!table_)
                addBlock(Block::Kind::Rule);
            return;
        }
        if (name == QLatin1String("chart") || name == QLatin1String("chartrow")) {
            chartTag(tag);
            return;
        }
        if (name == QLatin1String("table") || name == QLatin1String("tr") ||
            name == QLatin1String("td") || name == QLatin1String("th") ||
            name == QLatin1String("thead") || name == QLatin1String("tbody") ||
            name == QLatin1String("tfoot") || name == QLatin1String("col")) {
            tableTag(tag);
            return;
        }
        if (isBlock(name)) {
            blockTag(tag);
            return;
        }
        if (isVoid(name))
            return;
        if (tag.closing) {
            popStyle(name);
            return;
        }
        TextStyle style = styles_.back().second;
        if (name == QLatin1String("b") || name == QLatin1String("strong"))
            style.flags |= TextStyle::Bold;
        else if (name == QLatin1String("i") || name == QLatin1String("em"))
            style.flags |= TextStyle::Italic;
        else if (name == QLatin1String("u"))
            style.flags |= TextStyle::Underline;
        else if (name == QLatin1String("small"))
            style.size = style.size * 85 / 100;
        else if (name == QLatin1String("big"))
            style.size = style.size * 120 / 100;
        pushStyle(name, style);
    }

    // A closing block tag ends the paragraph, then pops the style and alignment of the last open
    // tag of that name, along with any opened after it. An opening one may add a page break, sets
    // a heading's size and boldness or a paragraph's spacing, and pushes a style and an alignment
    // owned by the tag's name.
    void blockTag(const Tag& tag) {
        const QString& name = tag.name;
        blockEdge();
        if (tag.closing) {
            popStyle(name);
            // aligns_ has one more entry than alignOwners_ (the default at the bottom), so cutting
            // the owners to owner leaves owner + 1 alignments.
            if (const qsizetype owner = alignOwners_.lastIndexOf(name); owner >= 0) {
                alignOwners_.resize(owner);
                aligns_.resize(owner + 1);
            }
            // Inside a table the running paragraph is not in use; each cell keeps the alignment it
            // was opened with.
            if (!table_) {
                paragraph_.align = aligns_.back();
                paragraph_.style = styles_.back().second;
            }
            return;
        }
        if (breaksPageBefore(tag.attributes) && !table_)
            addBlock(Block::Kind::PageBreak);
        TextStyle style = styles_.back().second;
        int before = 0;
        int after = 0;
        if (name.size() == 2 && name[0] == u'h' && name[1].isDigit()) {
            // Indexed by heading level, with the level clamped, so "h0" reads as h1 and "h9" as
            // h6; the size replaces the inherited one rather than scaling it.
            static const int sizes[] = {0, 160, 130, 110, 100, 90, 90};
            style.size = sizes[qBound(1, name[1].digitValue(), 6)];
            style.flags |= TextStyle::Bold;
            before = 80;
            after = 40;
        } else if (name == QLatin1String("p") || name == QLatin1String("ul") ||
                   name == QLatin1String("ol")) {
            after = 60;
        }
        pushStyle(name, style);
        Qt::Alignment align = aligns_.back();
        if (name == QLatin1String("center"))
            align = Qt::AlignHCenter;
        // An align attribute overrides both the inherited alignment and that of <center>.
        align = parseAlign(tag.attributes.value(QStringLiteral("align")), align);
        aligns_.push_back(align);
        alignOwners_.push_back(name);
        // In a table the pushed style still shapes the cell's text and is popped by the closing
        // tag, but no paragraph settings change.
        if (table_)
            return;
        paragraph_.align = align;
        paragraph_.style = style;
        paragraph_.spaceBefore = before;
        paragraph_.spaceAfter = after;
        // The bullet is written as text, so it takes the item's style and is followed by a space.
        if (name == QLatin1String("li"))
            text(QStringLiteral("\u2022 "));
    }

    // Builds one table at a time. <table> opens it with its border, padding and width, <col> adds
    // a column width, and thead, tbody and tfoot choose where finished rows go. <tr>, <td> and
    // <th> each end the cell or row before them, so unclosed ones are closed by the next. Outside
    // a table, only <table> does anything.
    void tableTag(const Tag& tag) {
        const QString& name = tag.name;
        const auto& a = tag.attributes;
        // nested_ counts the tables opened inside the current cell. While it is above zero, only
        // their own <table> tags change it; their rows give line breaks and their cells a space in
        // the outer cell.
        if (table_ && nested_ > 0) {
            // A table inside a cell: its cells become lines and gaps of the outer cell.
            if (name == QLatin1String("table")) {
                nested_ += tag.closing ? -1 : 1;
                // What follows a table starts on a line of its own, as it would below one.
                if (tag.closing)
                    blockEdge();
            } else if (!tag.closing && name == QLatin1String("tr"))
                blockEdge();
            else if (!tag.closing && (name == QLatin1String("td") || name == QLatin1String("th")))
                text(QStringLiteral(" "));
            return;
        }
        if (name == QLatin1String("table")) {
            if (tag.closing) {
                endTable();
                return;
            }
            // A <table> inside a cell starts nesting; one between rows, with no cell open, is
            // ignored.
            if (table_) {
                if (cell_) {
                    ++nested_;
                    blockEdge();
                }
                return;
            }
            flush();
            if (breaksPageBefore(a))
                addBlock(Block::Kind::PageBreak);
            table_.emplace();
            // Any border above 0 turns the border on; a missing or non-numeric one leaves it off.
            // cellpadding is clamped to 0..20 and scaled by 10, e.g. 4 gives 40.
            table_->border = a.value(QStringLiteral("border")).toInt() > 0;
            if (a.contains(QStringLiteral("cellpadding")))
                table_->padding =
                    qBound(0, a.value(QStringLiteral("cellpadding")).toInt(), 20) * 10;
            table_->width = parseLength(a.value(QStringLiteral("width")));
            section_ = Section::Body;
            return;
        }
        if (!table_)
            return;
        if (name == QLatin1String("col")) {
            table_->columnWidths.append(parseLength(a.value(QStringLiteral("width"))));
        } else if (name == QLatin1String("thead") || name == QLatin1String("tfoot") ||
                   name == QLatin1String("tbody")) {
            endRow();
            // Closing any of the three returns to the body, so rows after </thead> go to the body.
            // Foot rows are placed after the body by endTable wherever <tfoot> stands in the HTML.
            section_ = tag.closing || name == QLatin1String("tbody") ? Section::Body
                       : name == QLatin1String("thead")              ? Section::Head
                                                                     : Section::Foot;
        } else if (name == QLatin1String("tr")) {
            endRow();
            if (!tag.closing) {
                // A row's align and bgcolor are the fallbacks for its cells; an unknown or missing
                // align gives no alignment, and a missing or unreadable colour leaves
                // rowBackground_ invalid.
                rowAlign_ = parseAlign(a.value(QStringLiteral("align")), Qt::Alignment());
                rowBackground_ = QColor(a.value(QStringLiteral("bgcolor")));
                row_.emplace();
            }
        } else {
            endCell();
            if (tag.closing)
                return;
            // A cell outside any <tr> opens an implicit row with no alignment or background of its
            // own.
            if (!row_) {
                rowAlign_ = Qt::Alignment();
                rowBackground_ = QColor();
                row_.emplace();
            }
            const bool header = name == QLatin1String("th");
            TextStyle style = styles_.back().second;
            if (header)
                style.flags |= TextStyle::Bold;
            // Pushed under the name "cell" so endCell can pop it together with any inline styles
            // the cell left open.
            pushStyle(QStringLiteral("cell"), style);
            // A row has as many cells as the one before it, nearly always.
            if (row_->cells.isEmpty())
                row_->cells.reserve(lastRowCells_);
            row_->cells.append(TableCell());
            // cell_ points into row_->cells. That list grows only here, after endCell has cleared
            // the pointer, and endRow clears it before the row is copied out.
            cell_ = &row_->cells.back();
            // colspan defaults to 1 and is clamped to 1..100; "0" or "x" gives 1.
            cell_->colspan =
                qBound(1, a.value(QStringLiteral("colspan"), QStringLiteral("1")).toInt(), 100);
            cell_->width = parseLength(a.value(QStringLiteral("width")));
            const QColor background(a.value(QStringLiteral("bgcolor")));
            cell_->background = background.isValid() ? background : rowBackground_;
            // The cell's own align wins, then the row's, then centred for <th> and left for <td>.
            const Qt::Alignment fallback =
                rowAlign_ ? rowAlign_ : (header ? Qt::AlignHCenter : Qt::AlignLeft);
            cell_->content.align = parseAlign(a.value(QStringLiteral("align")), fallback);
            cell_->content.style = style;
            // The cell's first text does not pick up a blank pending from before the cell.
            pendingSpace_ = false;
        }
    }

    // <chart> holds one <chartrow label="..." values="1.5 -2"> for each place along its axis,
    // the numbers written without the locale; a chart stands on its own, never in a table.
    void chartTag(const Tag& tag) {
        // <chart>, when closing or inside a table, only ends any open chart. A new one ends the
        // previous chart and flushes the paragraph, so it follows that text. The legend is split
        // on '|' into one name per series. A <chartrow> outside a chart is ignored.
        const auto& a = tag.attributes;
        if (tag.name == QLatin1String("chart")) {
            if (tag.closing || table_) {
                endChart();
                return;
            }
            endChart();
            flush();
            chart_.emplace();
            chart_->title = a.value(QStringLiteral("title")).simplified();
            const QString legend = a.value(QStringLiteral("legend"));
            if (!legend.trimmed().isEmpty())
                for (const QString& name : legend.split(u'|'))
                    chart_->legend << name.simplified();
            chart_->width = parseLength(a.value(QStringLiteral("width")));
            chart_->height = parseHeight(a.value(QStringLiteral("height")));
            return;
        }
        if (!chart_ || tag.closing)
            return;
        // Each value that is not a finite number becomes 0, keeping its place; values="1.5 x 3"
        // gives 1.5, 0, 3.
        ChartRow row;
        row.label = a.value(QStringLiteral("label")).simplified();
        for (const QString& number :
             a.value(QStringLiteral("values")).split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const double value = number.toDouble(&ok);
            row.values << (ok && std::isfinite(value) ? value : 0.0);
        }
        chart_->rows << row;
    }

    // The chart becomes a block of its own even when it has no rows.
    void endChart() {
        if (!chart_)
            return;
        Block b;
        b.kind = Block::Kind::Chart;
        b.chart = std::move(*chart_);
        chart_.reset();
        content_.blocks.append(std::move(b));
        pendingSpace_ = false;
    }

    void endCell() {
        if (!cell_)
            return;
        // Trailing line breaks are dropped, e.g. the one a closing </p> leaves as the cell's last
        // block edge.
        while (!cell_->content.spans.isEmpty() && cell_->content.spans.back().lineBreak)
            cell_->content.spans.removeLast();
        cell_ = nullptr;
        popStyle(QStringLiteral("cell"));
    }

    // A row with no cells is discarded; a kept one sets lastRowCells_ for the next row's reserve.
    void endRow() {
        endCell();
        if (!row_)
            return;
        if (!row_->cells.isEmpty()) {
            lastRowCells_ = row_->cells.size();
            if (section_ == Section::Head)
                head_.append(*row_);
            else if (section_ == Section::Foot)
                foot_.append(*row_);
            else
                table_->rows.append(*row_);
        }
        row_.reset();
    }

    // A table with no rows at all is dropped. The running paragraph restarts with the alignment
    // and style open outside the table, and nested_ and the pending space are reset so nothing
    // carries over.
    void endTable() {
        if (!table_)
            return;
        endRow();
        Block b;
        b.kind = Block::Kind::Grid;
        b.table = std::move(*table_);
        b.table.headerRows = int(head_.size());
        // For example, 1 head, 3 body and 1 foot row come out as head, body, foot, with headerRows
        // = 1.
        b.table.rows = head_ + b.table.rows + foot_;
        head_.clear();
        foot_.clear();
        table_.reset();
        nested_ = 0;
        if (!b.table.rows.isEmpty())
            content_.blocks.append(std::move(b));
        paragraph_ = Paragraph();
        paragraph_.align = aligns_.back();
        paragraph_.style = styles_.back().second;
        pendingSpace_ = false;
    }

    enum class Section { Head, Body, Foot };

    ReportContent content_;
    Paragraph paragraph_;
    // Stack of (owning tag name, style); the bottom entry, with an empty name, is the default.
    std::vector<std::pair<QString, TextStyle>> styles_;
    // Parallel to alignOwners_, with one extra default entry at the bottom.
    QList<Qt::Alignment> aligns_;
    QStringList alignOwners_;
    // Set by whitespace and cleared once written or once a line, cell, block or structure begins;
    // it carries across text chunks and inline tags.
    bool pendingSpace_ = false;

    std::optional<Chart> chart_;
    std::optional<Table> table_;
    std::optional<TableRow> row_;
    // Points into row_->cells while a cell is open, nullptr otherwise.
    TableCell* cell_ = nullptr;
    // Head and foot rows are held apart until endTable puts them around the body rows.
    QList<TableRow> head_, foot_;
    Section section_ = Section::Body;
    Qt::Alignment rowAlign_;
    QColor rowBackground_;
    int nested_ = 0;
    // Starts at 1, so the first row's reserve asks for one cell.
    qsizetype lastRowCells_ = 1;
};

} // namespace

// Each call uses a fresh Reader, so no state carries from one document to the next.
ReportContent readReportHtml(const QString& html) {
    return Reader().read(html);
}
