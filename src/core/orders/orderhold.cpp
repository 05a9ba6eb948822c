#include "orderhold.h"

#include "orderstatus.h"
#include "orderstore.h"
#include "server.h"

#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// One lock per order of a vendor, keyed by a hash of both: the server keeps locks by number.
const QString TakeSql = QStringLiteral("SELECT CASE WHEN pg_catalog.pg_try_advisory_lock("
                                       "pg_catalog.hashtextextended(?1, 0)) THEN 1 ELSE 0 END");
const QString ReleaseSql =
    QStringLiteral("SELECT pg_catalog.pg_advisory_unlock(pg_catalog.hashtextextended(?1, 0))");
// Whether this session still has the lock; a connection made again has none of the old ones.
const QString HeldSql =
    QStringLiteral("SELECT 1 FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND granted "
                   "AND pid = pg_catalog.pg_backend_pid() AND objsubid = 1 "
                   "AND ((classid::text::bigint << 32) | objid::text::bigint) = "
                   "pg_catalog.hashtextextended(?1, 0)");
// The row naming the holder lives as long as its session; a row left by a session that has
// gone names nobody and is written over by the next holder.
const QString NoteSql =
    QStringLiteral("INSERT INTO quorvex.order_holds (holdkey, workstation, username, pid, since) "
                   "VALUES (?1, ?2, ?3, pg_catalog.pg_backend_pid(), pg_catalog.now()) "
                   "ON CONFLICT (holdkey) DO UPDATE SET workstation = excluded.workstation, "
                   "username = excluded.username, pid = excluded.pid, since = excluded.since");
const QString HolderSql = QStringLiteral(
    "SELECT h.workstation, h.username, "
    "pg_catalog.floor(extract(epoch FROM h.since))::bigint FROM quorvex.order_holds h "
    "WHERE h.holdkey = ?1 AND EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a "
    "WHERE a.pid = h.pid)");

const QString RecoverableSql =
    QStringLiteral("SELECT o.orderid FROM orderhead o WHERE o.status = ?1 AND NOT EXISTS ("
                   "SELECT 1 FROM quorvex.order_holds h "
                   "WHERE h.holdkey = pg_catalog.current_schema() || '/' || o.orderid "
                   "AND (h.workstation <> ?2 OR h.username <> ?3 OR EXISTS ("
                   "SELECT 1 FROM pg_catalog.pg_stat_activity a WHERE a.pid = h.pid))) "
                   "ORDER BY o.rowid LIMIT 1");

// A shared lock of the vendor for the one transaction that writes a line: it waits while the
// vendor is taken whole (a price list being imported) and lets any number of lines through
// otherwise.
const QString TryShareSql =
    QStringLiteral("SELECT CASE WHEN pg_catalog.pg_try_advisory_xact_lock_shared("
                   "pg_catalog.hashtextextended(?1, 0)) THEN 1 ELSE 0 END");
const QString ShareSql =
    QStringLiteral("SELECT 1 FROM (SELECT pg_catalog.pg_advisory_xact_lock_shared("
                   "pg_catalog.hashtextextended(?1, 0))) AS waited");
// The vendor's orders other sessions hold now, with who holds them.
const QString HeldElsewhereSql = QStringLiteral(
    "SELECT pg_catalog.substr(h.holdkey, pg_catalog.length(pg_catalog.current_schema()) + 2), "
    "h.workstation, h.username, pg_catalog.floor(extract(epoch FROM h.since))::bigint "
    "FROM quorvex.order_holds h JOIN pg_catalog.pg_locks l ON l.locktype = 'advisory' "
    "AND l.granted AND l.pid = h.pid AND l.objsubid = 1 "
    "AND ((l.classid::text::bigint << 32) | l.objid::text::bigint) = "
    "pg_catalog.hashtextextended(h.holdkey, 0) "
    "WHERE l.pid <> pg_catalog.pg_backend_pid() "
    "AND pg_catalog.starts_with(h.holdkey, pg_catalog.current_schema() || '/') "
    "ORDER BY h.holdkey");

QString holdKey(const QString& schema, const QString& orderid) {
    return schema + QLatin1Char('/') + orderid;
}

OrderHolder holderFromRow(const Statement& row, int first) {
    OrderHolder holder;
    holder.workstation = row.text(first);
    holder.user = row.text(first + 1);
    holder.since = QDateTime::fromSecsSinceEpoch(row.toInt64(first + 2));
    return holder;
}

// Who holds the key now; a holder that has not yet named itself is "another workstation".
OrderHolder holderOf(Database& db, const QString& key) {
    Statement row = db.query(HolderSql, key);
    if (row.next())
        return holderFromRow(row, 0);
    OrderHolder holder;
    holder.workstation = QStringLiteral("another workstation");
    holder.user = QStringLiteral("unknown user");
    holder.since = QDateTime::currentDateTime();
    return holder;
}

// Takes the key for this session and names its holder; who holds it when another session does.
std::optional<OrderHolder> lockKey(Database& db, const QString& key) {
    if (db.scalar(TakeSql, key).toInt() == 1) {
        db.exec(NoteSql, key, workstation::name(), workstation::user());
        return std::nullopt;
    }
    return holderOf(db, key);
}

void unlockKey(Database* db, const QString& key) {
    if (db && db->isOpen() && !db->inTransaction())
        db->scalar(ReleaseSql, key);
}

} // namespace

OrderHold::~OrderHold() {
    try {
        release();
    } catch (const DataError&) {
        // A connection already gone took the lock with it.
    }
}

std::optional<OrderHolder> OrderHold::take(Database& db, const QString& vendorCode,
                                           const QString& orderid) {
    if (db_ == &db && orderid_ == orderid && !orderid.isEmpty())
        return keep();
    release();
    if (!db.onServer())
        return std::nullopt;
    db_ = &db;
    schema_ = server::vendorSchema(vendorCode);
    orderid_ = orderid;
    std::optional<OrderHolder> holder = lockOnServer();
    if (holder)
        orderid_.clear();
    return holder;
}

std::optional<OrderHolder> OrderHold::keep() {
    retaken_ = false;
    if (!db_ || orderid_.isEmpty())
        return std::nullopt;
    if (db_->scalar(HeldSql, holdKey(schema_, orderid_)).isValid())
        return std::nullopt;
    retaken_ = true;
    std::optional<OrderHolder> holder = lockOnServer();
    if (holder)
        orderid_.clear();
    return holder;
}

void OrderHold::release() {
    const QString key = orderid_.isEmpty() ? QString() : holdKey(schema_, orderid_);
    orderid_.clear();
    if (!key.isEmpty())
        unlockKey(db_, key);
}

std::optional<OrderHolder> OrderHold::lockOnServer() {
    return lockKey(*db_, holdKey(schema_, orderid_));
}

QString OrderHold::refusal(const QString& orderid, const OrderHolder& holder) {
    return QStringLiteral("Order %1 is open on %2 (%3) since %4.")
        .arg(orderid, holder.workstation, holder.user,
             holder.since.toLocalTime().toString(QStringLiteral("HH:mm")));
}

VendorHold::~VendorHold() {
    try {
        release();
    } catch (const DataError&) {
        // A connection already gone took the lock with it.
    }
}

std::optional<OrderHolder> VendorHold::take(Database& db, const QString& vendorCode) {
    release();
    if (!db.onServer())
        return std::nullopt;
    const QString key = server::vendorSchema(vendorCode);
    std::optional<OrderHolder> holder = lockKey(db, key);
    if (!holder) {
        db_ = &db;
        key_ = key;
    }
    return holder;
}

QString VendorHold::refusal(const OrderHolder& holder) {
    return QStringLiteral("The price list of this vendor is being imported at %1 (%2) since %3; "
                          "please try again once it has finished.")
        .arg(holder.workstation, holder.user,
             holder.since.toLocalTime().toString(QStringLiteral("HH:mm")));
}

void VendorHold::release() {
    const QString key = key_;
    key_.clear();
    if (!key.isEmpty())
        unlockKey(db_, key);
}

bool waitForVendor(Database& db, const QString& vendorCode,
                   const std::function<void(const OrderHolder&)>& waiting) {
    if (!db.onServer())
        return false;
    const QString key = server::vendorSchema(vendorCode);
    if (db.scalar(TryShareSql, key).toInt() == 1)
        return false;
    if (waiting)
        waiting(holderOf(db, key));
    db.scalar(ShareSql, key);
    return true;
}

std::vector<HeldOrder> ordersHeldElsewhere(Database& db) {
    std::vector<HeldOrder> held;
    if (!db.onServer())
        return held;
    Statement row = db.query(HeldElsewhereSql);
    while (row.next())
        held.push_back({row.text(0), holderFromRow(row, 1)});
    return held;
}

std::optional<QString> recoverableLiveOrder(Database& db) {
    if (!db.onServer())
        return orderstore::firstLiveOrder(db);
    const QVariant id = db.scalar(RecoverableSql, letterText(orderstatus::Live),
                                  workstation::name(), workstation::user());
    if (!id.isValid())
        return std::nullopt;
    return id.toString();
}

namespace workstation {

QString name() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("this workstation") : host;
}

QString user() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
#ifdef Q_OS_UNIX
    // A program started by a service or a bare shell may have none of those set.
    if (const passwd* account = getpwuid(geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    return QStringLiteral("unknown user");
}

} // namespace workstation
