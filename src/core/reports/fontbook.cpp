#include "fontbook.h"

#include <algorithm>

namespace {

// Characters a font draws one beside the other, each with its own advance, once kerning and
// shaping are off (see layoutFont); the rest are measured as whole texts.
constexpr char16_t AdvancesEnd = 0x20d0;

bool standsAlone(char16_t c) {
    return (c >= 0x20 && c < 0x300) || (c >= 0x370 && c < 0x590) || (c >= 0x2010 && c < 0x2028) ||
           (c >= 0x2030 && c < 0x205f) || (c >= 0x20a0 && c < AdvancesEnd);
}

} // namespace

int FontBook::fontFor(const TextStyle& style) {
    const int key = style.size * 8 + style.flags;
    if (const auto it = index_.constFind(key); it != index_.cend())
        return *it;
    fonts_.push_back(layoutFont(style));
    metrics_.emplace_back(fonts_.back());
    widths_.emplace_back();
    advances_.emplace_back(AdvancesEnd, -1.0f);
    const int i = int(fonts_.size()) - 1;
    index_.insert(key, i);
    return i;
}

bool FontBook::addAdvances(int font, QStringView text, qreal* width) {
    std::vector<float>& advances = advances_[size_t(font)];
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!standsAlone(u))
            return false;
        float& advance = advances[u];
        if (advance < 0)
            advance = float(metrics_[size_t(font)].horizontalAdvance(QString(c)));
        sum += advance;
    }
    *width = sum;
    return true;
}

qreal FontBook::measure(int font, QStringView text, bool passing) {
    // Most words of a report are codes, numbers and plain words: adding up their characters'
    // advances costs less than looking the word up.
    if (qreal sum = 0; addAdvances(font, text, &sum))
        return sum;
    auto& cache = widths_[size_t(font)];
    // Looked up without copying the text; kept by reference unless it is passing.
    const QString key = QString::fromRawData(text.data(), text.size());
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const qreal w = metrics_[size_t(font)].horizontalAdvance(key);
    cache.insert(passing ? QString(text.data(), text.size()) : key, w);
    return w;
}

QString FontBook::elided(int font, const QString& text, qreal width) const {
    return metrics_[size_t(font)].elidedText(text, Qt::ElideRight, std::max<qreal>(width, 0));
}

QFont layoutFont(const TextStyle& style) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(10, style.size));
    f.setBold(style.flags & TextStyle::Bold);
    f.setItalic(style.flags & TextStyle::Italic);
    f.setUnderline(style.flags & TextStyle::Underline);
    // Widths measured here must hold on every device the page is painted on.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Nor do ligatures join letters, so a word is as wide as its letters.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}
