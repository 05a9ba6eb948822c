/*
 * Widens each column narrower than it needs with room taken from the column `giver`, which gives
 * away at most half its designed width. The giver loses exactly the total it hands out, so the sum
 * of the widths stays the same.
 */
#include "linecolumns.h"

#include <algorithm>

QList<int> fitColumns(const QList<int>& designed, const QList<int>& needed, int giver) {
    QList<int> widths = designed;
    int short_ = 0;
    for (int c = 0; c < widths.size(); ++c)
        if (c != giver)
            short_ += std::max(0, needed.value(c) - widths[c]);
    const int room = std::min(short_, designed.value(giver) / 2);
    if (room <= 0)
        return widths;
    int given = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (c == giver)
            continue;
        const int lack = std::max(0, needed.value(c) - widths[c]);
        const int share = int(qint64(lack) * room / short_);
        widths[c] += share;
        given += share;
    }
    widths[giver] -= given;
    return widths;
}
