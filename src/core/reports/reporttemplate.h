#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

// How a column's values are written into the page.
enum class ValueFormat { Plain, Money, ShortDate, LongDate, Month };

// One <query> block of a template.
struct TemplateQuery {
    QString name;
    // The query this one runs under, once for each of its rows; empty for a top-level query.
    QString parent;
    QString sql;
    int line = 0;
    // Formats the template asks for by column name; other columns follow their names.
    QHash<QString, ValueFormat> formats;
};

// One <chart> of a template: the query whose rows it draws, and which of their columns.
struct TemplateChart {
    QString query;
    QString label;      // empty for the query's first column
    QStringList values; // empty for every column but the label
    int line = 0;
    // What the filling hands the chart under, in each row of its query and once for the report:
    // the row as the chart reads it, and the names of its series.
    std::string rowKey;
    std::string legendKey;
};

// A report template file split into its queries and the Mustache HTML that shows their rows.
struct ReportTemplate {
    QString path;
    // The HTML with each query block replaced by the line breaks it held, so a position in it
    // has the same line number as in the file.
    QString body;
    QList<TemplateQuery> queries;
    // Each chart stands in the body as Mustache that repeats the row key over its query.
    QList<TemplateChart> charts;

    // Reads and splits the file; raises ReportError naming the file and the fault.
    static ReportTemplate load(const QString& path);

    // "The report template <file> has an error on line <n>: <detail>."
    QString errorAt(int line, const QString& detail) const;
    QString queryError(const TemplateQuery& query, const QString& detail) const;
};
