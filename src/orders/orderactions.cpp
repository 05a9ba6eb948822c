#include "orderactions.h"

#include "messages.h"

namespace {

// Printing, export and receiving are not part of this build yet: each says so plainly instead
// of pretending to have run, and the order stays as it was.
class UnavailableActions : public OrderActions {
public:
    void printOrder(frmorder&) override { unavailable("Printing orders"); }
    void exportOrder(frmorder&) override { unavailable("Exporting orders"); }
    void startReceiving(frmorder&) override { unavailable("Receiving orders"); }
    void pickReceivingLine(frmorder&, int) override { unavailable("Receiving orders"); }

private:
    static void unavailable(const char* what) {
        showMessage(QString::fromLatin1(what) +
                        QStringLiteral(" is not available in this build of the program. The "
                                       "order has not been changed."),
                    appTitle(), MsgIcon::Information);
    }
};

} // namespace

std::unique_ptr<OrderActions> MakeOrderActions() {
    return std::make_unique<UnavailableActions>();
}
