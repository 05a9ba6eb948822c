#pragma once

#include <QString>
#include <functional>

class Session;

// The start-up procedure: splash, system database created when missing, refused while another
// program has it open, opened, main window shown. False when the program should end at once.
// onProgress, when given, sees each progress text as the splash shows it.
bool RunStartup(Session& session, const std::function<void(const QString&)>& onProgress = {});

// Connects the main window's menu entries to the windows that serve them.
void InstallMenus(Session& session);
