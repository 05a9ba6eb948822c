#include "orderhold.h"

#include "orderstatus.h"
#include "orderstore.h"
#include "server.h"

#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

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

QString holdKey(const QString& schema, const QString& orderid) {
    return schema + QLatin1Char('/') + orderid;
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
    if (!db_ || orderid_.isEmpty()) {
        orderid_.clear();
        return;
    }
    const QString key = holdKey(schema_, orderid_);
    orderid_.clear();
    if (db_->isOpen() && !db_->inTransaction())
        db_->scalar(ReleaseSql, key);
}

std::optional<OrderHolder> OrderHold::lockOnServer() {
    const QString key = holdKey(schema_, orderid_);
    if (db_->scalar(TakeSql, key).toInt() == 1) {
        db_->exec(NoteSql, key, workstation::name(), workstation::user());
        return std::nullopt;
    }
    Statement row = db_->query(HolderSql, key);
    OrderHolder holder;
    if (row.next()) {
        holder.workstation = row.text(0);
        holder.user = row.text(1);
        holder.since = QDateTime::fromSecsSinceEpoch(row.toInt64(2));
    } else {
        // Taken between the two questions by a workstation that has not yet named itself.
        holder.workstation = QStringLiteral("another workstation");
        holder.since = QDateTime::currentDateTime();
    }
    return holder;
}

QString OrderHold::refusal(const QString& orderid, const OrderHolder& holder) {
    return QStringLiteral("Order %1 is open on %2 (%3) since %4.")
        .arg(orderid, holder.workstation, holder.user,
             holder.since.toLocalTime().toString(QStringLiteral("HH:mm")));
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
    return QStringLiteral("unknown user");
}

} // namespace workstation
