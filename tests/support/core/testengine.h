#pragma once

#include <QString>

class Database;

// The engine the store tests run on: the encrypted files, or the tests' own cluster when the test
// program runs with QUORVEX_TEST_ENGINE=server (CTest runs the store tests both ways). This is
// the one parameter of the fixtures; the tests are the same.
namespace testengine {

bool onServer();
// "files" or "server", for messages.
QString name();

// A new database on the test cluster, set up as quorvex-admin init sets one up; the connection
// string reaching it as quorvex_user, the role Quorvex runs as.
QString freshServer();
// The same database as calvix_reader, which may only read.
QString readerOf(const QString& connection);

// Makes the database refuse a write, as a full disk or a broken file would, with the message
// given: a trigger named "refuse" before `event` ("INSERT", "UPDATE OF status") on the table,
// for the rows that meet `condition` (on NEW; empty: every row). The two engines write
// triggers in languages of their own.
void refuseWrites(Database& db, const QString& table, const QString& event,
                  const QString& condition, const QString& message);
// Whether the database holds an index of that name.
bool hasIndex(Database& db, const QString& name);

} // namespace testengine
