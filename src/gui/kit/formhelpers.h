#pragma once

#include "codes.h"

#include <QList>
#include <QMargins>
#include <QRect>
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
// A list of orders stepped through with "|<", "<", a button for the order shown, ">" and ">|":
// the middle button is usable whenever an order is shown.
inline constexpr NavigationMasks OrderListMasks = {"00111", "11111", "11100", "00100", "00000"};

// Panel 1 of the status bar; the empty text says no vendor is selected.
void SetStatusText(Session& session, const QString& text);
// Says in panel 1 for a few seconds what has just been done.
void ShowStatusNote(Session& session, const QString& text);

// Centres the window child over the window parent (over the screen when parent is minimised or
// missing), whether parent is maximised or not, and always wholly inside the screen's available
// area.
void CentreForm(QWidget* parent, QWidget* child);
// The corner that centres a window of outer size over `over`, moved as little as needed to keep
// it inside `area`; a window larger than the area keeps its top-left corner on the area's.
QPoint CentredCorner(const QRect& over, const QSize& outer, const QRect& area);
// Moves the window as little as needed to bring it wholly inside the available area.
void KeepOnScreen(QWidget* window, const QWidget* parent);
// The available area (the screen less panels and docks) of the screen a window is on.
QRect AvailableArea(const QWidget* window);
// The window manager's frame around window; until it has one, parent's.
QMargins WindowFrame(const QWidget* window, const QWidget* parent);
// The most the window's client area can take: the available area (parent's screen, or its own
// without a parent) less the window's frame.
QSize RoomOnScreen(const QWidget* window, const QWidget* parent);
// Working windows are dialogs of the main window to the window manager, so they stay above it,
// but keep the buttons of a normal window.
Qt::WindowFlags WorkingWindowFlags();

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

// Screen measures are kept in twips (1440 to the inch) as the settings store them, counted in
// device-independent pixels, so a scale factor changes nothing stored.
double twipsPerPixel();
