// Works the real program's windows from inside it, as a user at the keyboard would, and writes
// one line per thing it sees to the file named by QUORVEX_DRIVE_LOG. QUORVEX_DRIVE names the
// journey:
//   enter    select vendor ABC, start a new order, enter one line of AB12, then wait;
//   recover  select vendor ABC and note the messages and the order window that follow;
//   addvendor  add the vendor NEW, "New Trade Ltd", and note its first stage once it is saved.
// Every message box is noted ("message <title>|<text>") and answered with its first button.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

namespace {

// Searches every widget, not just top-level ones, and returns the first visible one with that
// object name.
QWidget* shown(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Null when the window is not shown or has no such child, which the ready checks rely on.
template <class T> T* part(const QString& window, const QString& name) {
    QWidget* w = shown(window);
    return w ? w->findChild<T*>(name) : nullptr;
}

// Finds the action inside the main window named frmMain, or null before that window exists.
QAction* entry(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == "frmMain")
            return main->findChild<QAction*>(name);
    return nullptr;
}

bool usable(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

bool editable(const QLineEdit* box) {
    return usable(box) && !box->isReadOnly();
}

// With an empty grid, the row 0 indexes are invalid and every cell reads empty, so the result
// cannot start with a code.
QString firstRow(const QString& window) {
    auto* grid = part<QAbstractItemView>(window, "flxitems");
    if (!grid)
        return {};
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->index(0, c).data().toString();
    return cells.join('|');
}

// Holds an ordered list of steps for one journey and polls every 100 ms. Each step runs its action
// once, as soon as its ready check passes, and message boxes are answered before any step.
class Driver : public QObject {
public:
    Driver(const QString& journey, const QString& logPath) : log_(logPath) {
        // The log is opened for appending, so notes from an earlier run in the same folder stay in
        // the file.
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        if (journey == "enter") {
            chooseVendor();
            enterLine();
        } else if (journey == "recover") {
            chooseVendor();
            watchRecovery();
        } else if (journey == "addvendor") {
            addVendor();
        } else {
            // An unknown journey queues no steps. Polling then only answers message boxes.
            note("unknown journey " + journey);
        }
        // The clock is never restarted, so the 60-second limit covers the whole journey, not each
        // step.
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &Driver::poll);
        timer_.start(100);
    }

private:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // Flushes after every note, so the test process sees it even if the program is killed straight
    // afterwards.
    void note(const QString& line) {
        log_.write(line.toUtf8() + '\n');
        log_.flush();
    }

    void step(const QString& what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({what, std::move(ready), std::move(act)});
    }

    void chooseVendor() {
        step(
            "vendor menu", [] { return entry("mnuswven") && entry("mnuswven")->isEnabled(); },
            [] { entry("mnuswven")->trigger(); });
        step(
            "vendor list", [] { return shown("frmswvend") != nullptr; },
            [] {
                auto* list = shown("frmswvend")->findChild<QComboBox*>();
                // If the text is not in the list, findText gives −1 and the selection is cleared
                // before OK is clicked.
                list->setCurrentIndex(list->findText("ABC - Acme Supplies"));
                part<QPushButton>("frmswvend", "cmdbutton(0)")->click();
            });
    }

    void enterLine() {
        step(
            "new order", [] { return entry("mnuNewOrd") && entry("mnuNewOrd")->isEnabled(); },
            [] { entry("mnuNewOrd")->trigger(); });
        step(
            "start order", [] { return usable(part<QPushButton>("frmorder", "cmdstartorder")); },
            [] { part<QPushButton>("frmorder", "cmdstartorder")->click(); });
        step(
            "code", [] { return editable(part<QLineEdit>("frmorder", "txtitem(0)")); },
            [] {
                auto* code = part<QLineEdit>("frmorder", "txtitem(0)");
                // The code is typed in lower case, as a user might.
                QTest::keyClicks(code, "ab12");
                QTest::keyClick(code, Qt::Key_Return);
            });
        step(
            "quantity", [] { return editable(part<QLineEdit>("frmorder", "txtitem(2)")); },
            [] {
                auto* qty = part<QLineEdit>("frmorder", "txtitem(2)");
                // Selecting first makes the typed 3 replace the quantity already in the box.
                qty->selectAll();
                QTest::keyClicks(qty, "3");
                QTest::keyClick(qty, Qt::Key_Return);
            });
        step(
            "line shown", [] { return firstRow("frmorder").startsWith("AB12|"); },
            [this] {
                note("entered " + part<QLineEdit>("frmorder", "txtheader(0)")->text() + " " +
                     firstRow("frmorder"));
            });
    }

    void addVendor() {
        step(
            "vendor window", [] { return entry("mnuedvend") && entry("mnuedvend")->isEnabled(); },
            [] { entry("mnuedvend")->trigger(); });
        step(
            "add new", [] { return usable(part<QPushButton>("frmaddeditvnd", "cmdbutton(7)")); },
            [] { part<QPushButton>("frmaddeditvnd", "cmdbutton(7)")->click(); });
        step(
            "name and code",
            [] { return editable(part<QLineEdit>("frmaddeditvnd", "txtcomp(1)")); },
            [] {
                QTest::keyClicks(part<QLineEdit>("frmaddeditvnd", "txtcomp(0)"), "New Trade Ltd");
                QTest::keyClicks(part<QLineEdit>("frmaddeditvnd", "txtcomp(1)"), "new");
                part<QPushButton>("frmaddeditvnd", "cmdbutton(1)")->click();
            });
        // The first stage counts as saved once txtbox(0) becomes editable.
        step(
            "first stage saved",
            [] { return editable(part<QLineEdit>("frmaddeditvnd", "txtbox(0)")); },
            [this] {
                note("stage two " + part<QLineEdit>("frmaddeditvnd", "txtcomp(1)")->text() + " " +
                     part<QLabel>("frmaddeditvnd", "lblreccount")->text());
            });
    }

    void watchRecovery() {
        step(
            "order window",
            [] {
                auto* number = part<QLineEdit>("frmorder", "txtheader(0)");
                return number && !number->text().isEmpty();
            },
            [this] {
                note("order " + part<QLineEdit>("frmorder", "txtheader(0)")->text() + " " +
                     part<QLineEdit>("frmorder", "txtheader(6)")->text() + " " +
                     firstRow("frmorder"));
            });
    }

    // A message box takes priority over the steps, even after the last step.
    void poll() {
        // A message box waits in a loop of its own: note it and answer it from outside this call.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // A box stays active across many polls. answered_ keeps each box to one note and one
            // answer.
            if (box != answered_) {
                answered_ = box;
                note("message " + box->windowTitle() + "|" + box->text());
                // The box may be gone by the time the queued call runs. The QPointer then reads
                // null, and the click is skipped.
                QPointer<QMessageBox> target(box);
                QMetaObject::invokeMethod(
                    this,
                    [target] {
                        if (target && !target->buttons().isEmpty())
                            target->buttons().first()->click();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        if (next_ >= steps_.size())
            return;
        // Stopping the timer ends all polling, so no later message box is noted or answered.
        if (clock_.elapsed() > 60000) {
            note("timed out waiting for " + steps_[next_].what);
            timer_.stop();
            return;
        }
        if (!steps_[next_].ready())
            return;
        // Run from the event loop, so a window it opens modally does not stop this polling.
        QMetaObject::invokeMethod(this, steps_[next_++].act, Qt::QueuedConnection);
    }

    QFile log_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    QPointer<QMessageBox> answered_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace

class QuorvexDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quorvexdriver.json")

public:
    // Only the key given in QT_QPA_GENERIC_PLUGINS creates a driver. Any other key gets null.
    QObject* create(const QString& key, const QString&) override {
        if (key.compare("quorvexdriver", Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Driver(qEnvironmentVariable("QUORVEX_DRIVE"),
                          qEnvironmentVariable("QUORVEX_DRIVE_LOG"));
    }
};

#include "quorvexdriver.moc"
