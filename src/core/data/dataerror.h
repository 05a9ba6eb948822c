#pragma once

#include <QString>
#include <stdexcept>

// Raised by the data layer for anything the engine refuses: a wrong password, a file that is not a
// database, a broken constraint, a server that cannot be reached. The data layer never shows a
// window; callers decide what to say.
class DataError : public std::runtime_error {
public:
    // Why a database could not be used, where that can be told; it decides what the user is sent
    // after, so a full disk is never reported as a wrong password. Every engine names its
    // failures with these.
    enum class Cause {
        Other,
        Missing,
        Empty,
        Damaged,
        DiskFull,
        NotADatabase,
        // Only a server fails these ways.
        Unreachable,
        PasswordRefused,
        ConnectionLost,
        MissingTable,
    };

    explicit DataError(const QString& text, Cause cause = Cause::Other, bool onServer = false)
        : std::runtime_error(text.toStdString()), text_(text), cause_(cause), onServer_(onServer) {}
    const QString& text() const { return text_; }
    Cause cause() const { return cause_; }
    // Raised by a server's engine: the cause is worded for a server rather than a file.
    bool onServer() const { return onServer_; }

    // The cause in the user's words ("the file is damaged", "the disk is full", ...), or the
    // engine's own text when the cause is not known.
    QString reason() const;
    static QString reasonText(Cause cause, bool onServer = false);

    // The cause behind an engine result code (extended codes allowed) and the operating system's
    // error number of the call that failed.
    static Cause causeOf(int resultCode, int systemError);

private:
    QString text_;
    Cause cause_;
    bool onServer_;
};
