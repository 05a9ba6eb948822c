#pragma once

#include <QString>
#include <functional>

class Session;

// The order browser's start: splash, the system database looked for and never created, refused
// while another program has it open, opened read-only, the browser shown. False when the program
// should end at once. onProgress, when given, sees each progress text as the splash shows it.
bool RunCalvix(Session& session, const std::function<void(const QString&)>& onProgress = {});
