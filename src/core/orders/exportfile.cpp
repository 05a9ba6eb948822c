// The export file on its way to the desktop, and the order marked exported, so that a program
// stopped at any point leaves the file there if and only if the order is X once settled.
#include "exportrows.h"
#include "orderstore.h"
#include "wholefile.h"
#include "writeunit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString WritingSuffix = QStringLiteral(".writing");
const QString ReadySuffix = QStringLiteral(".ready");

// Puts the order and its lines back as they were before they were marked X: no date of the
// letter is written again.
void unmark(Database& vendconn, const QString& orderid, QChar status) {
    WriteUnit unit(vendconn);
    vendconn.exec(QStringLiteral("UPDATE orderhead SET status = ? WHERE orderid = ?"),
                  QString(status), orderid);
    orderstore::setlinestatus(vendconn, orderid, status);
    unit.commit();
}

} // namespace

namespace orderexport {

QString writingFileName(const QString& orderid) {
    return u'.' + exportFileName(orderid) + WritingSuffix;
}

QString readyFileName(const QString& orderid) {
    return u'.' + exportFileName(orderid) + ReadySuffix;
}

Outcome exportOrder(Database& sysconn, Database& vendconn, const QString& folder,
                    const QString& orderid, const QString& vendorName, QDate today,
                    const QLocale& locale, const std::function<void(ExportStep)>& reached) {
    auto step = [&](ExportStep s) {
        if (reached)
            reached(s);
    };
    Outcome out;
    if (folder.isEmpty()) {
        out.reason = QStringLiteral("no desktop folder is known for this user");
        return out;
    }
    const QDir dir(folder);
    out.path = dir.filePath(exportFileName(orderid));
    if (QFileInfo::exists(out.path)) {
        out.kind = Outcome::Kind::FileExists;
        return out;
    }
    if (!QDir().mkpath(folder)) {
        out.path = folder;
        out.reason = QStringLiteral("the folder could not be created");
        return out;
    }

    QByteArray contents;
    QChar before;
    try {
        contents = fileContents(exportRows(sysconn, vendconn, orderid, vendorName, locale));
        before = orderstore::getorderstatus(vendconn, orderid);
    } catch (const DataError& e) {
        out.reason = e.text();
        return out;
    }

    // What an earlier export of this order left on its way is settled already; anything still
    // there is of no use now.
    const QString writing = dir.filePath(writingFileName(orderid));
    const QString ready = dir.filePath(readyFileName(orderid));
    QFile::remove(writing);
    QFile::remove(ready);

    if (const QString why =
            wholefile::writeNew(writing, contents, [&] { step(ExportStep::Writing); });
        !why.isEmpty()) {
        out.reason = why;
        return out;
    }
    step(ExportStep::Written);
    if (const QString why = wholefile::rename(writing, ready); !why.isEmpty()) {
        QFile::remove(writing);
        out.reason = why;
        return out;
    }
    step(ExportStep::Ready);

    try {
        orderstore::setstatus(vendconn, orderid, orderstatus::Exported, today);
    } catch (const DataError& e) {
        QFile::remove(ready);
        out.reason = e.text();
        return out;
    }
    step(ExportStep::Marked);

    if (const QString why = wholefile::rename(ready, out.path); !why.isEmpty()) {
        try {
            unmark(vendconn, orderid, before);
        } catch (const DataError&) {
            // Left X with its file ready beside: the next selection of the vendor puts the
            // file in place.
            out.reason = why;
            return out;
        }
        QFile::remove(ready);
        if (QFileInfo::exists(out.path))
            out.kind = Outcome::Kind::FileExists;
        out.reason = why;
        return out;
    }
    step(ExportStep::InPlace);
    out.kind = Outcome::Kind::Exported;
    return out;
}

Settled settle(Database& vendconn, const QString& folder, const QString& vendorCode) {
    Settled out;
    if (folder.isEmpty() || vendorCode.isEmpty())
        return out;
    const QDir dir(folder);
    const QString prefix = u'.' + vendorCode;
    const QStringList found = dir.entryList({prefix + QStringLiteral("*.csv") + WritingSuffix,
                                             prefix + QStringLiteral("*.csv") + ReadySuffix},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool removed = false;
    for (const QString& name : found) {
        const QString orderid = name.mid(1, name.lastIndexOf(QStringLiteral(".csv.")) - 1);
        if (!name.startsWith(prefix) ||
            (name != writingFileName(orderid) && name != readyFileName(orderid)))
            continue;
        // An order this vendor does not have: not ours to touch.
        const QChar status = orderstore::getorderstatus(vendconn, orderid);
        if (status.isNull())
            continue;
        const QString path = dir.filePath(name);
        const QString target = dir.filePath(exportFileName(orderid));
        if (name == readyFileName(orderid) && status == orderstatus::Exported &&
            !QFileInfo::exists(target) && wholefile::rename(path, target).isEmpty()) {
            out.completed << orderid;
            continue;
        }
        if (QFile::remove(path)) {
            out.discarded << orderid;
            removed = true;
        }
    }
    if (removed)
        wholefile::syncFolder(folder);
    return out;
}

} // namespace orderexport
