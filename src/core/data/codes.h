#pragma once

#include <QString>

// The character rules of codes, postcodes and phone numbers, shared by the windows that check
// what is typed and the stores that check what is imported.

// Every character a digit or a capital A to Z, and also a blank when allowBlank; the empty text
// passes. Lower-case letters fail: callers upper-case first.
bool IsValidCode(const QString& text, bool allowBlank);
// Only the ASCII letters a to z become capitals; accented letters stay as they are.
QString ToUpper(const QString& text);
// Digits, brackets and blanks only; the empty text passes.
bool IsValidPhone(const QString& text);
