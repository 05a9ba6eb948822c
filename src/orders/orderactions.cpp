#include "orderactions.h"

#include "frmorder.h"
#include "messages.h"

namespace {

class WindowActions : public OrderActions {
public:
    // Printing is not part of this build yet: it says so plainly instead of pretending to have
    // run, and the order stays as it was.
    void printOrder(frmorder&) override {
        showMessage(QStringLiteral("Printing orders is not available in this build of the "
                                   "program. The order has not been changed."),
                    appTitle(), MsgIcon::Information);
    }
    void exportOrder(frmorder& window) override { window.exportOrder(); }
    void startReceiving(frmorder& window) override { window.startReceiving(); }
    void pickReceivingLine(frmorder& window, int line) override { window.pickReceivingLine(line); }
};

} // namespace

std::unique_ptr<OrderActions> MakeOrderActions() {
    return std::make_unique<WindowActions>();
}
