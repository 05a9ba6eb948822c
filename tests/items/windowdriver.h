#pragma once

#include "fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Driving a working window as a person would, for the item and barcode window tests.
namespace windowdriver {

// Every message shown so far, each as "title|text".
inline QStringList shown(TempProgram& prog) {
    QStringList out;
    for (const MessageRecorder::Shown& s : prog.messages().shown())
        out << s.title + "|" + s.text;
    return out;
}

// The 18 menu entries that masks drive, "1" for each enabled one.
inline QString menuMask(Session& s) {
    QString mask;
    for (int pos = 1; pos <= 18; ++pos)
        mask += mainWindow(s).entry(pos)->isEnabled() ? '1' : '0';
    return mask;
}

template <class Window> Window* activated(Window* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return w;
}

template <class Window> void click(Window* w, int button) {
    QTest::mouseClick(w->button(button), Qt::LeftButton);
}

// Types into the boxes from the first on; a locked box cannot be typed into and is passed by.
template <class Window> void type(Window* w, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
        if (w->box(i)->isReadOnly())
            continue;
        w->box(i)->clear();
        QTest::keyClicks(w->box(i), values[i]);
    }
}

} // namespace windowdriver
