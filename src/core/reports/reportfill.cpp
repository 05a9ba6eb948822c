#include "reportfill.h"

#include "Databasemod.h"
#include "fillbudget.h"
#include "outputbound.h"
#include "reporterror.h"
#include "reporttemplate.h"
#include "templatetags.h"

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

// What a spent budget means at the place it ran out.
QString stopDetail(const FillBudget& budget, FillBudget::Reason reason, bool inQuery) {
    const ReportLimits& limits = budget.limits();
    switch (reason) {
    case FillBudget::Reason::Size:
        return inQuery ? QStringLiteral("its rows come to more than %1 MB")
                             .arg(limits.size / (1024 * 1024))
                       : QStringLiteral("filling this section would make the report larger "
                                        "than %1 MB")
                             .arg(limits.size / (1024 * 1024));
    case FillBudget::Reason::Time:
        return (inQuery ? QStringLiteral("it ran for more than %1 seconds, so it was stopped")
                        : QStringLiteral("filling this section took more than %1 seconds, so "
                                         "it was stopped"))
            .arg(limits.seconds);
    case FillBudget::Reason::Stopped:
    case FillBudget::Reason::None:
        break;
    }
    return {};
}

class Filler {
public:
    Filler(const ReportTemplate& t, const std::vector<TagNode>& tags, const ReportRequest& request,
           FillBudget& budget)
        : t_(t), tags_(tags), request_(request), budget_(budget) {}

    mu::data run() {
        try {
            if (!request_.vendorCode.isEmpty())
                place::openVendor(db_, request_.place, request_.vendorCode,
                                  request_.untouched ? place::Access::Untouched
                                                     : place::Access::ReadOnly);
            else if (request_.untouched)
                db_.openUntouched(request_.databasePath, request_.password);
            else
                db_.openReadOnly(request_.databasePath, request_.password);
        } catch (const DataError& e) {
            throw ReportError(QStringLiteral("The report %1 cannot read the vendor's database: %2")
                                  .arg(QDir::toNativeSeparators(t_.path), e.text()));
        }
        // A query past the time limit, or one the user stops, ends there instead of holding
        // the window until it is done.
        db_.setProgressCheck([this] { return budget_.goOn(); });
        prepareAll();
        checkFields(tags_);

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
                if (depthOf(byName, q) > budget_.limits().depth)
                    throw ReportError(
                        t_.queryError(q, QStringLiteral("queries are nested more than %1 deep here")
                                             .arg(budget_.limits().depth)));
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

    // How many queries this one runs under, itself included.
    int depthOf(const QHash<QString, int>& byName, const TemplateQuery& q) const {
        int depth = 1;
        for (QString parent = q.parent; !parent.isEmpty(); ++depth)
            parent = queries_[byName.value(parent)].spec->parent;
        return depth;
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
    void checkFields(const std::vector<TagNode>& tags) {
        if (known_.isEmpty()) {
            known_.insert(QStringLiteral("today"));
            for (auto it = request_.parameters.cbegin(); it != request_.parameters.cend(); ++it)
                known_.insert(it.key());
            for (const Prepared& p : queries_) {
                known_.insert(p.spec->name);
                for (const QString& c : p.columns)
                    known_.insert(c);
            }
            for (const TemplateChart& chart : t_.charts) {
                known_.insert(QString::fromStdString(chart.rowKey));
                known_.insert(QString::fromStdString(chart.legendKey));
            }
        }
        for (const TagNode& tag : tags) {
            if (tag.kind == TagNode::Kind::Text || tag.kind == TagNode::Kind::Comment)
                continue;
            const QString written = QString::fromStdString(tag.name);
            if (written != QLatin1String(".") && !known_.contains(written.section(u'.', 0, 0)))
                throw ReportError(t_.errorAt(
                    lineOfOffset(body_, tag.offset),
                    QStringLiteral("{{%1}} is neither a column of a query nor a value handed to "
                                   "this report")
                        .arg(written)));
            checkFields(tag.children);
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
                // Each row costs its keys and values, so rows without end run out of room
                // rather than memory.
                budget_.spend(64);
                for (int c = 0; c < p.columns.size(); ++c) {
                    const QVariant value = st.value(c);
                    const QString shown = formatValue(value, p.formats[c], request_.locale);
                    budget_.spend(qint64(p.keys[size_t(c)].size()) + shown.size() * 3 + 16);
                    row[p.keys[size_t(c)]] = field(shown);
                    if (p.keepsScope)
                        inner.insert(p.columns[c].toLower(), value);
                }
                for (const ChartFeed& feed : p.charts) {
                    std::string drawn = chartRow(p, feed);
                    budget_.spend(qint64(drawn.size()) + 16);
                    row[feed.chart->rowKey] = mu::data(std::move(drawn));
                }
                for (int child : p.children)
                    row[p.childKeys[child]] = rows(child, inner);
            }
        } catch (const DataError& e) {
            if (budget_.stopReason() != FillBudget::Reason::None)
                throw stopped(*p.spec, budget_.stopReason());
            throw ReportError(t_.queryError(*p.spec, e.text()));
        } catch (const FillBudget::FillStop& stop) {
            throw stopped(*p.spec, stop.reason);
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

    ReportError stopped(const TemplateQuery& q, FillBudget::Reason reason) const {
        if (reason == FillBudget::Reason::Stopped)
            return stoppedByUser(t_.path);
        return ReportError(t_.queryError(q, stopDetail(budget_, reason, true)));
    }

    const ReportTemplate& t_;
    const std::vector<TagNode>& tags_;
    const ReportRequest& request_;
    FillBudget& budget_;
    const std::string body_ = t_.body.toStdString();
    Database db_;
    std::vector<Prepared> queries_;
    QSet<QString> known_;
};

} // namespace

QString fillTemplate(const ReportRequest& request) {
    FillBudget budget(request);
    return fillTemplate(request, budget);
}

QString fillTemplate(const ReportRequest& request, FillBudget& budget) {
    const ReportTemplate t = ReportTemplate::load(request.templatePath);
    const std::string body = utf8(t.body);
    // Read by our own rules first: the library would take sections nested without end apart
    // by recursion, and run out of stack.
    const std::vector<TagNode> tags = readTags(body, t, request.limits.depth);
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
    Filler filler(t, tags, request, budget);
    const mu::data data = filler.run();
    // The report is written only once it is known to fit: sections repeated inside each other
    // can ask for more than any memory holds.
    budget.restartSize();
    std::size_t where = std::string::npos;
    try {
        boundOutput(tags, data, budget, where);
    } catch (const FillBudget::FillStop& stop) {
        if (stop.reason == FillBudget::Reason::Stopped)
            throw stoppedByUser(t.path);
        const QString detail = stopDetail(budget, stop.reason, false);
        if (where == std::string::npos)
            throw ReportError(QStringLiteral("The report template %1 has an error: %2.")
                                  .arg(QDir::toNativeSeparators(t.path), detail));
        throw ReportError(t.errorAt(lineOfOffset(body, where), detail));
    }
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
