/*
 * Rewrites each <chart> element of a template body, with or without an empty </chart>, into markup
 * the HTML reader draws, and records a TemplateChart for it. Attributes must come from a fixed
 * set: query, label, values and legend go into the chart, type must be bar, and the rest are
 * copied onto the new tag. Each chart gets keys numbered by its place, under which the filling
 * hands it rows and a legend. The element's line breaks stay, so body lines still match the file.
 */
#include "templatecharts.h"

#include "reporterror.h"

#include <QRegularExpression>
#include <QSet>

namespace {

int lineAt(const QString& text, qsizetype position) {
    return int(QStringView(text).left(position).count(u'\n')) + 1;
}

// Splits at whitespace or commas and drops empty pieces, so "a, b" and "a b" both give a and b.
QStringList namesIn(const QString& value) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return value.split(separators, Qt::SkipEmptyParts);
}

// As written, so Mustache tags in a title are filled like any other; only a quote that would
// end the attribute is written as an entity.
QString attribute(const QString& name, const QString& value) {
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("&quot;"));
    return QStringLiteral(" %1=\"%2\"").arg(name, quoted);
}

} // namespace

void takeCharts(ReportTemplate& t) {
    static const QRegularExpression element(
        QStringLiteral(R"(<chart\b([^>]*)>(?:\s*</chart\s*>)?)"),
        QRegularExpression::CaseInsensitiveOption);
    // Like the query attributes, but a bare value stops at /, so <chart query=months/> takes
    // months as the query.
    static const QRegularExpression attributes(
        QStringLiteral(R"re(([A-Za-z_][\w-]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"));
    static const QSet<QString> known{"query",  "type",  "label",  "values",
                                     "legend", "title", "height", "width"};

    QSet<QString> queries;
    for (const TemplateQuery& q : t.queries)
        queries.insert(q.name);

    QString body;
    qsizetype copied = 0;
    for (auto it = element.globalMatch(t.body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        body += QStringView(t.body).mid(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();

        TemplateChart chart;
        chart.line = lineAt(t.body, m.capturedStart());
        QString markup = QStringLiteral("<chart");
        QString legend;
        for (auto a = attributes.globalMatch(m.captured(1)); a.hasNext();) {
            const QRegularExpressionMatch am = a.next();
            const QString key = am.captured(1).toLower();
            const QString value = am.captured(2) + am.captured(3) + am.captured(4);
            if (!known.contains(key))
                throw ReportError(
                    t.errorAt(chart.line,
                              QStringLiteral("a chart has the unknown attribute \"%1\"").arg(key)));
            // A type of bar, in any case, passes; type, like query, label, values and legend, is
            // not copied onto the new tag.
            if (key == QLatin1String("query"))
                chart.query = value.trimmed();
            else if (key == QLatin1String("label"))
                chart.label = value.trimmed();
            else if (key == QLatin1String("values"))
                chart.values = namesIn(value);
            else if (key == QLatin1String("legend"))
                legend = value;
            else if (key == QLatin1String("type") &&
                     value.trimmed().compare(QLatin1String("bar"), Qt::CaseInsensitive) != 0)
                throw ReportError(t.errorAt(
                    chart.line, QStringLiteral("a chart of the type \"%1\" cannot be drawn; "
                                               "charts are of the type \"bar\"")
                                    .arg(value.trimmed())));
            else if (key != QLatin1String("type"))
                markup += attribute(key, value);
        }
        if (chart.query.isEmpty())
            throw ReportError(
                t.errorAt(chart.line, QStringLiteral("a chart needs the query whose rows it "
                                                     "draws, as in <chart query=\"months\">")));
        if (!queries.contains(chart.query))
            throw ReportError(t.errorAt(
                chart.line,
                QStringLiteral("the chart draws the query \"%1\", which this template does not "
                               "declare")
                    .arg(chart.query)));

        // Numbered from 1 in body order, so the second chart gets chart:2:row and chart:2:legend.
        const QString number = QString::number(t.charts.size() + 1);
        chart.rowKey = QStringLiteral("chart:%1:row").arg(number).toStdString();
        chart.legendKey = QStringLiteral("chart:%1:legend").arg(number).toStdString();
        // Without a legend attribute, the tag takes the legend key as a Mustache tag, filled with
        // the chart's series names; a given legend is copied as written.
        markup += attribute(
            QStringLiteral("legend"),
            legend.isEmpty() ? QStringLiteral("{{%1}}").arg(QString::fromStdString(chart.legendKey))
                             : legend);
        // Chart 1 with query="months" title="Sales" becomes <chart title="Sales"
        // legend="{{chart:1:legend}}">{{#months}}{{{chart:1:row}}}{{/months}}</chart>, repeating
        // the unescaped row key once per row.
        markup += QStringLiteral(">{{#%1}}{{{%2}}}{{/%1}}</chart>")
                      .arg(chart.query, QString::fromStdString(chart.rowKey));
        // The lines the element took stay, so later lines keep their numbers.
        markup += QString(m.capturedView(0).count(u'\n'), u'\n');
        body += markup;
        t.charts.append(chart);
    }
    // With no chart the body stays as it was; otherwise the text after the last chart ends the
    // rebuilt body.
    if (t.charts.isEmpty())
        return;
    body += QStringView(t.body).mid(copied);
    t.body = body;
}
