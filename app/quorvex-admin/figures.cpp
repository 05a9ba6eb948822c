/*
 * Formats a copy's per-table row counts and elapsed times for progress messages.
 */
#include "figures.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace admin {

QString describe(const QList<transfer::TableFigures>& figures) {
    // Maps table names to readable words, and an unknown table keeps its own name. Counts are
    // formatted in the C locale, so the output does not depend on the user's settings.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Sysset"), QStringLiteral("organisation records")},
        {QStringLiteral("vendors"), QStringLiteral("vendors")},
        {QStringLiteral("vendor"), QStringLiteral("vendor records")},
        {QStringLiteral("barcodes"), QStringLiteral("barcode rules")},
        {QStringLiteral("items"), QStringLiteral("items")},
        {QStringLiteral("orderhead"), QStringLiteral("orders")},
        {QStringLiteral("orderline"), QStringLiteral("order lines")}};
    QStringList parts;
    for (const transfer::TableFigures& f : figures)
        parts << QStringLiteral("%1 %2").arg(QLocale::c().toString(f.rows),
                                             names.value(f.table, f.table));
    return parts.join(QStringLiteral(", "));
}

QString took(const QElapsedTimer& timer) {
    // Converts milliseconds to seconds with one decimal: 2437 ms gives "2.4 s".
    return QStringLiteral("%1 s").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
}

} // namespace admin
