/*
 * Binds the mnusysdefault menu entry to ShowSysDefaults for the given session.
 */
#include "frmsysdefaults.h"
#include "miscmod.h"
#include "startup.h"

void InstallMenus(Session& session) {
    frmMain& main = session.mainWindow();
    main.setHandler("mnusysdefault", [&session] { ShowSysDefaults(session); });
}
