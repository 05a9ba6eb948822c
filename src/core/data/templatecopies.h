#pragma once

#include <QString>
#include <QStringList>

namespace files {

// What bringing the user's template copies up to date did, by file name.
struct TemplateCopies {
    // Placed for the first time, back after the user removed it, or over an unchanged copy of an
    // older release.
    QStringList copied;
    // The user's own changed copy, left as it is although the shipped template differs.
    QStringList kept;
    // What could not be read or written, each with its reason.
    QStringList failed;
};

// Copies every report template that came with the program (shippedDir) into the data folder,
// where the user may change it and a new vendor's order form points. A copy the user changed is
// never overwritten: the data folder remembers what it last placed (.shipped-templates) and only
// a copy still exactly so is replaced by a newer shipped one. Nothing happens when the two
// folders are one, as for a program in a folder of its own.
TemplateCopies copyShippedTemplates(const QString& shippedDir, const QString& dataDir);

} // namespace files
