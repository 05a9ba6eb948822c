#include "frmrptoutitm.h"
#include "reportfixture.h"
#include "reportviewer.h"
#include "stockreports.h"
#include "testrunner.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Rows enough for a report of some thousands of pages, which takes a while to lay out on any
// machine.
const QByteArray ManyPages =
    "<query name=\"n\">WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE "
    "n < 300000) SELECT n FROM c</query>\n"
    "<table width=\"100%\">{{#n}}<tr><td>Row {{n}}</td><td>of the long report</td></tr>{{/n}}"
    "</table>";

// What the user sees of a report window while its report is made.
struct Watch {
    QTimer timer;
    QStringList progress;
    bool busy = false;
    bool otherWindowDeaf = false;
    QLineEdit* other = nullptr;

    // Once the window says how many pages are laid out, the user tries another window, then
    // presses "Stop".
    explicit Watch(QLineEdit* otherWindow = nullptr) : other(otherWindow) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* window = ReportWindow::existing<frmrptoutitm>();
            if (!window || !window->isVisible() || !window->isMaking())
                return;
            auto* label = window->findChild<QLabel*>("reportprogress");
            if (!progress.contains(label->text()))
                progress << label->text();
            if (!label->text().contains("pages laid out so far"))
                return;
            busy = QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            if (other) {
                QTest::keyClicks(other, "typed");
                otherWindowDeaf = other->text().isEmpty();
            }
            QTest::mouseClick(window->findChild<QPushButton*>("stopReport"), Qt::LeftButton);
            timer.stop();
        });
        timer.start(20);
    }
};

} // namespace

class MakingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow*>(w))
                delete w;
    }

    // The caller hears how far the report has come, its pages counted as they are laid out, and
    // can stop it there.
    void layoutCountsPagesAndCanBeStopped() {
        ReportProgram rp;
        ReportRequest request = rp.request(rp.writeTemplate("long.rpt", ManyPages));
        QList<ReportProgress> heard;
        request.keepGoing = [&heard](const ReportProgress& p) {
            heard << p;
            return true;
        };
        const auto doc = runReport(request);
        QVERIFY(doc->pageCount() > 1000);
        QVERIFY(heard.size() > 1);
        for (int i = 1; i < heard.size(); ++i) {
            QVERIFY(heard[i].layingOut || !heard[i - 1].layingOut);
            QVERIFY(heard[i].pages >= heard[i - 1].pages);
        }
        QVERIFY(heard.last().layingOut);
        QVERIFY(heard.last().pages > 0 && heard.last().pages < doc->pageCount());

        request.keepGoing = [](const ReportProgress& p) { return p.pages < 5; };
        try {
            runReport(request);
            QFAIL("a stopped report was made");
        } catch (const ReportError& e) {
            QCOMPARE(e.text(), QString("The report %1 was stopped before it was finished.")
                                   .arg(QDir::toNativeSeparators(request.templatePath)));
        }
    }

    // A report taking more than half a second opens its window at once with the pages laid out
    // so far and "Stop"; meanwhile no other window answers. Stopped, nothing is shown.
    void aLongReportShowsItsPagesAndCanBeStopped() {
        ReportProgram rp;
        rp.writeTemplate("outitms.rpt", ManyPages);
        QLineEdit other;
        other.show();
        Watch watch(&other);
        QElapsedTimer took;
        took.start();
        RunOutstandingItems(rp.prog.session(), nullptr);
        QVERIFY(took.elapsed() >= 500);
        QVERIFY2(!watch.progress.isEmpty(), qPrintable(rp.prog.messages().texts().join('|')));
        QVERIFY(QRegularExpression("^Making the report: \\d+ pages laid out so far$")
                    .match(watch.progress.last())
                    .hasMatch());
        QVERIFY(watch.busy);
        QVERIFY(watch.otherWindowDeaf);
        QVERIFY(!ReportWindow::existing<frmrptoutitm>());
        QCOMPARE(rp.prog.messages().texts(),
                 QStringList{QString("The report %1 was stopped before it was finished.")
                                 .arg(QDir::toNativeSeparators(rp.prog.path("outitms.rpt")))});
        QCOMPARE(rp.prog.messages().shown().last().title, QString("Outstanding Items"));
        // Once the report is over, the other window answers again.
        QTest::keyClicks(&other, "typed");
        QCOMPARE(other.text(), QString("typed"));
    }

    // What the window says while its report is made, from the queries to the last page.
    void theWindowSaysHowFarTheReportHasCome_data() {
        QTest::addColumn<bool>("layingOut");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text");
        QTest::newRow("queries") << false << 0
                                 << "Making the report: reading the vendor's database";
        QTest::newRow("one page") << true << 1 << "Making the report: 1 page laid out so far";
        QTest::newRow("pages") << true << 942 << "Making the report: 942 pages laid out so far";
    }
    void theWindowSaysHowFarTheReportHasCome() {
        QFETCH(bool, layingOut);
        QFETCH(int, pages);
        QFETCH(QString, text);
        frmrptoutitm window(nullptr);
        ReportProgress progress;
        progress.layingOut = layingOut;
        progress.pages = pages;
        window.showMaking(progress);
        QVERIFY(window.isMaking());
        QCOMPARE(window.findChild<QLabel*>("reportprogress")->text(), text);
        QVERIFY(!window.viewer()->isEnabled());
        window.endMaking();
        QVERIFY(!window.isMaking());
        QVERIFY(window.viewer()->isEnabled());
    }

    // A report stopped while its window shows an earlier one leaves that one shown, whole.
    void aStoppedReportLeavesTheOneShownBefore() {
        ReportProgram rp;
        rp.shipped("outitms.rpt");
        RunOutstandingItems(rp.prog.session(), nullptr);
        auto* window = ReportWindow::existing<frmrptoutitm>();
        QVERIFY(window && window->isVisible() && !window->isMaking());
        const int pages = window->viewer()->pageCount();
        QVERIFY(pages > 0);

        rp.writeTemplate("outitms.rpt", ManyPages);
        Watch watch;
        RunOutstandingItems(rp.prog.session(), nullptr);
        QVERIFY(!watch.progress.isEmpty());
        QCOMPARE(ReportWindow::existing<frmrptoutitm>(), window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMaking());
        QVERIFY(window->viewer()->isEnabled());
        QCOMPARE(window->viewer()->pageCount(), pages);
        QCOMPARE(rp.prog.messages().shown().size(), 1);
    }
};

QUORVEX_TEST(MakingTest)
#include "tst_making.moc"
