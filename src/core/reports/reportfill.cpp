#include "reportfill.h"

#include "Databasemod.h"
#include "reporterror.h"
#include "reporttemplate.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <deque>
#include <kainjow/mustache.hpp>
#include <unordered_map>
#include <vector>

namespace mu = kainjow::mustache;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// An empty value is false to Mustache, so {{#add2}}...{{/add2}} shows only a filled line; as a
// field it still prints as nothing.
mu::data field(const QString& text) {
    return text.isEmpty() ? mu::data(false) : mu::data(utf8(text));
}

// A column named like a money or date column of the vendor file shows as one, so a plain
// "SELECT price" needs no declaration; the order date is a short date, the others long.
ValueFormat formatByName(const QString& column) {
    static const QHash<QString, ValueFormat> known = [] {
        QHash<QString, ValueFormat> map;
        for (const ColumnDef& c : schemaColumns(DbKind::Vendor)) {
            const QString type = QString::fromLatin1(c.type);
            const QString name = QString::fromLatin1(c.name);
            if (type == QLatin1String("cur"))
                map.insert(name, ValueFormat::Money);
            else if (type == QLatin1String("dat"))
                map.insert(name, name == QLatin1String("orderdate") ? ValueFormat::ShortDate
                                                                    : ValueFormat::LongDate);
        }
        return map;
    }();
    return known.value(column.toLower(), ValueFormat::Plain);
}

QString formatValue(const QVariant& value, ValueFormat format, const QLocale& locale) {
    if (!value.isValid())
        return {};
    const bool whole = value.typeId() == QMetaType::LongLong;
    const bool real = value.typeId() == QMetaType::Double;
    switch (format) {
    case ValueFormat::Money:
        if (whole)
            return Money::fromUnits(value.toLongLong()).toString(locale);
        if (real)
            return Money::fromUnits(std::llround(value.toDouble())).toString(locale);
        break;
    case ValueFormat::ShortDate:
    case ValueFormat::LongDate:
        if (const QDate d = dates::fromIso(value.toString()); d.isValid()) {
            if (d == dates::NothingReceived)
                return {};
            return format == ValueFormat::ShortDate ? dates::shortDate(d, locale)
                                                    : dates::longDate(d, locale);
        }
        break;
    case ValueFormat::Month:
        // "2026-06" as well as a whole date.
        if (const QDate d = dates::fromIso(value.toString().left(7) + QStringLiteral("-01"));
            d.isValid())
            return locale.toString(d, QStringLiteral("MMMM yyyy"));
        break;
    case ValueFormat::Plain:
        if (real)
            return locale.toString(value.toDouble());
        break;
    }
    return value.toString();
}

// What a chart takes from each row of its query: which column labels the place along its axis,
// and which give its values.
struct ChartFeed {
    const TemplateChart* chart = nullptr;
    int label = 0;
    QList<int> values;
};

struct Prepared {
    const TemplateQuery* spec = nullptr;
    Statement statement;
    QStringList columns;
    std::vector<std::string> keys;
    QList<ValueFormat> formats;
    QStringList parameters; // by position, without the leading ':', '@' or '$'
    QList<int> children;
    std::unordered_map<int, std::string> childKeys;
    bool keepsScope = false; // a child reads this query's columns
    std::vector<ChartFeed> charts;
};

// A value as a chart draws it: money in whole units, and a number written without the locale.
double chartNumber(const QVariant& value, ValueFormat format, bool* ok) {
    *ok = true;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0; // nothing is nought, as a month without orders
    case QMetaType::LongLong:
        return format == ValueFormat::Money ? double(value.toLongLong()) / Money::Scale
                                            : double(value.toLongLong());
    case QMetaType::Double:
        return format == ValueFormat::Money ? value.toDouble() / Money::Scale : value.toDouble();
    default:
        return value.toString().trimmed().toDouble(ok);
    }
}

class Filler {
public:
    Filler(const ReportTemplate& t, const ReportRequest& request) : t_(t), request_(request) {}

    mu::data run() {
        try {
            db_.openReadOnly(request_.databasePath, request_.password);
        } catch (const DataError& e) {
            throw ReportError(QStringLiteral("The report %1 cannot read the vendor's database: %2")
                                  .arg(QDir::toNativeSeparators(t_.path), e.text()));
        }
        prepareAll();
        checkFields();

        mu::data root{mu::data::type::object};
        for (auto it = request_.parameters.cbegin(); it != request_.parameters.cend(); ++it)
            root[utf8(it.key())] = field(it.value());
        root["today"] = field(dates::longDate(today(), request_.locale));
        for (const Prepared& p : queries_)
            for (const ChartFeed& feed : p.charts) {
                QStringList names;
                for (int c : feed.values)
                    names << p.columns[c];
                root[feed.chart->legendKey] = mu::data(utf8(names.join(u'|')));
            }
        for (size_t i = 0; i < queries_.size(); ++i)
            if (queries_[i].spec->parent.isEmpty())
                root[utf8(queries_[i].spec->name)] = rows(int(i), {});
        return root;
    }

private:
    void prepareAll() {
        QHash<QString, int> byName;
        for (const TemplateQuery& q : t_.queries) {
            Prepared p;
            p.spec = &q;
            try {
                p.statement = db_.prepareReader(q.sql);
            } catch (const DataError& e) {
                throw ReportError(t_.queryError(q, e.text()));
            }
            for (int c = 0; c < p.statement.columnCount(); ++c) {
                const QString column = p.statement.columnName(c);
                p.columns << column;
                p.keys.push_back(utf8(column));
                p.formats << q.formats.value(column.toLower(), formatByName(column));
            }
            for (int i = 1; i <= p.statement.parameterCount(); ++i) {
                const QString name = p.statement.parameterName(i).mid(1);
                if (name.isEmpty() || name.front().isDigit())
                    throw ReportError(t_.queryError(
                        q, QStringLiteral("its values must be named, as in :ordnum")));
                if (!request_.parameters.contains(name) && name != QLatin1String("today") &&
                    !ancestorHas(byName, q, name))
                    throw ReportError(t_.queryError(
                        q, QStringLiteral("it uses :%1, which is neither a value handed to this "
                                          "report nor a column of a query above it")
                               .arg(name)));
                p.parameters << name;
            }
            if (!q.parent.isEmpty()) {
                Prepared& parent = queries_[byName.value(q.parent)];
                for (const QString& c : parent.columns)
                    if (c.compare(q.name, Qt::CaseInsensitive) == 0)
                        throw ReportError(t_.queryError(
                            q,
                            QStringLiteral("its name is also a column of \"%1\"").arg(q.parent)));
                parent.children << int(queries_.size());
                parent.childKeys[int(queries_.size())] = utf8(q.name);
                parent.keepsScope = true;
            }
            prepareCharts(p);
            byName.insert(q.name, int(queries_.size()));
            queries_.push_back(std::move(p));
        }
    }

    void prepareCharts(Prepared& p) const {
        auto column = [&](const TemplateChart& chart, const QString& name) {
            for (int c = 0; c < p.columns.size(); ++c)
                if (p.columns[c].compare(name, Qt::CaseInsensitive) == 0)
                    return c;
            throw ReportError(t_.errorAt(
                chart.line, QStringLiteral("the chart draws the column \"%1\", which the query "
                                           "\"%2\" does not give")
                                .arg(name, chart.query)));
        };
        for (const TemplateChart& chart : t_.charts) {
            if (chart.query != p.spec->name)
                continue;
            ChartFeed feed;
            feed.chart = &chart;
            feed.label = chart.label.isEmpty() ? 0 : column(chart, chart.label);
            for (const QString& name : chart.values)
                feed.values << column(chart, name);
            if (chart.values.isEmpty())
                for (int c = 0; c < p.columns.size(); ++c)
                    if (c != feed.label)
                        feed.values << c;
            if (feed.values.isEmpty())
                throw ReportError(t_.errorAt(
                    chart.line, QStringLiteral("the chart has no values to draw: the query "
                                               "\"%1\" gives only the column \"%2\"")
                                    .arg(chart.query, p.columns.value(feed.label))));
            p.charts.push_back(feed);
        }
    }

    // One row as its chart reads it: the label as the page writes it, the values as numbers.
    std::string chartRow(const Prepared& p, const ChartFeed& feed) const {
        const Statement& st = p.statement;
        QString values;
        for (int c : feed.values) {
            const QVariant value = st.value(c);
            bool ok = false;
            const double number = chartNumber(value, p.formats[c], &ok);
            if (!ok || !std::isfinite(number))
                throw ReportError(t_.errorAt(
                    feed.chart->line,
                    QStringLiteral("the chart draws the column \"%1\", which holds \"%2\": "
                                   "not a number")
                        .arg(p.columns[c], value.toString().left(40))));
            if (!values.isEmpty())
                values += u' ';
            values += QString::number(number, 'g', 15);
        }
        const QString label =
            formatValue(st.value(feed.label), p.formats[feed.label], request_.locale);
        return utf8(QStringLiteral("<chartrow label=\"%1\" values=\"%2\">")
                        .arg(label.toHtmlEscaped(), values));
    }

    bool ancestorHas(const QHash<QString, int>& byName, const TemplateQuery& q,
                     const QString& column) const {
        for (QString parent = q.parent; !parent.isEmpty();) {
            const Prepared& p = queries_[byName.value(parent)];
            for (const QString& c : p.columns)
                if (c.compare(column, Qt::CaseInsensitive) == 0)
                    return true;
            parent = p.spec->parent;
        }
        return false;
    }

    // A field that nothing fills would print as a silent blank; a misspelt column name is far
    // more likely than a wish for one, so it is reported.
    void checkFields() const {
        static const QRegularExpression tag(
            QStringLiteral(R"(\{\{(\{?)\s*([#^/&!>=]?)\s*(.*?)\s*\}?\}\})"),
            QRegularExpression::DotMatchesEverythingOption);
        QSet<QString> known{QStringLiteral("today")};
        for (auto it = request_.parameters.cbegin(); it != request_.parameters.cend(); ++it)
            known.insert(it.key());
        for (const Prepared& p : queries_) {
            known.insert(p.spec->name);
            for (const QString& c : p.columns)
                known.insert(c);
        }
        for (const TemplateChart& chart : t_.charts) {
            known.insert(QString::fromStdString(chart.rowKey));
            known.insert(QString::fromStdString(chart.legendKey));
        }
        for (auto it = tag.globalMatch(t_.body); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString kind = m.captured(2);
            if (kind == QLatin1String("="))
                return; // other delimiters: the tags can no longer be told from the text
            if (kind == QLatin1String("!") || kind == QLatin1String(">"))
                continue;
            const QString name = m.captured(3).section(u'.', 0, 0);
            if (m.captured(3) == QLatin1String(".") || known.contains(name))
                continue;
            const int line = int(QStringView(t_.body).left(m.capturedStart()).count(u'\n')) + 1;
            throw ReportError(t_.errorAt(
                line, QStringLiteral("{{%1}} is neither a column of a query nor a value handed to "
                                     "this report")
                          .arg(m.captured(3))));
        }
    }

    mu::data rows(int index, const QHash<QString, QVariant>& scope) {
        Prepared& p = queries_[index];
        Statement& st = p.statement;
        st.reset();
        for (int i = 0; i < p.parameters.size(); ++i) {
            const QString& name = p.parameters[i];
            if (const auto found = scope.constFind(name.toLower()); found != scope.cend())
                st.bind(i + 1, *found);
            else if (const auto given = request_.parameters.constFind(name);
                     given != request_.parameters.cend())
                st.bind(i + 1, *given);
            else
                st.bind(i + 1, dates::toIso(today()));
        }
        // Gathered where they never move: a list of the library copies every row, children
        // and all, each time it grows, since its rows cannot promise to move without failing.
        std::deque<mu::data> gathered;
        try {
            while (st.next()) {
                auto& row = gathered.emplace_back(mu::data::type::object);
                QHash<QString, QVariant> inner;
                if (p.keepsScope)
                    inner = scope;
                for (int c = 0; c < p.columns.size(); ++c) {
                    const QVariant value = st.value(c);
                    row[p.keys[size_t(c)]] =
                        field(formatValue(value, p.formats[c], request_.locale));
                    if (p.keepsScope)
                        inner.insert(p.columns[c].toLower(), value);
                }
                for (const ChartFeed& feed : p.charts)
                    row[feed.chart->rowKey] = mu::data(chartRow(p, feed));
                for (int child : p.children)
                    row[p.childKeys[child]] = rows(child, inner);
            }
        } catch (const DataError& e) {
            throw ReportError(t_.queryError(*p.spec, e.text()));
        }
        // The library hands its lists out read-only and copies whatever it is given; the rows
        // are this function's own, so they are moved in rather than copied whole, which would
        // cost more than running the queries.
        mu::data list{mu::data::type::list};
        auto& items = const_cast<mu::list&>(list.list_value());
        items.reserve(gathered.size());
        for (mu::data& row : gathered)
            items.push_back(std::move(row));
        return list;
    }

    // The day the report is made: {{today}} on the page, :today in a query.
    QDate today() const { return request_.today.isValid() ? request_.today : QDate::currentDate(); }

    const ReportTemplate& t_;
    const ReportRequest& request_;
    Database db_;
    std::vector<Prepared> queries_;
};

int lineOfOffset(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return int(std::count(text.begin(), text.begin() + qsizetype(offset), '\n')) + 1;
}

} // namespace

QString fillTemplate(const ReportRequest& request) {
    const ReportTemplate t = ReportTemplate::load(request.templatePath);
    const std::string body = utf8(t.body);
    mu::mustache mustache(body);
    if (!mustache.is_valid()) {
        // The library ends its messages with the byte offset: "Unclosed section "lines" at 120".
        QString detail = QString::fromStdString(mustache.error_message());
        static const QRegularExpression at(QStringLiteral(R"( at (\d+)$)"));
        int line = 0;
        if (const auto m = at.match(detail); m.hasMatch()) {
            line = lineOfOffset(body, size_t(m.captured(1).toULongLong()));
            detail.truncate(m.capturedStart());
        }
        throw ReportError(line ? t.errorAt(line, detail)
                               : QStringLiteral("The report template %1 has an error: %2.")
                                     .arg(QDir::toNativeSeparators(t.path), detail));
    }
    Filler filler(t, request);
    const mu::data data = filler.run();
    // Straight into one string grown in large steps: a report of thousands of rows is megabytes.
    std::string html;
    html.reserve(body.size() * 4);
    mustache.render(data, [&html](const std::string& piece) { html += piece; });
    if (!mustache.is_valid())
        throw ReportError(QStringLiteral("The report template %1 has an error: %2.")
                              .arg(QDir::toNativeSeparators(t.path),
                                   QString::fromStdString(mustache.error_message())));
    return QString::fromStdString(html);
}
