/*
 * Rewrites engine-dialect SQL into PostgreSQL's in two passes. tokens splits the text into words,
 * parameters and other text, keeping every character. toPgSql then walks the tokens, renumbers
 * parameters as $n, and drops or replaces the few words the server spells otherwise. Quoted
 * strings, bracketed and backquoted names, comments and dollar-quoted bodies all land in Other
 * tokens, so nothing inside them is rewritten. The result holds the translated UTF-8 text, the
 * highest parameter number and the name, if any, behind each number.
 */
#include "pgsql.h"

#include <QHash>
#include <vector>

namespace {

enum class Kind { Word, Parameter, Other };

struct Token {
    Kind kind;
    QString text;
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
// A $ counts as part of a word after its first character, so a$b stays one word. A leading $ is
// handled as a parameter or a dollar quote instead.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The length of a dollar quote's tag ("$body$", "$$") starting at i, or 0 when there is none.
qsizetype dollarTag(const QString& sql, qsizetype i) {
    // A tag is $$, or $ followed by a letter or underscore, then word characters, then $. So $1
    // gives 0. Example: "$body$" at i stops j at the second $ and gives length 6.
    qsizetype j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
        ++j;
    if (j < sql.size() && sql[j] == u'$' && (j == i + 1 || isWordStart(sql[i + 1])))
        return j - i + 1;
    return 0;
}

// Splits the text into words, parameters and everything else, keeping every character.
std::vector<Token> tokens(const QString& sql) {
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto other = [&](qsizetype from, qsizetype to) {
        if (!out.empty() && out.back().kind == Kind::Other)
            out.back().text += sql.mid(from, to - from);
        else
            out.push_back({Kind::Other, sql.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        // A quoted part ends at its first single quote character; an unclosed one takes the rest
        // of the text. Example: 'it''s' is one token of 7 characters.
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted; a doubled quote stays inside.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            other(start, i);
        } else if (c == u'[') {
            while (i < n && sql[i] != u']')
                ++i;
            i = std::min(n, i + 1);
            other(start, i);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The comment stops before the newline, which then joins the following Other text.
            while (i < n && sql[i] != u'\n')
                ++i;
            other(start, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            other(start, i);
        } else if (c == u'$' && dollarTag(sql, i) > 0) {
            // The server's own quoting, $tag$ ... $tag$, written only for the server.
            const qsizetype length = dollarTag(sql, i);
            // The body ends at the next copy of the same tag; without one, the rest of the text is
            // the body.
            const qsizetype end = sql.indexOf(sql.mid(i, length), i + length);
            i = end < 0 ? n : end + length;
            other(start, i);
        } else if (c == u'?') {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            out.push_back({Kind::Parameter, sql.mid(start, i - start)});
        } else if ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && isWordStart(sql[i + 1]) &&
                   !(c == u':' && i > 0 && sql[i - 1] == u':')) {
            i += 2;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
                ++i;
            out.push_back({Kind::Parameter, sql.mid(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(sql[i]))
                ++i;
            out.push_back({Kind::Word, sql.mid(start, i - start)});
        } else {
            // Any other single character joins the Other token before it, so the spaces and
            // punctuation between two words form one token.
            ++i;
            other(start, i);
        }
    }
    return out;
}

bool is(const Token& t, const char* word) {
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The index of the next word after from, or -1.
qsizetype nextWord(const std::vector<Token>& list, size_t from) {
    for (size_t i = from + 1; i < list.size(); ++i) {
        if (list[i].kind == Kind::Word)
            return qsizetype(i);
        if (list[i].kind == Kind::Parameter || !list[i].text.trimmed().isEmpty())
            return -1;
    }
    return -1;
}

} // namespace

PgSql toPgSql(const QString& sql) {
    std::vector<Token> list = tokens(sql);
    PgSql out;
    QHash<QString, int> named;
    QString text;
    text.reserve(sql.size() + 16);
    // Grows parameterNames up to index and records the name at index-1. parameterCount becomes the
    // highest index seen, so a lone ?5 gives five slots, four of them empty.
    auto name = [&](int index, const QString& value) {
        while (out.parameterNames.size() < index)
            out.parameterNames << QString();
        out.parameterNames[index - 1] = value;
        out.parameterCount = std::max(out.parameterCount, index);
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const Token& t = list[i];
        if (t.kind == Kind::Parameter) {
            int index = 0;
            if (t.text.front() == u'?') {
                // A bare ? takes the number after the highest so far, while ?n keeps n. Example:
                // "a=? AND b=?3 AND c=?" gives $1, $3, then $4.
                index = t.text.size() > 1 ? t.text.mid(1).toInt() : out.parameterCount + 1;
                name(index, QString());
            } else if (auto found = named.constFind(t.text); found != named.cend()) {
                index = *found;
            } else {
                index = out.parameterCount + 1;
                named.insert(t.text, index);
                name(index, t.text);
            }
            text += QLatin1Char('$') + QString::number(index);
            continue;
        }
        if (t.kind == Kind::Word) {
            // second always lies after i, so a test of second > 0 means a word was found.
            const qsizetype second = nextWord(list, i);
            // INSERT OR FAIL, UPDATE OR ABORT: the server's statements stop where they fail.
            if ((is(t, "INSERT") || is(t, "UPDATE")) && second > 0 && is(list[second], "OR")) {
                const qsizetype third = nextWord(list, size_t(second));
                if (third > 0 && (is(list[third], "FAIL") || is(list[third], "ABORT") ||
                                  is(list[third], "ROLLBACK"))) {
                    // Only the first word is written; moving i to the third word skips OR, its
                    // keyword and the spaces between them. Example: "INSERT OR FAIL INTO t"
                    // becomes "INSERT INTO t". OR REPLACE and OR IGNORE pass unchanged.
                    text += t.text;
                    i = size_t(third);
                    continue;
                }
            }
            // A table's storage layout is the file engine's business.
            if (is(t, "WITHOUT") && second > 0 && is(list[second], "ROWID")) {
                // Both words and the space between them go, but the space before WITHOUT stays.
                // Example: ") WITHOUT ROWID;" becomes ") ;".
                i = size_t(second);
                continue;
            }
            // A file's LIKE ignores the case of ASCII letters; so does the server's ILIKE under
            // the byte-by-byte collation of our columns.
            if (is(t, "LIKE")) {
                // Every LIKE word outside quotes and comments changes, so NOT LIKE becomes NOT
                // ILIKE.
                text += QStringLiteral("ILIKE");
                continue;
            }
            if (is(t, "BEGIN") && second > 0 &&
                (is(list[second], "IMMEDIATE") || is(list[second], "DEFERRED") ||
                 is(list[second], "EXCLUSIVE"))) {
                // Only BEGIN is kept; the kind word after it and the space before that word are
                // dropped.
                text += t.text;
                i = size_t(second);
                continue;
            }
        }
        text += t.text;
    }
    out.text = text.toUtf8();
    return out;
}
