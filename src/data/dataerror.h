#pragma once

#include <QString>
#include <stdexcept>

// Raised by the data layer for anything the engine refuses: a wrong password, a file that is not a
// database, a broken constraint. The data layer never shows a window; callers decide what to say.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
