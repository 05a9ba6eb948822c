#pragma once

#include "reportcontent.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

// Fonts of one layout with their measures; words repeat a lot in reports (codes, prices,
// headings), so each font remembers the widths it has measured.
class FontBook {
public:
    explicit FontBook(std::vector<QFont>& fonts) : fonts_(fonts) {}

    int fontFor(const TextStyle& style);

    // text must stay where it is for the life of the book (the content being laid out); a
    // passing text goes through widthOf instead.
    qreal width(int font, QStringView text) { return measure(font, text, false); }
    qreal widthOf(int font, const QString& text) { return measure(font, text, true); }
    qreal ascent(int font) const { return metrics_[size_t(font)].ascent(); }
    qreal descent(int font) const { return metrics_[size_t(font)].descent(); }
    qreal leading(int font) const { return metrics_[size_t(font)].leading(); }
    qreal lineHeight(int font) const { return ascent(font) + descent(font); }
    // The text cut at its end, with an ellipsis, to fit the width.
    QString elided(int font, const QString& text, qreal width) const;

private:
    qreal measure(int font, QStringView text, bool passing);
    // The width of text made only of characters that are laid side by side as they are (Latin,
    // Greek, Cyrillic, common punctuation), as the sum of their advances; false for any other.
    bool addAdvances(int font, QStringView text, qreal* width);

    std::vector<QFont>& fonts_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<QHash<QString, qreal>> widths_;
    // Each font's advance of every character it has measured alone; below 0 when not yet.
    std::vector<std::vector<float>> advances_;
    QHash<int, int> index_;
};

// The font a layout uses for a text style, sized in layout units.
QFont layoutFont(const TextStyle& style);
