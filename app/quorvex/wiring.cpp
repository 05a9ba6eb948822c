/*
 * Fills the main window's menu handlers with the functions that open each window, and sets the
 * live-order handler. Every handler captures the session by reference, so the session must outlive
 * the main window. All five order entries share one order window, opened with a different mode
 * word.
 */
#include "frmMain.h"
#include "frmaddedititem.h"
#include "frmaddeditvnd.h"
#include "frmbarcodes.h"
#include "frmdeactvend.h"
#include "frmorder.h"
#include "frmswvend.h"
#include "frmsysdefaults.h"
#include "frmupload.h"
#include "miscmod.h"
#include "startup.h"
#include "stockreports.h"

void InstallMenus(Session& session) {
    frmMain& main = mainWindow(session);
    main.setHandler("mnusysdefault", [&session] { ShowSysDefaults(session); });
    main.setHandler("mnuswven", [&session] { ShowSwitchVendor(session); });
    main.setHandler("mnuedvend", [&session] { ShowAddEditVendors(session); });
    main.setHandler("mnudevend", [&session] { ShowDeactivateVendor(session); });
    main.setHandler("mnueditms", [&session] { ShowAddEditItems(session); });
    main.setHandler("mnubarcodes", [&session] { ShowBarcodeRules(session); });
    main.setHandler("mnuimpitms", [&session] { ImportItems(session); });
    // Both report entries get the main window as their parent widget.
    main.setHandler("mnurptoutitms",
                    [&session, &main] { RunOutstandingItems(session, main.frameWidget()); });
    main.setHandler("mnurptOrdhist",
                    [&session, &main] { RunOrderHistory(session, main.frameWidget()); });
    // Each order entry's name is paired with the mode word that the order window is opened in.
    const char* const orderEntries[][2] = {
        {"mnuNewOrd", "NEWORDER"}, {"mnuLdOrd", "LOADORDER"}, {"mnuprtord", "PRINTORDER"},
        {"mnuexpord", "EXPORDER"}, {"mnuRcvOrd", "RCVORDER"},
    };
    for (const auto& [entry, word] : orderEntries) {
        const QString mode = QString::fromLatin1(word);
        // mode is captured by value, since the array and the loop variables end with this
        // function.
        main.setHandler(entry, [&session, mode] { ShowOrderWindow(session, mode); });
    }
    // Setting this handler also serves any live-order request made before the call.
    main.setLiveOrderHandler([&session] { ShowOrderWindow(session, "LIVEORDER"); });
}
