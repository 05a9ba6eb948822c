/*
 * Replaces the program's message seam for as long as it lives and restores the one it found when
 * it goes, so recorders can nest. Every call is appended to shown_ before any scripted answer is
 * looked up, and answers come off their queues first-in, first-out.
 */
#include "recorder.h"

#include <QtTest>

MessageRecorder::MessageRecorder() : previous_(currentMessageSeam()) {
    installMessageSeam(this);
}

MessageRecorder::~MessageRecorder() {
    installMessageSeam(previous_);
}

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

void MessageRecorder::message(const QString& text, const QString& title, MsgIcon icon) {
    shown_.append({text, title, icon, false});
}

bool MessageRecorder::question(const QString& text, const QString& title, MsgIcon icon) {
    shown_.append({text, title, icon, true});
    if (answers_.isEmpty()) {
        // Marks the running test failed but returns false to the program's code, which carries on
        // with that answer rather than waiting for a user.
        QTest::qFail(qPrintable(QStringLiteral("Unscripted question: ") + text), __FILE__,
                     __LINE__);
        return false;
    }
    return answers_.dequeue();
}

QString MessageRecorder::openFile(const QString& title, const QString& folder,
                                  const QStringList& filters) {
    // Recorded before the queue check, so a test can see what an unscripted dialog offered.
    lastDialogTitle = title;
    lastDialogFolder = folder;
    lastDialogFilters = filters;
    if (openFiles_.isEmpty()) {
        QTest::qFail("Unscripted open-file dialog", __FILE__, __LINE__);
        // An empty path, as a cancelled dialog would give.
        return {};
    }
    return openFiles_.dequeue();
}

QString MessageRecorder::saveFile(const QString& title, const QString& folder,
                                  const QStringList& filters) {
    lastDialogTitle = title;
    lastDialogFolder = folder;
    lastDialogFilters = filters;
    if (saveFiles_.isEmpty()) {
        QTest::qFail("Unscripted save-file dialog", __FILE__, __LINE__);
        return {};
    }
    return saveFiles_.dequeue();
}
