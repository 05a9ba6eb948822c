#pragma once

#include <QHash>
#include <QList>
#include <QString>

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

// A report template file split into its queries and the Mustache HTML that shows their rows.
struct ReportTemplate {
    QString path;
    // The HTML with each query block replaced by the line breaks it held, so a position in it
    // has the same line number as in the file.
    QString body;
    QList<TemplateQuery> queries;

    // Reads and splits the file; raises ReportError naming the file and the fault.
    static ReportTemplate load(const QString& path);

    // "The report template <file> has an error on line <n>: <detail>."
    QString errorAt(int line, const QString& detail) const;
    QString queryError(const TemplateQuery& query, const QString& detail) const;
};
