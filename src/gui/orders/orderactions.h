#pragma once

#include <memory>

class frmorder;

// What the order window hands on to printing, export and receiving. The window decides when an
// action runs (after its question, or straight from a selection list); the action does the work
// on the order shown and sets the window up for what follows.
class OrderActions {
public:
    virtual ~OrderActions() = default;

    virtual void printOrder(frmorder& window) = 0;
    virtual void exportOrder(frmorder& window) = 0;
    virtual void startReceiving(frmorder& window) = 0;
    // A grid row double-clicked while the order shown is part received.
    virtual void pickReceivingLine(frmorder& window, int line) = 0;
};

// The actions this build provides.
std::unique_ptr<OrderActions> MakeOrderActions();
