#pragma once

#include <QString>

// What a step of the program has to tell the user, or ask: a text, a title and the kind of icon.
// Code below the windows returns these; the windows show them through the kit's messages.
struct Notice {
    enum class Icon { None, Critical, Exclamation, Information };
    QString text;
    QString title;
    Icon icon = Icon::None;
};
