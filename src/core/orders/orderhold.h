#pragma once

#include "Databasemod.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Who has an order open for change on another workstation.
struct OrderHolder {
    QString workstation;
    QString user;
    QDateTime since;
};

// The order one workstation has open for change (entry, printing, exporting, receiving). On a
// server it is a lock of the session, so a workstation that crashes or loses its network lets go
// at once, with a row beside it naming who holds it for the others' messages. On files there is
// one workstation, whose lock file keeps every other program out, so holding always succeeds.
class OrderHold {
public:
    OrderHold() = default;
    ~OrderHold();
    OrderHold(const OrderHold&) = delete;
    OrderHold& operator=(const OrderHold&) = delete;

    // Holds the vendor's order, letting go of the one held before. Nothing when it is now held
    // here; who holds it when another workstation does, and then nothing is held here.
    std::optional<OrderHolder> take(Database& db, const QString& vendorCode,
                                    const QString& orderid);
    // Makes sure the order is still held before a change is written: a connection made again
    // after it was lost has lost its locks, and meanwhile another workstation may have taken the
    // order. Nothing when it is held here; who holds it otherwise.
    std::optional<OrderHolder> keep();
    // Whether the last keep() had to take the lock again, so that the order may have been changed
    // elsewhere meanwhile and is to be read afresh.
    bool retaken() const { return retaken_; }
    // Lets go of the order held; nothing happens when none is.
    void release();

    const QString& orderid() const { return orderid_; }

    // "Order OB11000000 is open on till-2 (sam) since 10:42."
    static QString refusal(const QString& orderid, const OrderHolder& holder);

private:
    std::optional<OrderHolder> lockOnServer();

    Database* db_ = nullptr;
    QString schema_;
    QString orderid_;
    bool retaken_ = false;
};

// A vendor taken whole by one workstation while its price list is imported (or it is
// deactivated): the others' line entry on that vendor waits (waitForVendor) and a second import
// is refused. Always granted on files, where there is one workstation.
class VendorHold {
public:
    VendorHold() = default;
    ~VendorHold();
    VendorHold(const VendorHold&) = delete;
    VendorHold& operator=(const VendorHold&) = delete;

    // Nothing when the vendor is now held here; who holds it when another workstation does.
    // Any connection to the server will do: the hold belongs to the database.
    std::optional<OrderHolder> take(Database& db, const QString& vendorCode);
    void release();

    // "The price list of this vendor is being imported at till-2 (sam) since 10:42; ..."
    static QString refusal(const OrderHolder& holder);

private:
    Database* db_ = nullptr;
    QString key_;
};

// Inside the transaction that writes a line: returns at once unless another workstation holds
// the vendor whole, and then tells `waiting` who does and waits until it lets go. Whether it
// waited, so that what was read before is read again.
bool waitForVendor(Database& db, const QString& vendorCode,
                   const std::function<void(const OrderHolder&)>& waiting);

// An order another workstation has open now, and who.
struct HeldOrder {
    QString orderid;
    OrderHolder holder;
};
// The orders of the connection's vendor that other workstations hold now (none on files).
std::vector<HeldOrder> ordersHeldElsewhere(Database& db);

// The first order left live (status L) that this workstation may recover. On files, the first
// there is. On a server, only one this workstation left live (or one no workstation ever had
// open, as a migrated file's), never one open at another workstation or left by another.
std::optional<QString> recoverableLiveOrder(Database& db);

// This workstation as others see it: the machine's host name and the user's login name.
namespace workstation {
QString name();
QString user();
} // namespace workstation
