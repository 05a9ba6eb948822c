/*
 * Checks writing one order to a comma-separated file named after the order on the desktop.
 * ExportDesk sets up the organisation, vendor ABC and order ABC1000001. exportOrder reads the
 * system and vendor databases, writes the file, and marks the header and non-cancelled lines with
 * status X and the export date. The file holds a FROM record for the organisation, a TO record for
 * the vendor, an ORDER record, two NOTES records and one LINE record per order line. Success cases
 * compare the exact bytes or read them back with an independent reader; failure cases check that
 * no file stays and that the statuses and export date are unchanged.
 */
#include "childprocess.h"
#include "exportrows.h"
#include "orderrows.h"
#include "orderstore.h"
#include "programfolder.h"
#include "testengine.h"
#include "testrunner.h"

#include <QtTest>
#include <string>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#include <vector>

namespace {

using Kind = orderexport::Outcome::Kind;
using Records = std::vector<std::vector<std::string>>;

// A comma-separated reader that knows nothing of the writer or of Qt: quoted fields may hold
// commas, doubled quotes and line breaks; records end with CR LF.
Records readCsv(const std::string& text) {
    // Reads character by character with one flag for being inside quotes; field and record collect
    // the current field and record.
    Records records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, everything but a quote is kept as it is, commas and CR LF included.
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last record without a closing CR LF is still taken; text that ends in CR LF adds nothing
    // more.
    if (!field.empty() || !record.empty()) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

// Puts the rows returned by exportRows into the same shape as readCsv output so the two can be
// compared.
Records asRecords(const QList<QStringList>& rows) {
    Records out;
    for (const QStringList& row : rows) {
        std::vector<std::string> fields;
        for (const QString& f : row)
            fields.push_back(f.toStdString());
        out.push_back(fields);
    }
    return out;
}

// The order number used in every test, and also the name of the exported file.
const QString Id = "ABC1000001";

// The organisation and vendor ABC of the fixture, with one order the test fills in.
struct ExportDesk {
    ProgramFolder prog;
    ExportDesk() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
    }
    QString vendorName() const { return QStringLiteral("Acme Supplies"); }
    Database& db() { return prog.vendconn(); }
    QString file() { return QDir(prog.desktop()).filePath(Id + ".csv"); }

    // An order of 5 December 2026 for Buyer, reference R1, with the notes given.
    void addOrder(const QString& status, const char* total, const QString& note1 = "Urgent",
                  const QString& note2 = QString()) {
        // The header is first saved as new with only its number and date, then updated with the
        // rest, then given the first letter of status as its status, dated on the order date.
        OrderHeader h;
        h.orderid = Id;
        h.orderdate = QDate(2026, 12, 5);
        orderstore::saveheader(db(), orderstore::HeaderSave::New, h);
        h.name = "Buyer";
        h.reference = "R1";
        h.note1 = note1;
        h.note2 = note2;
        // total must parse, since the optional is dereferenced.
        h.totalval = *Money::parse(QString::fromLatin1(total));
        orderstore::saveheader(db(), orderstore::HeaderSave::Update, h);
        orderstore::setstatus(db(), Id, QChar(status[0]), QDate(2026, 12, 5));
    }
    orderexport::Outcome exportNow(const QString& folder = QString()) {
        return orderexport::exportOrder(prog.sysconn(), db(),
                                        folder.isNull() ? prog.desktop() : folder, Id, vendorName(),
                                        prog.today());
    }
    QByteArray written() {
        QFile f(file());
        // A missing file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString headerStatus() { return orderrows::headerStatus(db(), Id); }
    // Assumes the order exists, since the result is dereferenced.
    QDate exportDate() { return orderstore::readheader(db(), Id)->exportdate; }
    QString lineStatuses() { return orderrows::lineStatuses(db(), Id); }
};

// The organisation record as the fixture stores it: 11 fields, 96 bytes with the CR LF.
const QByteArray FromRow = "FROM:,Acme Ltd,Stores,1 High St,Upper Town,,Kent,CT1 1AA,Jo Bloggs,"
                           "(01234) 567890,jo@acme.test\r\n";
// The vendor record: 15 fields, most of them empty.
const QByteArray ToRow = "TO:,CUST1,Acme Supplies,1 Trade Park,,,Essex,CM1 2BB,Sam Rep,,,,,,\r\n";

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void exampleOrderIsWrittenByteForByte() {
        ExportDesk d;
        d.addOrder("P", "25.00");
        orderrows::addItem(d.db(), "X1", "2.50", "Widget");
        // 10 × 2.50 gives the line value 25.00.
        orderrows::addLine(d.db(), Id, 1, "X1", 10, "2.50", "P");

        const orderexport::Outcome out = d.exportNow();
        QCOMPARE(out.kind, Kind::Exported);
        QCOMPARE(out.path, d.file());
        // The price is written in its plain form, 2.5, while money values are given to cents; the
        // date is in the UK short form; an empty second note still gets its NOTES record.
        QCOMPARE(d.written(), FromRow + ToRow +
                                  "ORDER:,ABC1000001,05/12/2026,Buyer,R1,25.00\r\n"
                                  "NOTES:,Urgent\r\n"
                                  "NOTES:,\r\n"
                                  "LINE:1,X1,Widget,10,2.5,25.00\r\n");
        QCOMPARE(d.headerStatus(), QString("X"));
        QCOMPARE(d.lineStatuses(), QString("X"));
        // Nothing is left beside it.
        QCOMPARE(QDir(d.prog.desktop()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ABC1000001.csv"});
    }

    void linesOfEveryKindAreWritten() {
        ExportDesk d;
        // An emptied first note is sent empty; the second note is sent as it stands.
        d.addOrder("X", "37.50", " ", " ");
        orderrows::addItem(d.db(), "X1", "2.50", "Widget");
        orderrows::addLine(d.db(), Id, 1, "X1", 10, "2.50", "X");
        // GONE9 has no item, so its description is "No Item Found!"; 4 × 3.125 = 12.50.
        orderrows::addLine(d.db(), Id, 2, "GONE9", 4, "3.125", "X");
        // A cancelled line is still written with its value, 2 × 2.50 = 5.00, and keeps status C.
        orderrows::addLine(d.db(), Id, 3, "X1", 2, "2.50", "C");

        QCOMPARE(d.exportNow().kind, Kind::Exported);
        // The ORDER total is the header's stored value, 37.50, not a sum of the lines.
        QCOMPARE(d.written(), FromRow + ToRow +
                                  "ORDER:,ABC1000001,05/12/2026,Buyer,R1,37.50\r\n"
                                  "NOTES:,\r\n"
                                  "NOTES:, \r\n"
                                  "LINE:1,X1,Widget,10,2.5,25.00\r\n"
                                  "LINE:2,GONE9,No Item Found!,4,3.125,12.50\r\n"
                                  "LINE:3,X1,Widget,2,2.5,5.00\r\n");
        // Re-exporting an exported order keeps it so; the cancelled line stays cancelled.
        QCOMPARE(d.headerStatus(), QString("X"));
        QCOMPARE(d.lineStatuses(), QString("XXC"));
    }

    void orderWithoutLinesGivesFiveLines() {
        ExportDesk d;
        d.addOrder("P", "0.00");
        QCOMPARE(d.exportNow().kind, Kind::Exported);
        // FROM, TO, ORDER and two NOTES records, each ending in CR LF.
        QCOMPARE(d.written().count("\r\n"), 5);
        QVERIFY(d.written().endsWith("NOTES:,\r\n"));
        QCOMPARE(d.headerStatus(), QString("X"));
    }

    void fieldsThatWouldShiftColumnsAreQuoted_data() {
        QTest::addColumn<QString>("sql"); // run on the system (S) or vendor (V) database
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written"); // how the value appears in the file
        QTest::newRow("comma and quote in an address line")
            << "S:UPDATE Sysset SET add1 = ?"
            << "Unit 4, \"The Yard\"" << QByteArray(",\"Unit 4, \"\"The Yard\"\"\",");
        QTest::newRow("quote alone")
            << "V:UPDATE vendor SET repname = ?"
            << "Sam \"Big\" Rep" << QByteArray(",\"Sam \"\"Big\"\" Rep\",");
        QTest::newRow("line break in a reference") << "V:UPDATE orderhead SET reference = ?"
                                                   << "R1\r\nR2" << QByteArray(",\"R1\r\nR2\",");
        QTest::newRow("comma in a description") << "V:UPDATE items SET descr = ?"
                                                << "Nails, 40mm" << QByteArray(",\"Nails, 40mm\",");
        // An apostrophe is not special, so the field is written bare.
        QTest::newRow("apostrophe needs nothing") << "V:UPDATE items SET descr = ?"
                                                  << "Bob's nails" << QByteArray(",Bob's nails,");
    }
    void fieldsThatWouldShiftColumnsAreQuoted() {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        ExportDesk d;
        d.addOrder("P", "25.00");
        orderrows::addItem(d.db(), "X1", "2.50", "Widget");
        orderrows::addLine(d.db(), Id, 1, "X1", 10, "2.50", "P");
        // The prefix picks the database, and mid(2) strips it from the statement.
        Database& target = sql.startsWith("S:") ? d.prog.sysconn() : d.db();
        target.exec(sql.mid(2), value);

        // Built before exporting and compared below with the file read back, so the file must hold
        // exactly these rows.
        const QList<QStringList> rows =
            orderexport::exportRows(d.prog.sysconn(), d.db(), Id, d.vendorName());
        QCOMPARE(d.exportNow().kind, Kind::Exported);
        const QByteArray bytes = d.written();
        QVERIFY2(bytes.contains(written), bytes.constData());
        // Read back by a plain reader, every record has its fields whole and in place.
        const Records records = readCsv(bytes.toStdString());
        // One order line gives six records; FROM has 11 fields, TO 15 and ORDER 6, whatever the
        // changed value holds.
        QCOMPARE(records.size(), size_t(6));
        QCOMPARE(records[0].size(), size_t(11));
        QCOMPARE(records[1].size(), size_t(15));
        QCOMPARE(records[2].size(), size_t(6));
        QVERIFY(records == asRecords(rows));
    }

    void moneyAndDatesFollowTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("line");
        QTest::newRow("grouped with commas") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                             << "ORDER:,ABC1000001,05/12/2026,Buyer,R1,\"1,234.50\""
                                             << "LINE:1,X1,Widget,500,2.4691,\"1,234.50\"";
        QTest::newRow("decimal comma") << QLocale(QLocale::German, QLocale::Germany)
                                       << "ORDER:,ABC1000001,05.12.26,Buyer,R1,\"1.234,50\""
                                       << "LINE:1,X1,Widget,500,\"2,4691\",\"1.234,50\"";
        QTest::newRow("grouped with apostrophes") << QLocale(QLocale::German, QLocale::Switzerland)
                                                  << "ORDER:,ABC1000001,05.12.26,Buyer,R1,1’234.50"
                                                  << "LINE:1,X1,Widget,500,2.4691,1’234.50";
    }
    void moneyAndDatesFollowTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, order);
        QFETCH(QString, line);
        ExportDesk d;
        d.addOrder("P", "1234.5");
        orderrows::addItem(d.db(), "X1", "2.4691", "Widget");
        // Written directly, to store a four-place price and a line value that differs from
        // quantity times price.
        d.db().exec("INSERT INTO orderline (orderid, line, code, linedate, status, qty, price, "
                    "lineval, recvqty) VALUES (?, 1, 'X1', ?, 'P', 500, ?, ?, 0)",
                    Id, QDate(2026, 12, 5), *Money::parse("2.4691"), *Money::parse("1234.5"));
        // Set only after setup, so only the export formatting sees this locale; init restores the
        // UK locale before the next test.
        QLocale::setDefault(locale);
        const QList<QStringList> rows =
            orderexport::exportRows(d.prog.sysconn(), d.db(), Id, d.vendorName());
        // rows[2] is ORDER and rows[5] the only LINE, after FROM, TO and the two NOTES.
        QCOMPARE(orderexport::csvRecord(rows[2]), order);
        QCOMPARE(orderexport::csvRecord(rows[5]), line);
    }

    void fileLeftOnTheDesktopRefusesTheExport() {
        ExportDesk d;
        d.addOrder("P", "25.00");
        orderrows::addLine(d.db(), Id, 1, "X1", 10, "2.50", "P");
        {
            QFile earlier(d.file());
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("kept");
        }
        // An existing file is not overwritten: its content, both statuses and the empty export
        // date are all left as they were.
        QCOMPARE(d.exportNow().kind, Kind::FileExists);
        QCOMPARE(d.written(), QByteArray("kept"));
        QCOMPARE(d.headerStatus(), QString("P"));
        QCOMPARE(d.lineStatuses(), QString("P"));
        QCOMPARE(d.exportDate(), QDate());

        QVERIFY(QFile::remove(d.file()));
        // With the file removed, the same order exports and is dated today.
        QCOMPARE(d.exportNow().kind, Kind::Exported);
        QVERIFY(d.written().startsWith("FROM:"));
        QCOMPARE(d.headerStatus(), QString("X"));
        QCOMPARE(d.exportDate(), d.prog.today());

        // Exported once, it can be sent again once the old file is gone; it stays exported, and
        // the date is that of the latest export.
        QCOMPARE(d.exportNow().kind, Kind::FileExists);
        QVERIFY(QFile::remove(d.file()));
        d.prog.setToday(QDate(2026, 12, 24));
        QCOMPARE(d.exportNow().kind, Kind::Exported);
        QCOMPARE(d.headerStatus(), QString("X"));
        QCOMPARE(d.lineStatuses(), QString("X"));
        // The re-export moves the export date to the new today.
        QCOMPARE(d.exportDate(), QDate(2026, 12, 24));
    }

    void missingDesktopFolderIsMade() {
        ExportDesk d;
        d.addOrder("P", "0.00");
        // This folder does not exist yet, and exportOrder creates it.
        const QString folder = d.prog.path("Home/Desktop");
        const orderexport::Outcome out = d.exportNow(folder);
        QCOMPARE(out.kind, Kind::Exported);
        QVERIFY(QFile::exists(QDir(folder).filePath("ABC1000001.csv")));
    }

    void folderThatCannotBeMadeChangesNothing() {
        ExportDesk d;
        d.addOrder("P", "0.00");
        {
            // A plain file named blocker means no folder can be made beneath it.
            QFile blocker(d.prog.path("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString folder = d.prog.path("blocker/Desktop");
        const orderexport::Outcome out = d.exportNow(folder);
        QCOMPARE(out.kind, Kind::Failed);
        // Here path is the folder that failed, while in the /proc case it is the file.
        QCOMPARE(out.path, folder);
        QCOMPARE(out.reason, QString("the folder could not be created"));
        QCOMPARE(d.headerStatus(), QString("P"));
    }

    void orderThatCannotBeMarkedLeavesNoFile() {
        ExportDesk d;
        d.addOrder("P", "25.00");
        orderrows::addLine(d.db(), Id, 1, "X1", 10, "2.50", "P");
        // Makes the update of orderline status fail with this message.
        testengine::refuseWrites(d.db(), "orderline", "UPDATE OF status", "", "the disk is full");
        const orderexport::Outcome out = d.exportNow();
        QCOMPARE(out.kind, Kind::Failed);
        // The database message is carried into the reason.
        QVERIFY2(out.reason.contains("the disk is full"), qPrintable(out.reason));
        // Nothing blocks the next try, and header and lines still agree; no export is dated.
        QVERIFY(!QFile::exists(d.file()));
        // Header and lines are left together at P.
        QCOMPARE(d.headerStatus(), QString("P"));
        QCOMPARE(d.lineStatuses(), QString("P"));
        QCOMPARE(d.exportDate(), QDate());
    }

    // A desktop with no room: nothing of the export stays, the order is as it was, and the
    // cause is named. Written through a buffer, the file once stayed empty and the export was
    // reported a success.
    void aFullDiskLeavesNoFileAndSaysSo_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("64 KB file system, full") << "disk"
                                                 << "the disk is full";
        QTest::newRow("file size limit") << "size"
                                         << "File too large";
    }
    void aFullDiskLeavesNoFileAndSaysSo() {
        QFETCH(QString, limit);
        QFETCH(QString, reason);
        // Where no child process can be run, the test is skipped.
        if (!childprocess::available())
            QSKIP("this system cannot run the export in a child process");
        ExportDesk d;
        d.addOrder("P", "33.50");
        for (int line = 1; line <= 3; ++line)
            orderrows::addLine(d.db(), Id, line, "X1", line, "2.50", "P");
        // Both connections are closed before the child starts, and the parent reopens the vendor
        // one at the end.
        d.prog.vendconn().close();
        d.prog.sysconn().close();
        const QString desktop = d.prog.desktop();
        const childprocess::Result r = childprocess::run(0, [&](childprocess::Child& child) {
            // Connections of the child's own: a server's are not shared across a fork.
            d.prog.openSystem();
            Database& sys = d.prog.sysconn();
            Database vendor;
            d.prog.openVendor(vendor, "ABC");
            if (limit == "disk") {
                QString why;
                // Puts a 64 KB file system that is already full at the desktop; where that cannot
                // be done, the child reports skip and the parent skips.
                if (!childprocess::mountFull(desktop, 64, &why)) {
                    child.say("skip " + why.toUtf8());
                    return;
                }
            } else {
#ifdef Q_OS_UNIX
                // Larger than the first record, smaller than the file.
                ::signal(SIGXFSZ, SIG_IGN);
                // The 96-byte FROM record fits under 100 bytes, so the write fails on the TO
                // record.
                const rlimit small{100, 100};
                ::setrlimit(RLIMIT_FSIZE, &small);
#endif
            }
            const orderexport::Outcome out = orderexport::exportOrder(
                sys, vendor, desktop, Id, "Acme Supplies", QDate(2026, 6, 15));
            // A file named filler is left out of the listing; no other file may remain.
            QStringList left = QDir(desktop).entryList(QDir::Files | QDir::Hidden);
            left.removeAll("filler");
            // Reports the kind, the reason and any leftover files, separated by bars; the parent
            // expects nothing after the last bar.
            child.say(
                QString("%1|%2|%3").arg(int(out.kind)).arg(out.reason, left.join(',')).toUtf8());
        });
        if (r.said.startsWith("skip "))
            QSKIP(r.said.constData());
        // The child must have run to its end.
        QCOMPARE(r.end, childprocess::End::Finished);
        QCOMPARE(QString::fromUtf8(r.said), QString("%1|%2|").arg(int(Kind::Failed)).arg(reason));
        // The parent's vendor connection was closed before the child ran and must be reopened to
        // read the statuses.
        d.prog.openVendor(d.prog.vendconn(), "ABC");
        QCOMPARE(d.headerStatus(), QString("P"));
        QCOMPARE(d.lineStatuses(), QString("PPP"));
    }

    void fileThatCannotBeWrittenChangesNothing() {
        // A folder nobody may create files in, whoever runs the test.
        const QString folder = QStringLiteral("/proc");
        // Systems without /proc skip this test.
        if (!QFileInfo(folder).isDir())
            QSKIP("this system has no /proc");
        ExportDesk d;
        d.addOrder("P", "0.00");
        const orderexport::Outcome out = d.exportNow(folder);
        QCOMPARE(out.kind, Kind::Failed);
        // The failure comes from creating the file, so path names the file rather than the folder.
        QCOMPARE(out.path, QString("/proc/ABC1000001.csv"));
        QVERIFY2(!out.reason.isEmpty(), qPrintable(out.reason));
        QCOMPARE(d.headerStatus(), QString("P"));
    }
};

QUORVEX_TEST(ExportTest)
#include "tst_export.moc"
