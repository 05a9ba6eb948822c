#pragma once

#include "drive.h"
#include "fixture.h"
#include "frmfind.h"
#include "frmorder.h"
#include "ordergrid.h"
#include "orderrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

// A selected vendor ABC with a small catalogue, and the order window driven as a person would.
namespace orderwindow {

using W = frmorder;

inline void addItem(Database& db, const QString& code, const QString& descr, const char* price,
                    int pack = 6, int defqty = 4) {
    Item item;
    item.code = code;
    item.descr = descr;
    item.price = *Money::parse(QString::fromLatin1(price));
    item.packqty = pack;
    item.defqty = defqty;
    item.priceexp = QDate(2099, 12, 31);
    QVERIFY(itemstore::Add(db, item));
}

struct Desk {
    TempProgram prog;
    Desk() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Every test starts on a workstation that has not chosen to add scans at once.
        QSettings("Quorvex", "Quorvex").remove("Settings/ScanAddsAtOnce");
        prog.openSystem();
        prog.storeOrganisation();
        prog.addVendor("ABC", "Acme Supplies");
        addItem(db(), "AB12", "Widget", "2.50");
        addItem(db(), "X1", "Gadget", "10.00", 1, 1);
        addItem(db(), "Q7", "Bob's \"best\" nails", "0.99", 100, 2);
        ApplyMenuMask(s(), s().vendmask);
    }
    Session& s() { return prog.session(); }
    Database& db() { return prog.session().vendconn; }
    QString text(const QString& sql, const QString& arg = {}) {
        return arg.isNull() ? db().scalar(sql).toString() : db().scalar(sql, arg).toString();
    }
    QString headerStatus(const QString& id) { return orderrows::headerStatus(db(), id); }
    QString lineStatuses(const QString& id) { return orderrows::lineStatuses(db(), id); }
    // Every message so far, each as "title|text".
    QStringList shown() {
        QStringList out;
        for (const MessageRecorder::Shown& m : prog.messages().shown())
            out << m.title + "|" + m.text;
        return out;
    }
    W* open(const QString& mode) {
        W* w = ShowOrderWindow(s(), mode);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return w;
    }
};

inline void click(QPushButton* b) {
    QVERIFY(b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void enter(QLineEdit* box) {
    QTest::keyClick(box, Qt::Key_Return);
}

// Types into a box over what it holds, as a user selecting its text first does.
inline void retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (!box->isReadOnly())
        box->del();
    QTest::keyClicks(box, text);
}

inline void scan(W* w, const QString& code) {
    retype(w->item(W::Code), code);
    enter(w->item(W::Code));
}

inline void quantity(W* w, const QString& qty) {
    retype(w->item(W::Qty), qty);
    enter(w->item(W::Qty));
}

inline void scanLine(W* w, const QString& code, const QString& qty) {
    scan(w, code);
    quantity(w, qty);
}

// A new order, its header started, ready for lines.
inline W* startedOrder(Desk& d, bool saveUnknown = false) {
    W* w = d.open("NEWORDER");
    if (saveUnknown)
        QTest::mouseClick(w->unknownBox(), Qt::LeftButton);
    click(w->startButton());
    return w;
}

inline void doubleClickLine(W* w, int line) {
    OrderGrid* grid = w->grid();
    const QModelIndex index = grid->model()->index(line - 1, 1);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Row `line` of the grid: code, description, quantity, price, pack.
inline QStringList row(W* w, int line) {
    QStringList out;
    for (int c = 1; c <= 5; ++c)
        out << w->grid()->lines()->cellText(line, c);
    return out;
}

inline QColor rowColour(W* w, int line) {
    return w->grid()->lines()->cellColour(line, 1);
}

inline QString itemTexts(W* w) {
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << w->item(i)->text();
    return out.join('|');
}

// Runs `act` on the find list once it is up; the list always closes afterwards.
inline void whenFindListShows(const std::function<void(frmfind*)>& act) {
    QTimer::singleShot(0, [act] {
        auto* find = qobject_cast<frmfind*>(QApplication::activeModalWidget());
        QVERIFY(find);
        act(find);
        if (find->isVisible())
            find->reject();
    });
}

// The window's groups as a person sees them: "-" hidden, "0" shown but disabled, "1" usable;
// the header and the code box "open" or "locked".
inline QString stateOf(W* w) {
    auto button = [](QPushButton* b) { return b->isHidden() ? "-" : b->isEnabled() ? "1" : "0"; };
    auto shown = [](QWidget* x) { return x->isHidden() ? "0" : "1"; };
    auto open = [](QLineEdit* box) { return box->isReadOnly() ? "locked" : "open"; };
    return QStringLiteral("nav=%1 items=%2 rcv=%3 start=%4 edit=%5 cancel=%6 header=%7 code=%8 "
                          "modes=%9 gridtab=%10")
        .arg(shown(w->navButton(W::Select)), shown(w->item(W::Code)), shown(w->receiveAllButton()),
             button(w->startButton()), button(w->editButton()), button(w->cancelOrderButton()),
             open(w->header(W::ContactName)), open(w->item(W::Code)),
             w->button(W::NewOrder)->isEnabled() ? "1" : "0")
        .arg(w->grid()->focusPolicy() == Qt::StrongFocus ? "1" : "0");
}

// The menu entries that masks drive, "1" for each enabled one.
using drive::menuMask;

} // namespace orderwindow
