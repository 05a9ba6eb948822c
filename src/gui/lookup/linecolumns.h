#pragma once

#include <QList>

// Column widths for a grid of lines: each column as designed, except that one too narrow for
// what it needs whole is widened with room taken from the column `giver`, which keeps at least
// half of its own width. When that room is short, each narrow column gets its share of it.
QList<int> fitColumns(const QList<int>& designed, const QList<int>& needed, int giver);
