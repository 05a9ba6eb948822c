#include "drive.h"
#include "frmsplash.h"
#include "testrunner.h"
#include "windowkeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A window with the buttons a test asks for, counting what each press does.
struct KeyedWindow {
    QPointer<QWidget> window;
    QMap<QString, int> pressed;

    explicit KeyedWindow(bool dialog) {
        window = dialog ? new QDialog : new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        new QHBoxLayout(window);
        RouteWindowKeys(window);
    }
    ~KeyedWindow() { delete window; }

    template <class Button> Button* add(const QString& caption, bool enabled = true) {
        auto* b = new Button(window);
        b->setText(caption);
        b->setEnabled(enabled);
        // No dialog default either, which a dialog would press on Enter from anywhere.
        if (auto* push = qobject_cast<QPushButton*>(b))
            push->setAutoDefault(false);
        window->layout()->addWidget(b);
        QObject::connect(b, &QAbstractButton::clicked, [this, caption] { ++pressed[caption]; });
        return b;
    }

    void show() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        drive::activate(window);
    }
};

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Escape presses the enabled Cancel, else the enabled Exit; a disabled Exit keeps the window,
    // and a window with neither closes. "Cancel Order" is no Cancel.
    void escape_data() {
        QTest::addColumn<QStringList>("buttons"); // caption, "-" after it when disabled
        QTest::addColumn<QString>("pressed");     // the caption pressed, or empty
        QTest::addColumn<bool>("open");
        QTest::addRow("cancel") << QStringList{"&Cancel", "E&xit"} << "&Cancel" << true;
        QTest::addRow("cancel disabled") << QStringList{"&Cancel-", "E&xit"} << "E&xit" << true;
        QTest::addRow("exit disabled") << QStringList{"&Cancel-", "E&xit-"} << "" << true;
        QTest::addRow("exit alone") << QStringList{"&Save", "&Exit"} << "&Exit" << true;
        QTest::addRow("cancel order only") << QStringList{"Cancel Order"} << "" << false;
        QTest::addRow("cancel disabled, no exit") << QStringList{"Cancel-"} << "" << false;
        QTest::addRow("no buttons") << QStringList{} << "" << false;
    }
    void escape() {
        QFETCH(QStringList, buttons);
        QFETCH(QString, pressed);
        QFETCH(bool, open);
        for (const bool dialog : {false, true}) {
            KeyedWindow w(dialog);
            for (QString caption : buttons) {
                const bool enabled = !caption.endsWith('-');
                caption.remove(QRegularExpression("-$"));
                w.add<QPushButton>(caption, enabled);
            }
            w.show();
            QTest::keyClick(w.window, Qt::Key_Escape);
            QCOMPARE(w.pressed.keys(), pressed.isEmpty() ? QStringList() : QStringList{pressed});
            QCOMPARE(!w.window.isNull() && w.window->isVisible(), open);
        }
    }

    // Enter presses the focused button, of any kind, in a window or a dialog, even one that
    // is no dialog's default; a tick box, a disabled button and a button without the focus are
    // left alone.
    void enterPressesTheFocusedButton() {
        for (const bool dialog : {false, true}) {
            KeyedWindow w(dialog);
            auto* push = w.add<QPushButton>("Go");
            auto* tool = w.add<QToolButton>("Save as PDF");
            auto* tick = w.add<QCheckBox>("Add scanned items at once");
            w.add<QPushButton>("Other");
            w.show();
            for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
                for (QWidget* b : {static_cast<QWidget*>(push), static_cast<QWidget*>(tool)}) {
                    b->setFocus();
                    QTest::keyClick(b, Qt::Key(key));
                }
                tick->setFocus();
                QTest::keyClick(tick, Qt::Key(key));
            }
            QCOMPARE(w.pressed.value("Go"), 2);
            QCOMPARE(w.pressed.value("Save as PDF"), 2);
            QVERIFY(!tick->isChecked());
            QCOMPARE(w.pressed.value("Other"), 0);
            tool->setEnabled(false);
            push->setFocus();
            push->setEnabled(false);
            QTest::keyClick(w.window, Qt::Key_Return);
            QCOMPARE(w.pressed.value("Go"), 2);
        }
    }

    // The about box answers both keys; the splash, which its start-up closes, answers neither.
    void aboutBoxAnswersEnterAndEscape() {
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            QPointer<frmsplash> about = new frmsplash;
            about->setShowAsSplash(false);
            about->show();
            QVERIFY(QTest::qWaitForWindowExposed(about));
            drive::activate(about);
            auto* exit = about->findChild<QPushButton*>("Command1");
            exit->setFocus();
            QTest::keyClick(exit, Qt::Key(key));
            QTRY_VERIFY(about.isNull() || !about->isVisible());
            delete about;
        }
        QPointer<frmsplash> splash = new frmsplash;
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        drive::activate(splash);
        QTest::keyClick(splash, Qt::Key_Escape);
        QVERIFY(splash->isVisible());
        delete splash;
    }
};

QUORVEX_TEST(WindowKeysTest)
#include "tst_windowkeys.moc"
