#pragma once

#include <QChar>
#include <QString>

// Status columns hold one letter. The text a letter is bound as (nothing for no letter):
inline QString letterText(QChar letter) {
    return letter.isNull() ? QString() : QString(letter);
}

// The letter of a status column read back; a null QChar when the column holds nothing.
inline QChar letterOf(const QString& text) {
    return text.isEmpty() ? QChar() : text.at(0);
}

// Vendors and barcode rules are switched off rather than deleted.
namespace activestatus {
inline constexpr QChar Active = u'A';
inline constexpr QChar Deactivated = u'D';
} // namespace activestatus
