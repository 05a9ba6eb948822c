#pragma once

#include <QString>

class Session;

// The open-file dialog, started from the desktop folder with the filter of the kind of file the
// caller wants, counted as an open window while it shows.
namespace frmgetfile {

enum class FileType { ItemList, ReportFile };

// The chosen file's full path; the empty text when the user cancelled, or when the file had gone
// by the time it was chosen (the user is told).
QString show(Session& session, FileType type);

} // namespace frmgetfile
