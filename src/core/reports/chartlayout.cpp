#include "chartlayout.h"

#include "fontbook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Gap = 40;        // between the parts of a chart
constexpr double GridWidth = 3;   // a hair line, lighter than the rules of a table
constexpr int MaxLabelLines = 2;  // a longer label is cut short with an ellipsis
constexpr int MaxLegendLines = 3; // series past them go unnamed, with an ellipsis to say so
constexpr double BarShare = 0.6;  // of each place along the axis, for one series
constexpr double GroupShare = 0.8;

const QColor GridColour(208, 208, 208);
const QColor SeriesColours[] = {QColor(54, 100, 160), QColor(222, 128, 40),  QColor(96, 152, 64),
                                QColor(150, 84, 140), QColor(120, 120, 120), QColor(200, 170, 40)};

TextStyle styleOf(int size, int flags = 0) {
    TextStyle style;
    style.size = size;
    style.flags = flags;
    return style;
}

QColor colourOf(int series) {
    return SeriesColours[size_t(series) % std::size(SeriesColours)];
}

int seriesCount(const Chart& chart) {
    int count = 0;
    for (const ChartRow& row : chart.rows)
        count = std::max(count, int(row.values.size()));
    return count;
}

// A label in at most two lines of the width, broken between words where it can be and cut
// short where it cannot.
QStringList fitLabel(FontBook& book, int font, const QString& text, qreal width) {
    if (book.widthOf(font, text) <= width)
        return {text};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    for (; used < words.size(); ++used) {
        const QString longer = first.isEmpty() ? words[used] : first + u' ' + words[used];
        if (book.widthOf(font, longer) > width)
            break;
        first = longer;
    }
    if (first.isEmpty() || used == words.size())
        return {book.elided(font, text, width)};
    return {first, book.elided(font, words.mid(used).join(u' '), width)};
}

// The narrowest a label can be in two lines without cutting a word.
qreal narrowestWidth(FontBook& book, int font, const QString& text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    qreal best = book.widthOf(font, text);
    for (qsizetype split = 1; split < words.size(); ++split)
        best = std::min(best, std::max(book.widthOf(font, words.mid(0, split).join(u' ')),
                                       book.widthOf(font, words.mid(split).join(u' '))));
    return best;
}

class ChartPainter {
public:
    ChartPainter(const Chart& chart, const QRectF& box, FontBook& book, const QLocale& locale)
        : chart_(chart), box_(box), book_(book), locale_(locale),
          titleFont_(book.fontFor(styleOf(100, TextStyle::Bold))),
          labelFont_(book.fontFor(styleOf(75))),
          noteFont_(book.fontFor(styleOf(85, TextStyle::Italic))), series_(seriesCount(chart)),
          lineHeight_(book.lineHeight(labelFont_)) {}

    PageItems run() {
        qreal top = box_.top();
        if (!chart_.title.isEmpty()) {
            centredText(titleFont_, book_.elided(titleFont_, chart_.title, box_.width()),
                        box_.center().x(), top + book_.ascent(titleFont_));
            top += book_.lineHeight(titleFont_) + Gap / 2;
        }
        if (series_ > 1)
            top += legend(top) + Gap / 2;
        // The top number is centred on the top grid line.
        plotTop_ = top + lineHeight_ / 2;
        if (chart_.rows.isEmpty() || series_ == 0) {
            nothingToShow();
            return std::move(items_);
        }

        const qreal roughHeight = box_.bottom() - plotTop_ - MaxLabelLines * lineHeight_ - Gap;
        const int intervals = std::clamp(int(roughHeight / (2.5 * lineHeight_)), 1, 5);
        double least = 0;
        double most = 0;
        for (const ChartRow& row : chart_.rows)
            for (double v : row.values) {
                least = std::min(least, v);
                most = std::max(most, v);
            }
        scale_ = chartScale(least, most, intervals);

        QStringList numbers;
        qreal numbersWidth = 0;
        const int steps = int(std::lround((scale_.high - scale_.low) / scale_.step));
        for (int i = 0; i <= steps; ++i) {
            double value = scale_.low + i * scale_.step;
            if (std::abs(value) < scale_.step * 1e-6)
                value = 0; // never "-0"
            numbers << locale_.toString(value, 'f', scale_.decimals);
            numbersWidth = std::max(numbersWidth, book_.widthOf(labelFont_, numbers.back()));
        }
        plotLeft_ = box_.left() + std::min(numbersWidth, box_.width() / 3) + Gap / 2;
        plotRight_ = box_.right() - Gap / 4;

        const int labelLines = placeLabels();
        plotBottom_ = box_.bottom() - labelTop() - labelLines * lineHeight_ - Gap / 2;
        plotBottom_ = std::max(plotBottom_, plotTop_ + lineHeight_);

        for (int i = 0; i <= steps; ++i) {
            const qreal y = yOf(scale_.low + i * scale_.step);
            items_.strokes.append({QLineF(plotLeft_, y, plotRight_, y), GridColour, GridWidth});
            const QString number =
                book_.elided(labelFont_, numbers[i], plotLeft_ - Gap / 2 - box_.left());
            const qreal width = book_.widthOf(labelFont_, number);
            items_.texts.append(
                {QPointF(plotLeft_ - Gap / 2 - width, y + numberDrop()), labelFont_, number});
        }
        bars();
        const qreal zero = yOf(0);
        items_.lines.append(QLineF(plotLeft_, plotTop_, plotLeft_, plotBottom_));
        items_.lines.append(QLineF(plotLeft_, zero, plotRight_, zero));
        for (const auto& [text, origin] : labels_)
            items_.texts.append({QPointF(origin.x(), origin.y() + plotBottom_), labelFont_, text});
        return std::move(items_);
    }

private:
    // Labels start below the bottom number of the value axis, which is centred on the plot's
    // bottom line, so the first label never runs into it.
    qreal labelTop() const { return lineHeight_ / 2 + Gap / 4; }

    qreal numberDrop() const { return (book_.ascent(labelFont_) - book_.descent(labelFont_)) / 2; }

    qreal yOf(double value) const {
        return plotBottom_ -
               (value - scale_.low) / (scale_.high - scale_.low) * (plotBottom_ - plotTop_);
    }

    void centredText(int font, const QString& text, qreal centre, qreal baseline) {
        const qreal width = book_.widthOf(font, text);
        const qreal x = std::clamp(centre - width / 2, box_.left(),
                                   std::max(box_.left(), box_.right() - width));
        items_.texts.append({QPointF(x, baseline), font, text});
    }

    // Each series' swatch and name, on as many lines as they need up to a few, each name whole
    // unless it is wider than a line; returns the height.
    qreal legend(qreal top) {
        const qreal swatch = book_.ascent(labelFont_);
        const qreal room = box_.width();
        QStringList names;
        for (int s = 0; s < series_; ++s)
            names << (s < chart_.legend.size() && !chart_.legend[s].trimmed().isEmpty()
                          ? chart_.legend[s].trimmed()
                          : QString::number(s + 1));
        auto widthOf = [&](const QString& name) {
            return swatch + Gap / 3 + book_.widthOf(labelFont_, name) + Gap;
        };
        const qreal most = std::max<qreal>(room - swatch - Gap / 3 - Gap, 0);
        QList<QList<int>> lines{{}};
        QList<qreal> widths{0};
        for (int s = 0; s < series_; ++s) {
            names[s] = book_.elided(labelFont_, names[s], most);
            const qreal w = widthOf(names[s]);
            if (!lines.last().isEmpty() && widths.last() + w - Gap > room) {
                if (lines.size() == MaxLegendLines) {
                    // No room for the rest: an ellipsis after the last that fits says so.
                    const QString more = QStringLiteral("\u2026");
                    while (lines.last().size() > 1 &&
                           widths.last() + book_.widthOf(labelFont_, more) > room) {
                        widths.last() -= widthOf(names[lines.last().takeLast()]);
                    }
                    lines.last() << -1;
                    names << more;
                    widths.last() += book_.widthOf(labelFont_, more) + Gap;
                    break;
                }
                lines.append(QList<int>());
                widths.append(0);
            }
            lines.last() << s;
            widths.last() += w;
        }
        qreal baseline = top + book_.ascent(labelFont_);
        for (qsizetype l = 0; l < lines.size(); ++l) {
            qreal x = box_.left() + std::max<qreal>(0, (room - widths[l] + Gap) / 2);
            for (const int s : lines[l]) {
                if (s < 0) {
                    items_.texts.append({QPointF(x, baseline), labelFont_, names.last()});
                    continue;
                }
                items_.fills.append({QRectF(x, baseline - swatch, swatch, swatch), colourOf(s)});
                x += swatch + Gap / 3;
                items_.texts.append({QPointF(x, baseline), labelFont_, names[s]});
                x += book_.widthOf(labelFont_, names[s]) + Gap;
            }
            baseline += lineHeight_;
        }
        return lineHeight_ * qreal(lines.size());
    }

    void nothingToShow() {
        plotLeft_ = box_.left() + Gap;
        plotRight_ = box_.right() - Gap / 4;
        plotBottom_ = std::max(box_.bottom() - lineHeight_ - Gap, plotTop_ + lineHeight_);
        items_.lines.append(QLineF(plotLeft_, plotTop_, plotLeft_, plotBottom_));
        items_.lines.append(QLineF(plotLeft_, plotBottom_, plotRight_, plotBottom_));
        centredText(noteFont_, QStringLiteral("No values to show"), (plotLeft_ + plotRight_) / 2,
                    (plotTop_ + plotBottom_) / 2 + book_.ascent(noteFont_) / 2);
    }

    // Decides which places get a label and how each is broken; their baselines are kept below
    // the plot's bottom, which is only known once the number of label lines is. Returns that
    // number.
    int placeLabels() {
        const int count = int(chart_.rows.size());
        const qreal slot = (plotRight_ - plotLeft_) / count;
        // Labels too wide for their places go on every second, third... place instead of over
        // each other; a single very long one is cut short rather than taking every place.
        qreal needed = 0;
        for (const ChartRow& row : chart_.rows)
            needed = std::max(needed, narrowestWidth(book_, labelFont_, row.label));
        needed = std::min(needed + Gap / 2, (plotRight_ - plotLeft_) / 4);
        int every = 1;
        while (every < count && every * slot < needed)
            ++every;
        int lines = 1;
        const qreal room = every * slot - Gap / 4;
        for (int i = 0; i < count; i += every) {
            const QStringList parts = fitLabel(book_, labelFont_, chart_.rows[i].label, room);
            const qreal centre = plotLeft_ + (i + 0.5) * slot;
            for (qsizetype l = 0; l < parts.size(); ++l) {
                const qreal width = book_.widthOf(labelFont_, parts[l]);
                const qreal x = std::clamp(centre - width / 2, box_.left(),
                                           std::max(box_.left(), box_.right() - width));
                labels_.append({parts[l], QPointF(x, labelTop() + book_.ascent(labelFont_) +
                                                         l * lineHeight_)});
            }
            lines = std::max(lines, int(parts.size()));
        }
        return lines;
    }

    void bars() {
        const int count = int(chart_.rows.size());
        const qreal slot = (plotRight_ - plotLeft_) / count;
        const qreal group = slot * (series_ == 1 ? BarShare : GroupShare);
        const qreal bar = group / series_;
        const qreal zero = yOf(0);
        for (int i = 0; i < count; ++i) {
            const ChartRow& row = chart_.rows[i];
            const qreal left = plotLeft_ + i * slot + (slot - group) / 2;
            for (int s = 0; s < int(row.values.size()); ++s) {
                const qreal y = yOf(row.values[s]);
                if (std::abs(y - zero) < 0.01)
                    continue; // a zero has no bar; the zero line shows it
                items_.fills.append(
                    {QRectF(left + s * bar, std::min(y, zero), bar, std::abs(y - zero)),
                     colourOf(s)});
            }
        }
    }

    const Chart& chart_;
    QRectF box_;
    FontBook& book_;
    const QLocale& locale_;
    int titleFont_;
    int labelFont_;
    int noteFont_;
    int series_;
    qreal lineHeight_;
    ChartScale scale_;
    qreal plotTop_ = 0;
    qreal plotBottom_ = 0;
    qreal plotLeft_ = 0;
    qreal plotRight_ = 0;
    // Each label line with its origin, the height measured from the bottom of the plot.
    QList<std::pair<QString, QPointF>> labels_;
    PageItems items_;
};

} // namespace

ChartScale chartScale(double least, double most, int intervals) {
    ChartScale scale;
    least = std::min(least, 0.0);
    most = std::max(most, 0.0);
    if (!(most - least > 0) || !std::isfinite(most - least))
        return scale; // nothing but zeros: 0 to 1
    const double rough = (most - least) / std::max(1, intervals);
    const int exponent = int(std::floor(std::log10(rough)));
    const double magnitude = std::pow(10.0, exponent);
    double multiple = 10;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (rough <= m * magnitude * (1 + 1e-9)) {
            multiple = m;
            break;
        }
    }
    scale.step = multiple * magnitude;
    const int stepExponent = multiple == 10 ? exponent + 1 : exponent;
    scale.decimals = std::max(0, -stepExponent + (multiple == 2.5 ? 1 : 0));
    scale.low = std::floor(least / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(most / scale.step - 1e-9) * scale.step;
    return scale;
}

PageItems layOutChart(const Chart& chart, const QRectF& box, FontBook& book,
                      const QLocale& locale) {
    return ChartPainter(chart, box, book, locale).run();
}
