#pragma once

#include <QString>
#include <stdexcept>

// Anything that stops a report: a missing or broken template, a refused query, a file that cannot
// be written. The text is whole and ready to show, naming the file and what is wrong.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
