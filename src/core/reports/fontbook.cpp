#include "fontbook.h"

#include <algorithm>

int FontBook::fontFor(const TextStyle& style) {
    const int key = style.size * 8 + style.flags;
    if (const auto it = index_.constFind(key); it != index_.cend())
        return *it;
    fonts_.push_back(layoutFont(style));
    metrics_.emplace_back(fonts_.back());
    widths_.emplace_back();
    const int i = int(fonts_.size()) - 1;
    index_.insert(key, i);
    return i;
}

qreal FontBook::measure(int font, QStringView text, bool passing) {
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
    return f;
}
