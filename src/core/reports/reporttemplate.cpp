/*
 * Splits a report template file into its queries and its HTML body. load reads the file as UTF-8
 * and cuts out each <query> block into a TemplateQuery holding its SQL, name, parent and column
 * formats. It keeps the rest as the body, with each cut block replaced by its line breaks. Queries
 * are checked in file order, then takeCharts rewrites the charts in the finished body, and every
 * fault raises ReportError naming the file and a line.
 */
#include "reporttemplate.h"

#include "reporterror.h"
#include "templatecharts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

int lineAt(const QString& text, qsizetype position) {
    return int(QStringView(text).left(position).count(u'\n')) + 1;
}

// Keeps only the line breaks, so the lines after a removed block keep their numbers.
QString newlinesOf(QStringView text) {
    return QString(text.count(u'\n'), u'\n');
}

const QHash<QString, ValueFormat>& formatAttributes() {
    static const QHash<QString, ValueFormat> attributes{
        {QStringLiteral("money"), ValueFormat::Money},
        {QStringLiteral("shortdate"), ValueFormat::ShortDate},
        {QStringLiteral("longdate"), ValueFormat::LongDate},
        {QStringLiteral("plain"), ValueFormat::Plain},
        {QStringLiteral("month"), ValueFormat::Month},
    };
    return attributes;
}

// Anchored at both ends, so an empty name fails; this is how a query without a name attribute is
// caught.
bool isName(const QString& text) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(text).hasMatch();
}

} // namespace

QString ReportTemplate::errorAt(int line, const QString& detail) const {
    return QStringLiteral("The report template %1 has an error on line %2: %3.")
        .arg(QDir::toNativeSeparators(path))
        .arg(line)
        .arg(detail);
}

QString ReportTemplate::queryError(const TemplateQuery& query, const QString& detail) const {
    return QStringLiteral("The report template %1 has an error in the query \"%2\" on line %3: %4.")
        .arg(QDir::toNativeSeparators(path), query.name)
        .arg(query.line)
        .arg(detail);
}

ReportTemplate ReportTemplate::load(const QString& path) {
    ReportTemplate t;
    t.path = path;
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("The report template %1 does not exist.").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template %1 cannot be read: %2.")
                              .arg(shown, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());

    // Lazy and spanning lines, a block ends at the first </query> after its start, so a second
    // opening tag before that point lands in the SQL and is caught below.
    static const QRegularExpression block(QStringLiteral(R"(<query\b([^>]*)>(.*?)</query\s*>)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // Only one of the double-quoted, single-quoted or bare value groups matches, so joining all
    // three gives the value.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z_][\w-]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    static const QRegularExpression stray(QStringLiteral(R"(</?query\b)"),
                                          QRegularExpression::CaseInsensitiveOption);

    QSet<QString> names;
    qsizetype copied = 0;
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        t.body += QStringView(text).mid(copied, m.capturedStart() - copied);
        t.body += newlinesOf(m.capturedView(0));
        copied = m.capturedEnd();

        TemplateQuery q;
        q.line = lineAt(text, m.capturedStart());
        q.sql = m.captured(2);
        // Reported on the inner tag's own line, counted in the file rather than in the block.
        if (const auto inner = stray.match(q.sql); inner.hasMatch())
            throw ReportError(t.errorAt(lineAt(text, m.capturedStart(2) + inner.capturedStart()),
                                        QStringLiteral("a query starts before the one above it is "
                                                       "closed with </query>")));
        for (auto a = attribute.globalMatch(m.captured(1)); a.hasNext();) {
            const QRegularExpressionMatch am = a.next();
            const QString key = am.captured(1).toLower();
            const QString value = am.captured(2) + am.captured(3) + am.captured(4);
            if (key == QLatin1String("name")) {
                q.name = value.trimmed();
            } else if (key == QLatin1String("parent")) {
                q.parent = value.trimmed();
            } else if (formatAttributes().contains(key)) {
                static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
                // Columns are split at whitespace or commas and lowercased: money="Total, tax"
                // makes total and tax Money, and a column named again by a later format attribute
                // takes the later format.
                for (const QString& column : value.split(separators, Qt::SkipEmptyParts))
                    q.formats.insert(column.toLower(), formatAttributes().value(key));
            } else {
                throw ReportError(t.errorAt(
                    q.line, QStringLiteral("a query has the unknown attribute \"%1\"").arg(key)));
            }
        }
        if (!isName(q.name))
            throw ReportError(t.errorAt(
                q.line, QStringLiteral("a query needs a name of letters, digits and _, as in "
                                       "<query name=\"lines\">")));
        if (names.contains(q.name))
            throw ReportError(t.errorAt(
                q.line, QStringLiteral("there are two queries named \"%1\"").arg(q.name)));
        // names holds only the queries above, so a query naming itself or a later one as parent
        // fails here; this keeps parents before their children and rules out cycles.
        if (!q.parent.isEmpty() && !names.contains(q.parent))
            throw ReportError(
                t.queryError(q, QStringLiteral("its parent \"%1\" is not a query declared above it")
                                    .arg(q.parent)));
        names.insert(q.name);
        t.queries.append(q);
    }
    t.body += QStringView(text).mid(copied);
    // A query tag left in the body had no partner, and since body lines match the file's lines,
    // the line found here is the file's line.
    if (const auto m = stray.match(t.body); m.hasMatch())
        throw ReportError(t.errorAt(lineAt(t.body, m.capturedStart()),
                                    QStringLiteral("a query is not closed with </query>")));
    // Needs the final body and the full query list, which each chart's query is checked against.
    takeCharts(t);
    return t;
}
