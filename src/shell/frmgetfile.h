#pragma once

class Session;

// The open-file dialog: offers the filter chosen by session.filetype (2 item lists, 3 report
// files) from the desktop folder and leaves the chosen path in session.pickedfile. A cancelled
// choice leaves pickedfile as it was.
namespace frmgetfile {
void show(Session& session);
}
