#pragma once

#include "codes.h"

#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;
class Session;

// Applies a 20-character mask to the main window's menu entries ("1" enables, "0" disables);
// a mask of another length is reported and what is there is still applied. Without a main window
// there are no entries to change.
void ApplyMenuMask(Session& session, const QString& mask);

// One character per button, in index order; blanks around the mask are ignored.
void ApplyButtonMask(const QList<QAbstractButton*>& buttons, const QString& mask);

// The button masks of a window that browses records one at a time, one for each kind of place.
struct NavigationMasks {
    const char* first;  // the first of several records
    const char* middle; // neither first nor last
    const char* last;   // the last of several
    const char* only;   // the one record there is
    const char* none;   // no records at all
};
// The mask for record `position` (from 1) of `count`. The rules are tried in the order above and
// a later one that holds replaces an earlier; where none holds the mask is empty and changes
// nothing.
QString NavigationMask(int position, int count, const NavigationMasks& masks);

// Panel 1 of the status bar; the empty text says no vendor is selected.
void SetStatusText(Session& session, const QString& text);

// Centres child over parent, only while parent is neither minimised nor maximised.
void CentreForm(QWidget* parent, QWidget* child);

// Closes every window, which ends the program once none is left.
void UnloadAllForms(Session& session);

// The main window as a widget, for parenting and placing; nullptr when there is none.
QWidget* MainWindowWidget(Session& session);
// True once the program has begun to end, when no close may be refused.
bool IsUnloading(const Session& session);

// Lines in a text file, where CR LF, CR alone and LF alone each end a line; -1 when the file
// cannot be read.
int CountLines(const QString& path);

// Moves a file, asking before it replaces one already at the destination. True when moved.
bool MoveFile(const QString& source, const QString& destination);

// Screen measures are kept in twips (1440 to the inch) as the settings store them.
double twipsPerPixel(const QWidget* widget = nullptr);
