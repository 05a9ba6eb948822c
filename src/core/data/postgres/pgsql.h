#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The stores write one SQL for both engines, in the file engine's dialect. These are the few
// words PostgreSQL spells otherwise, turned into its own before a statement reaches it:
// parameters ("?", "?3", ":name") become "$1".., "OR FAIL" after INSERT or UPDATE goes (a
// server statement always stops where it fails), and so do "WITHOUT ROWID" and the kind of a
// BEGIN; LIKE becomes ILIKE, which ignores the case of letters as a file's LIKE does. Strings,
// quoted names and comments pass unchanged.
struct PgSql {
    QByteArray text;
    int parameterCount = 0;
    // By position from 0: the name with its prefix (":ordnum"), or empty for "?" and "?3".
    QStringList parameterNames;
};

PgSql toPgSql(const QString& sql);
