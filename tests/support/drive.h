#pragma once

#include "fixture.h"

#include <QStringList>

class QAbstractButton;
class QLineEdit;
class QWidget;

// Reading windows as the user sees them and acting as the user does, for every window test.
namespace drive {

// The 18 menu entries that masks drive, "1" for each enabled one, on the stand-in main window.
QString menuMask(Session& session);
// Panel 1 of the stand-in main window's status bar.
QString panelText(Session& session);
// "1" for each enabled cmdbutton(i) of the window, i from 0 to count - 1.
QString buttonMask(const QWidget* window, int count);
// A box's background colour as #rrggbb.
QString colourName(const QLineEdit* box);
// Every message shown so far, each as "title|text".
QStringList shown(TempProgram& prog);

// Brings the window to the front as a click on it would.
void activate(QWidget* window);
template <class Window> Window* activated(Window* window) {
    activate(window);
    return window;
}
void click(QAbstractButton* button);
template <class Window> void click(Window* window, int button) {
    click(window->button(button));
}
// Empties the box and types the text into it.
void retype(QLineEdit* box, const QString& text);

} // namespace drive
