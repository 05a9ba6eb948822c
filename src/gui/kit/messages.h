#pragma once

#include <QString>
#include <QStringList>

struct Notice;

// Every message box, question and file choice of the program passes through here, so tests can
// record what the user would have seen and answer in the user's place.

enum class MsgIcon { None, Critical, Exclamation, Information, Question };

// The program's title, used as the caption wherever a message names none.
QString appTitle();
// A program of the family other than Quorvex names itself once, at its start.
void setAppTitle(const QString& title);

void showMessage(const QString& text, const QString& title = QString(),
                 MsgIcon icon = MsgIcon::None);
// What code below the windows has to tell, shown as a message.
void showNotice(const Notice& notice);
// Yes/No question; true for Yes.
bool askYesNo(const QString& text, const QString& title = QString(),
              MsgIcon icon = MsgIcon::Question);

// A standard open-file dialog. filters are entries such as "Report File (*.rpt)"; an empty
// result means the user cancelled.
QString chooseOpenFile(const QString& title, const QString& folder, const QStringList& filters);
// A save-file dialog, for the few places that write a file the user names.
QString chooseSaveFile(const QString& title, const QString& folder, const QStringList& filters);

// Replaces the real dialogs while it is installed (tests install one; nothing else should).
class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    virtual void message(const QString& text, const QString& title, MsgIcon icon) = 0;
    virtual bool question(const QString& text, const QString& title, MsgIcon icon) = 0;
    virtual QString openFile(const QString& title, const QString& folder,
                             const QStringList& filters) = 0;
    virtual QString saveFile(const QString& title, const QString& folder,
                             const QStringList& filters) = 0;
};

// Installs a seam for the life of the scope-owner; nullptr puts the real dialogs back.
void installMessageSeam(MessageSeam* seam);
MessageSeam* currentMessageSeam();
