/*
 * Character checks for codes and phone numbers, each one pass that stops at the first character
 * outside its allowed set, plus upper-casing of ASCII letters only.
 */
#include "codes.h"

bool IsValidCode(const QString& text, bool allowBlank) {
    for (const QChar c : text) {
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (allowBlank && c == ' ');
        if (!ok)
            return false;
    }
    return true;
}

QString ToUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

bool IsValidPhone(const QString& text) {
    for (const QChar c : text) {
        if (!((c >= '0' && c <= '9') || c == '(' || c == ')' || c == ' '))
            return false;
    }
    return true;
}
