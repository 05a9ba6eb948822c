#pragma once

#include <QString>

namespace files {

// The folder that holds a program's databases, their lock, the report templates a user may
// change and the server settings, for a program whose executable lies in programDir. A program in
// a folder of its own that it may write (a build folder, a folder a user copied it into) keeps
// all of it beside itself. An installed program (its shipped templates under
// ../share/quorvex/templates), or one in a folder it may not write, uses the user's own folder,
// $XDG_DATA_HOME/quorvex (~/.local/share/quorvex). Quorvex, Calvix and quorvex-admin all ask here,
// so they always agree.
QString dataFolder(const QString& programDir);

// Where the report templates that came with the program lie: ../share/quorvex/templates beside
// an installed program, else the program's own folder.
QString shippedTemplatesFolder(const QString& programDir);

} // namespace files
