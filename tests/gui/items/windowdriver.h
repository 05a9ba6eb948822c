#pragma once

#include "drive.h"

#include <QLineEdit>
#include <QtTest>

// Driving the item and barcode windows as a person would.
namespace windowdriver {

using namespace drive;

// Types into the boxes from the first on; a locked box cannot be typed into and is passed by.
template <class Window> void type(Window* w, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
        if (w->box(i)->isReadOnly())
            continue;
        retype(w->box(i), values[i]);
    }
}

} // namespace windowdriver
