#pragma once

class Session;

// The start-up procedure: splash, system database created when missing, refused while another
// program has it open, opened, main window shown. False when the program should end at once.
bool RunStartup(Session& session);

// Connects the main window's menu entries to the windows that serve them.
void InstallMenus(Session& session);
