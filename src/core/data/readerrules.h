#pragma once

#include <QString>
#include <QStringList>

// What SQL written outside the program (a report template's query) may touch: the tables of
// our own files and the functions a report needs. Everything else the engine offers is refused:
// some of its functions read memory they were never given (rtreenode) or hand out addresses
// (fts3_tokenizer), others change state or make values of any size, and virtual tables have
// code of their own behind them.
namespace readerrules {

// The functions a report may call, by name in lower case, in the order they are documented.
const QStringList& allowedFunctions();
bool functionAllowed(const char* name);
// A table of the system or vendor layout; any other name, a virtual table or the schema, is not.
bool tableAllowed(const char* name);

} // namespace readerrules
