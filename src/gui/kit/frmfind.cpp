#include "frmfind.h"

#include "miscmod.h"
#include "windowkeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmfind::frmfind(QString& findResult, Form form, QWidget* parent)
    : QDialog(parent), result_(findResult), form_(form) {
    setObjectName("frmfind");
    setWindowTitle(QStringLiteral("Find Record"));
    setModal(true);

    heading_ = new QLabel(this);
    heading_->setObjectName("lbltable");
    find_ = new QLineEdit(this);
    find_->setObjectName("txtfind");
    model_ = new FindListModel(this);
    list_ = new QListView(this);
    list_->setObjectName("List1");
    list_->setModel(model_);
    // Equal rows let the view place a million entries without measuring each one.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    click_ = new QLabel(QStringLiteral("Double Click to Select an Item"), this);
    click_->setObjectName("lblclick");
    count_ = new QLabel(this);
    count_->setObjectName("lblcount");
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName("cmdcancel");
    // Enter belongs to the list, never to Cancel.
    cancel_->setAutoDefault(false);
    cancel_->setDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(find_);
    layout->addWidget(list_, 1);
    layout->addWidget(click_);
    layout->addWidget(count_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    layout->addLayout(row);
    resize(360, 420);

    RouteWindowKeys(this);
    connect(find_, &QLineEdit::textChanged, this, &frmfind::typeAhead);
    connect(list_, &QListView::doubleClicked, this, &frmfind::choose);
    connect(cancel_, &QPushButton::clicked, this, &frmfind::reject);
    find_->installEventFilter(this);
    list_->installEventFilter(this);
}

void frmfind::setaddcaption(const QString& caption) {
    heading_->setText(caption);
}

void frmfind::setrecordsource(Database& db, const QString& sql) {
    records_ = db.prepare(sql);
    haveRecords_ = true;
}

void frmfind::setindexedsource(Database& db, const QString& table, const QString& column,
                               int wholeUpTo) {
    indexed_ = new IndexedColumnModel(db, table, column, this);
    wholeUpTo_ = wholeUpTo;
    useModel(indexed_);
}

void frmfind::useModel(FindEntries* model) {
    FindEntries* old = model_;
    QItemSelectionModel* oldSelection = list_->selectionModel();
    model_ = model;
    // The view leaves its old selection model to whoever replaces the model.
    list_->setModel(model_);
    delete oldSelection;
    if (old != model_)
        delete old;
}

void frmfind::setmultivalcount(bool twoColumns) {
    twoColumns_ = twoColumns;
}

void frmfind::setfirstcolumntext(std::function<QString(const QString&)> toText) {
    firstColumnText_ = std::move(toText);
}

void frmfind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!filled_) {
        filled_ = true;
        fillList();
    }
    find_->setFocus();
}

void frmfind::fillList() {
    // The list fills while the window is being shown, before its modal loop runs, so no other
    // event is let in meanwhile: a click handled then could close a window not yet open.
    list_->setEnabled(false);
    if (indexed_) {
        WaitCursor wait;
        indexed_->open(wholeUpTo_);
        showCount(indexed_->rowCount());
        return;
    }
    std::vector<QString> entries;
    if (haveRecords_) {
        WaitCursor wait;
        const bool browser = form_ == Form::Calvix;
        while (records_.next()) {
            QString entry = records_.text(0);
            if (firstColumnText_ && !entry.isEmpty())
                entry = firstColumnText_(entry);
            if (browser) {
                if (entry.isEmpty())
                    continue;
                if (twoColumns_)
                    entry += QLatin1Char('-') + records_.text(1);
            }
            entries.push_back(std::move(entry));
        }
        records_.reset();
    }
    const qsizetype count = qsizetype(entries.size());
    auto* loaded = new FindListModel(this);
    loaded->setEntries(std::move(entries));
    useModel(loaded);
    showCount(count);
}

void frmfind::showCount(qsizetype count) {
    list_->setEnabled(count > 0);
    count_->setText(QStringLiteral("There are %1 records").arg(count));
}

void frmfind::typeAhead(const QString& text) {
    // Nothing typed, or nothing that matches, leaves the selection where it is.
    if (text.isEmpty())
        return;
    const int row = model_->findPrefix(text, 0);
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row);
    list_->setCurrentIndex(index);
    list_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void frmfind::choose(const QModelIndex& index) {
    if (!index.isValid() || !list_->isEnabled())
        return;
    result_ = model_->entry(index.row());
    haveRecords_ = false;
    records_ = Statement();
    accept();
}

void frmfind::reject() {
    result_.clear();
    haveRecords_ = false;
    records_ = Statement();
    QDialog::reject();
}

bool frmfind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter takes the highlighted entry, as a double-click on it would.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
            if (!chosen.isEmpty())
                choose(chosen.first());
            return true;
        }
        // Up and down in the text box move through the list, so the hand need not leave the keys.
        if (watched == find_ && (key == Qt::Key_Up || key == Qt::Key_Down ||
                                 key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
            QApplication::sendEvent(list_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace FindForm {

namespace {

QString showList(Session& session, const QString& caption, QWidget* parent,
                 const std::function<void(frmfind&)>& setSource) {
    session.findResult.clear();
    // On the heap and watched: should the window beneath go while the list is open, it takes
    // the list with it and this must not delete it a second time.
    QPointer<frmfind> find = new frmfind(session.findResult, frmfind::Form::Quorvex, parent);
    find->setaddcaption(caption);
    setSource(*find);
    find->exec();
    delete find.data();
    return session.findResult;
}

} // namespace

QString Show(Session& session, const QString& caption, const QString& sql, QWidget* parent) {
    return showList(session, caption, parent,
                    [&](frmfind& find) { find.setrecordsource(session.vendconn, sql); });
}

QString ShowItemDescriptions(Session& session, QWidget* parent) {
    return showList(session, QStringLiteral("Type item description to find"), parent,
                    [&](frmfind& find) {
                        find.setindexedsource(session.vendconn, QStringLiteral("items"),
                                              QStringLiteral("descr"));
                    });
}

void Finished(Session& session, const QString& mask) {
    QApplication::processEvents();
    SetStatusText(session, session.vendorName);
    ApplyMenuMask(session, mask);
}

} // namespace FindForm
