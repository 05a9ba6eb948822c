#pragma once

#include "messages.h"

#include <QList>
#include <QQueue>
#include <QString>

// Stands in for the user at every message box, question and file dialog while it lives:
// records what was shown and answers from scripted queues. A question or dialog with nothing
// scripted fails the running test instead of blocking it.
class MessageRecorder : public MessageSeam {
public:
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon;
        bool question;
    };

    MessageRecorder();
    ~MessageRecorder() override;

    void answer(bool yes) { answers_.enqueue(yes); }
    void nextOpenFile(const QString& path) { openFiles_.enqueue(path); }
    void nextSaveFile(const QString& path) { saveFiles_.enqueue(path); }

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString last() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    void clear() { shown_.clear(); }

    // What the last file dialog offered.
    QString lastDialogTitle, lastDialogFolder;
    QStringList lastDialogFilters;

    void message(const QString& text, const QString& title, MsgIcon icon) override;
    bool question(const QString& text, const QString& title, MsgIcon icon) override;
    QString openFile(const QString& title, const QString& folder,
                     const QStringList& filters) override;
    QString saveFile(const QString& title, const QString& folder,
                     const QStringList& filters) override;

private:
    MessageSeam* previous_ = nullptr;
    QList<Shown> shown_;
    QQueue<bool> answers_;
    QQueue<QString> openFiles_;
    QQueue<QString> saveFiles_;
};
