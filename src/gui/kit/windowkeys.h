#pragma once

class QWidget;

// The keys every window of both programs answers alike: Enter on a focused button presses it,
// whatever kind of button it is and whether or not the window is a dialog; Escape presses the
// window's enabled "Cancel", otherwise its "Exit" (a disabled one means the window may not be left
// now, and Escape then does nothing), and closes a window that has neither.
void RouteWindowKeys(QWidget* window);

// What Escape does in `window`; false when it did nothing.
bool PressEscape(QWidget* window);
