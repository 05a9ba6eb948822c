/*
 * Binds each OrderActions call straight to the frmorder method of the same name, so
 * MakeOrderActions gives the window an object that works on the window itself.
 */
#include "orderactions.h"

#include "frmorder.h"

namespace {

class WindowActions : public OrderActions {
public:
    void printOrder(frmorder& window) override { window.printOrder(); }
    void exportOrder(frmorder& window) override { window.exportOrder(); }
    void startReceiving(frmorder& window) override { window.startReceiving(); }
    void pickReceivingLine(frmorder& window, int line) override { window.pickReceivingLine(line); }
};

} // namespace

std::unique_ptr<OrderActions> MakeOrderActions() {
    return std::make_unique<WindowActions>();
}
