/*
 * Adds and edits vendors in two stages. Stage one takes the company name and shortcode in the top
 * boxes, and saveTop adds the vendor. Stage two, and any later edit, takes the details in boxes_,
 * which saveDetails writes into the vendor's own database opened by OpenVendorDb. vendors_ is a
 * cursor over the active vendors that drives the browsing buttons, the row shown and the record
 * count. adding_ and editing_ record the stage: adding_ alone is stage one, both together is stage
 * two, and editing_ alone is an edit. details_ records whether the stored details could be read.
 * Button handlers that touch the database run inside Guarded.
 */
#include "frmaddeditvnd.h"

#include "miscmod.h"
#include "vendorstore.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The class of a detail box is its tag: "2" mandatory, "1" optional, none for the two boxes the
// user never types in.
constexpr int BoxCount = 15;
// NextOrdBox and OrdFormBox are the two tagless boxes. ShowDetails fills them from nextord and
// ordform, not from the values array.
constexpr int NextOrdBox = 13;
constexpr int OrdFormBox = 14;

// The name and shortcode boxes end up in comp_[0] and comp_[1]; code() reads comp_[1].
constexpr BoxSpec topTable[2] = {{"Company Name", 51}, {"Shortcode", 3}};
// The first entries are indexed with VendorDetails field numbers, so they must stay in
// VendorDetails' field order.
constexpr BoxSpec boxTable[BoxCount] = {
    {"Customer ID", 12, "2"},   {"Address", 35, "2"},       {"Address", 35, "1"},
    {"Address", 35, "1"},       {"County", 15, "2"},        {"Postcode", 9, "2"},
    {"Rep. Name", 55, "2"},     {"Rep. Phone", 20, "1"},    {"Rep. Email", 45, "1"},
    {"Contact Name", 55, "1"},  {"Contact Phone", 20, "1"}, {"Contact Fax", 20, "1"},
    {"Contact Email", 45, "1"}, {"Next Order", 0, ""},      {"Order Form", 0, ""},
};

// Must match the Button enum, because the connects index buttons() by enum value.
constexpr const char* buttonCaptions[] = {"&Edit", "&Save", "&Cancel",  "|<<",  "<<",
                                          ">>",    ">>|",   "&Add new", "E&xit"};

enum Button { Edit, Save, Cancel, First, Previous, Next, Last, AddNew, Exit };

// EditingMask is set by Edit and Add new. StageTwoMask is set once saveTop has added the vendor,
// and it stays until saveDetails sets the buttons from the position again.
const QString EditingMask = QStringLiteral("011000000");
const QString StageTwoMask = QStringLiteral("010000000");

// Which buttons browsing allows at each place among the vendors.
constexpr NavigationMasks positionMasks = {"100001111", "100111111", "100110011", "100000011",
                                           "000000011"};

// Shared message form for the detail checks: an exclamation with the given text and title.
void invalid(const char* text, const char* title) {
    showMessage(QString::fromLatin1(text), QString::fromLatin1(title), MsgIcon::Exclamation);
}

} // namespace

frmaddeditvnd::frmaddeditvnd(Session& session)
    : WorkingWindow(session, "frmaddeditvnd", QStringLiteral("Add / Edit Vendors")) {
    auto* top = new QGridLayout;
    const QList<QLineEdit*> comp =
        addBoxes(top, this, topTable, "lblcomp", "txtcomp", BoxArrangement::RowLabelsBeside);
    comp_[0] = comp[0];
    comp_[1] = comp[1];

    auto* grid = new QGridLayout;
    boxes_ = addBoxes(grid, this, boxTable, "lblinfo", "txtbox");
    imprpt_ = new QPushButton(QStringLiteral("..."), this);
    imprpt_->setObjectName("cmdimprpt");
    // The import button sits in column 2, on row OrdFormBox of the same grid that holds the detail
    // boxes.
    grid->addWidget(imprpt_, OrdFormBox, 2, Qt::AlignLeft);
    connect(imprpt_, &QPushButton::clicked, this, &frmaddeditvnd::onImport);

    reccount_ = new QLabel(this);
    reccount_->setObjectName("lblreccount");

    auto* row = new QHBoxLayout;
    QStringList captions;
    for (const char* c : buttonCaptions)
        captions << QString::fromLatin1(c);
    addButtons(row, captions);
    // A database that fails under a button is reported and leaves the window as it was.
    auto guard = [this](void (frmaddeditvnd::*action)()) {
        return [this, action] { Guarded([this, action] { (this->*action)(); }); };
    };
    connect(buttons()[Edit], &QPushButton::clicked, this, guard(&frmaddeditvnd::onEdit));
    connect(buttons()[Save], &QPushButton::clicked, this, guard(&frmaddeditvnd::onSave));
    connect(buttons()[Cancel], &QPushButton::clicked, this, guard(&frmaddeditvnd::onCancel));
    // All four browsing buttons share navigate, which is told which button was clicked through the
    // captured Button value.
    for (int b : {First, Previous, Next, Last})
        connect(buttons()[b], &QPushButton::clicked, this,
                [this, b] { Guarded([this, b] { navigate(b); }); });
    connect(buttons()[AddNew], &QPushButton::clicked, this, &frmaddeditvnd::onAddNew);
    connect(buttons()[Exit], &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(page());
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(reccount_);
    layout->addLayout(row);

    QList<QWidget*> order{comp_[0], comp_[1]};
    for (QLineEdit* b : boxes_)
        order << b;
    // The name and shortcode boxes come first here, so routed indexes 0 and 1 are the top boxes
    // and 2 onward are boxes_ shifted by two; enterPressed undoes that offset.
    QList<QLineEdit*> enterBoxes{comp_[0], comp_[1]};
    enterBoxes << boxes_;
    routeEnter(enterBoxes);
    for (QPushButton* b : buttons())
        order << b;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    ApplyMenuMask(session, session.maintmask);

    // The cursor is filled before the position mask, the row and the count, which all read it.
    vendorstore::OpenActive(vendors_, session.sysconn);
    lockTop(true);
    lockDetails(true);
    setPositionMask();
    showRow();
    showRecordCount();
    if (!vendors_.isEmpty())
        ShowDetails();
}

QString frmaddeditvnd::code() const {
    // Returns the shortcode as it stands in the box, which validateTop upper-cases.
    return comp_[1]->text();
}

void frmaddeditvnd::showRow() {
    if (vendors_.isEmpty()) {
        comp_[0]->clear();
        comp_[1]->clear();
        return;
    }
    // The current vendor is read again through RowSql rather than cached, so each display shows
    // what is stored now.
    Statement row = vendors_.current(QString::fromLatin1(vendorstore::RowSql));
    // A row deactivated meanwhile reads as nothing; the boxes then show no vendor.
    const VendorRow vendor = row.next() ? vendorstore::FromRow(row) : VendorRow{};
    comp_[0]->setText(vendor.name);
    comp_[1]->setText(vendor.code);
}

void frmaddeditvnd::showRecordCount() {
    if (vendors_.isEmpty())
        reccount_->setText(QStringLiteral("There are no active vendors"));
    else
        reccount_->setText(QStringLiteral("Record ") + QString::number(vendors_.position()) +
                           QStringLiteral(" of ") + QString::number(vendors_.count()));
}

void frmaddeditvnd::ShowDetails() {
    try {
        // OpenVendorDb and ReadDetails may throw DataError, which is handled below.
        OpenVendorDb(session(), code());
        const std::optional<VendorDetails> stored = vendorstore::ReadDetails(session().vendconn);
        if (!stored) {
            // Missing still lets Edit through, and the later save inserts the row.
            details_ = Details::Missing;
            showMessage(vendorstore::NoDetailsProblem(session().place, code()) +
                            QStringLiteral(", press Edit to enter them."),
                        appTitle(), MsgIcon::Exclamation);
            return;
        }
        details_ = Details::Shown;
        // A value stored empty leaves whatever the box holds.
        for (int i = 0; i < VendorDetails::FieldCount; ++i)
            if (!stored->values[size_t(i)].isEmpty())
                boxes_[i]->setText(stored->values[size_t(i)]);
        // The next order number is always written, whatever its value.
        boxes_[NextOrdBox]->setText(QString::number(stored->nextord));
        if (!stored->ordform.isEmpty())
            boxes_[OrdFormBox]->setText(stored->ordform);
    } catch (const DataError& e) {
        // Unusable closes the vendor connection, and onEdit tries ShowDetails again before it
        // allows editing.
        details_ = Details::Unusable;
        session().vendconn.close();
        showMessage(vendorstore::FileProblem(session().place, code(), e) + QStringLiteral("."),
                    appTitle(), MsgIcon::Exclamation);
    }
}

void frmaddeditvnd::clearDetails() {
    for (QLineEdit* box : boxes_)
        box->clear();
}

void frmaddeditvnd::lockTop(bool lock) {
    for (QLineEdit* box : comp_) {
        box->setReadOnly(lock);
        // Unlocked top boxes always take the required colour, since both the name and the code are
        // required.
        setBoxColour(box, lock ? lockedColour() : requiredColour());
    }
}

void frmaddeditvnd::lockDetails(bool lock) {
    for (QLineEdit* box : boxes_) {
        const QString tag = box->property("tag").toString();
        // The two tagless boxes stay read-only even while editing; the order form changes only
        // through the import button.
        const bool locked = lock || tag.isEmpty();
        box->setReadOnly(locked);
        if (locked)
            setBoxColour(box, lockedColour());
        else
            setBoxColour(box, tag == "2" ? requiredColour() : optionalColour());
    }
    imprpt_->setEnabled(!lock);
}

void frmaddeditvnd::setPositionMask() {
    SetButtons(NavigationMask(vendors_.position(), vendors_.count(), positionMasks));
}

void frmaddeditvnd::placeFocus() {
    // Edit gets focus when vendors exist and Add new when there are none. If the chosen button is
    // disabled, focus is left alone.
    if (!vendors_.isEmpty() && buttons()[Edit]->isEnabled())
        buttons()[Edit]->setFocus();
    else if (vendors_.isEmpty() && buttons()[AddNew]->isEnabled())
        buttons()[AddNew]->setFocus();
}

void frmaddeditvnd::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    placeFocus();
}

void frmaddeditvnd::changeEvent(QEvent* event) {
    WorkingWindow::changeEvent(event);
    // Focus is placed again each time the window becomes the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        placeFocus();
}

// Browsing.

void frmaddeditvnd::navigate(int button) {
    // Cleared first because ShowDetails leaves a box alone when its stored value is empty; without
    // this, the previous vendor's text would stay in such boxes.
    clearDetails();
    switch (button) {
    case First:
        vendors_.first();
        break;
    case Previous:
        vendors_.previous();
        break;
    case Next:
        vendors_.next();
        break;
    // Last is the only button left for this branch.
    default:
        vendors_.last();
        break;
    }
    showRow();
    ShowDetails();
    setPositionMask();
    showRecordCount();
}

void frmaddeditvnd::onEdit() {
    if (details_ == Details::Unusable) {
        // Nothing could be shown, so nothing can be saved back either.
        ShowDetails();
        if (details_ == Details::Unusable)
            return;
    }
    SetButtons(EditingMask);
    lockDetails(false);
    // editing_ without adding_ sends Save to saveDetails, which then tries an update first.
    editing_ = true;
    adding_ = false;
    reccount_->setText(QStringLiteral("Adding/Editing Record"));
    boxes_[0]->setFocus();
}

void frmaddeditvnd::onAddNew() {
    clearDetails();
    comp_[0]->clear();
    comp_[1]->clear();
    // Stage one: only the name and code are unlocked, and the detail boxes stay locked from
    // browsing.
    adding_ = true;
    editing_ = false;
    lockTop(false);
    SetButtons(EditingMask);
    reccount_->setText(QStringLiteral("Adding/Editing Record"));
    comp_[0]->setFocus();
}

void frmaddeditvnd::onCancel() {
    // In stage one nothing has been added yet, so the window goes back to the first vendor.
    // Otherwise the stored details are reloaded over the edits.
    if (adding_ && !editing_) {
        adding_ = false;
        lockTop(true);
        lockDetails(true);
        clearDetails();
        vendors_.first();
        showRow();
        if (!vendors_.isEmpty())
            ShowDetails();
    } else {
        editing_ = false;
        adding_ = false;
        clearDetails();
        ShowDetails();
        lockDetails(true);
    }
    setPositionMask();
    showRecordCount();
    buttons()[Exit]->setFocus();
}

void frmaddeditvnd::onSave() {
    // adding_ without editing_ is stage one; every other state saves the details.
    if (adding_ && !editing_)
        saveTop();
    else
        saveDetails();
}

// Stage 1 of adding: the name and code.

bool frmaddeditvnd::validateTop() {
    Session& s = session();
    if (comp_[0]->text().isEmpty()) {
        showMessage(QStringLiteral("The company name is blank, please enter a company name"),
                    QStringLiteral("Company name error"), MsgIcon::Critical);
        comp_[0]->setFocus();
        return false;
    }
    // The code is upper-cased in the box before any check, so "abc" becomes "ABC" and passes the
    // length check of 3.
    comp_[1]->setText(ToUpper(comp_[1]->text()));
    const QString c = code();
    if (!IsValidCode(c, false)) {
        showMessage(QStringLiteral("The vendor shortcode contains illegal characters"),
                    QStringLiteral("Illegal Shortcode"), MsgIcon::Exclamation);
        comp_[1]->setFocus();
        return false;
    }
    // The length is checked only after the characters have passed.
    if (c.length() != 3) {
        showMessage(QStringLiteral("The Company shortcode must be 3 characters long, please "
                                   "correct this"),
                    QStringLiteral("Company shortcode error"), MsgIcon::Critical);
        comp_[1]->setFocus();
        return false;
    }
    if (vendorstore::CodeUsed(s.sysconn, c)) {
        showMessage(
            QStringLiteral("The vendor code has already been used, please enter a new vendor code"),
            QStringLiteral("Vendor code duplicated"), MsgIcon::Exclamation);
        comp_[1]->setFocus();
        return false;
    }
    // The name is the vendors table's key, and the code names a file that must not exist yet.
    if (vendorstore::NameUsed(s.sysconn, comp_[0]->text())) {
        showMessage(QStringLiteral("The company name has already been used, please enter a new "
                                   "company name"),
                    QStringLiteral("Company name error"), MsgIcon::Exclamation);
        comp_[0]->setFocus();
        return false;
    }
    // When a vendor file is already present for the code, the add is blocked unless
    // ClearUnfinishedAdd returns true.
    if (place::vendorPresent(s.place, c, s.sysconn) &&
        !vendorstore::ClearUnfinishedAdd(s.sysconn, s.place, c)) {
        showMessage(QStringLiteral("The vendor database %1 already exists, please enter a new "
                                   "vendor code")
                        .arg(place::vendorName(s.place, c)),
                    QStringLiteral("Vendor code duplicated"), MsgIcon::Exclamation);
        comp_[1]->setFocus();
        return false;
    }
    return true;
}

void frmaddeditvnd::saveTop() {
    Session& s = session();
    // On failure the window stays in stage one, with the count label showing the editing text
    // again.
    if (!validateTop()) {
        reccount_->setText(QStringLiteral("Adding/Editing Record"));
        return;
    }
    try {
        vendorstore::AddVendor(s.sysconn, s.place, comp_[0]->text(), code());
    } catch (const DataError& e) {
        showMessage(QStringLiteral("The vendor could not be added: %1").arg(e.text()), appTitle(),
                    MsgIcon::Critical);
        reccount_->setText(QStringLiteral("Adding/Editing Record"));
        return;
    }
    // The key is looked up after the add and the cursor is requeried, so moveToKey can find the
    // new vendor. Swapping requery and moveToKey would look in the old list.
    const QVariant key = vendorstore::KeyOfCode(s.sysconn, code());
    vendors_.requery();
    vendors_.moveToKey(key);
    SetButtons(StageTwoMask);
    lockTop(true);
    lockDetails(false);
    // With both flags set, closeEvent refuses to close the window, and saveDetails inserts rather
    // than updates.
    adding_ = true;
    editing_ = true;
    // Missing matches the state of a vendor that has no details row yet.
    details_ = Details::Missing;
    showRow();
    showRecordCount();
    boxes_[0]->setFocus();
}

// Stage 2 of adding, and edits: the details.

bool frmaddeditvnd::validateDetails() {
    QLineEdit* postcode = boxes_[VendorDetails::Postcode];
    postcode->setText(ToUpper(postcode->text()));
    auto fail = [this](int index, const char* text, const char* title) {
        invalid(text, title);
        boxes_[index]->setFocus();
        return false;
    };
    auto empty = [this](int index) { return boxes_[index]->text().isEmpty(); };
    auto badPhone = [this](int index) {
        return !boxes_[index]->text().isEmpty() && !IsValidPhone(boxes_[index]->text());
    };

    // The checks stop at the first failure, and that order decides which box gets focus.
    if (!IsValidCode(postcode->text(), true))
        return fail(VendorDetails::Postcode, "Please enter a valid postode", "Invalid data");
    if (empty(VendorDetails::CustomerId))
        return fail(VendorDetails::CustomerId, "please enter a customer ID", "Invalid data");
    if (empty(VendorDetails::Add1))
        return fail(VendorDetails::Add1, "Please enter a primary address", "Invalid data");
    if (empty(VendorDetails::County))
        return fail(VendorDetails::County, "Please enter a county", "Invalid data");
    if (empty(VendorDetails::Postcode))
        return fail(VendorDetails::Postcode, "Please enter a postcode", "Invalid data");
    if (empty(VendorDetails::RepName))
        return fail(VendorDetails::RepName, "Please enter a representatives name", "Invalid data");
    // The phone and fax boxes are checked only when something is typed, and the e-mail boxes are
    // never checked.
    if (badPhone(VendorDetails::RepTel))
        return fail(VendorDetails::RepTel, "Please enter a valid representatives phone number",
                    "Invalid Data");
    if (badPhone(VendorDetails::ContactTel))
        return fail(VendorDetails::ContactTel, "Please enter a valid contact phone number",
                    "Invalid Data");
    if (badPhone(VendorDetails::ContactFax))
        return fail(VendorDetails::ContactFax, "Please enter a valid contact fax number",
                    "Invalid Data");
    return true;
}

void frmaddeditvnd::saveDetails() {
    if (!validateDetails())
        return;
    Session& s = session();
    VendorDetails details;
    for (int i = 0; i < VendorDetails::FieldCount; ++i)
        details.values[size_t(i)] = boxes_[i]->text();
    // An order form imported before the first save is kept rather than replaced by the shared one.
    details.ordform = boxes_[OrdFormBox]->text().isEmpty()
                          ? vendorstore::DefaultOrderForm(s.programDir)
                          : boxes_[OrdFormBox]->text();
    details.nextord = vendorstore::FirstOrderNumber;
    try {
        OpenVendorDb(s, code());
        // A vendor whose adding was cut short before its details were saved gets them now.
        if (adding_ || !vendorstore::UpdateDetails(s.vendconn, details))
            vendorstore::InsertDetails(s.vendconn, code(), details);
        // Set only after the write has succeeded.
        details_ = Details::Shown;
    } catch (const DataError& e) {
        showMessage(vendorstore::FileProblem(s.place, code(), e) +
                        QStringLiteral(", the details have not been saved."),
                    appTitle(), MsgIcon::Critical);
        return;
    }
    // The details are read back so the two tagless boxes show what the database now holds.
    if (const std::optional<VendorDetails> stored = vendorstore::ReadDetails(s.vendconn)) {
        boxes_[NextOrdBox]->setText(QString::number(stored->nextord));
        boxes_[OrdFormBox]->setText(stored->ordform);
    }
    // Back to browsing, with the buttons set from the cursor position.
    adding_ = false;
    editing_ = false;
    lockDetails(true);
    setPositionMask();
    buttons()[Exit]->setFocus();
    showRecordCount();
}

void frmaddeditvnd::onImport() {
    Session& s = session();
    const QString picked = frmgetfile::show(s, frmgetfile::FileType::ReportFile);
    // An empty result means the user picked nothing, and nothing changes.
    if (picked.isEmpty())
        return;
    // The destination is named from the program folder and the current shortcode.
    const QString destination = vendorstore::OwnOrderForm(s.programDir, code());
    // Refusing to replace a form already there leaves the box as it was.
    if (MoveFile(picked, destination))
        boxes_[OrdFormBox]->setText(destination);
}

// Enter in a box checks it and moves on; the checks of Save are the ones that guard the data.

void frmaddeditvnd::topEnterPressed(int index) {
    // Enter in the name box only needs the name filled in. Enter in the code box runs all of
    // validateTop, including its database lookups.
    if (index == 0) {
        if (comp_[0]->text().isEmpty()) {
            showMessage(QStringLiteral("Please enter a company name"),
                        QStringLiteral("No Company name"), MsgIcon::Exclamation);
            return;
        }
        comp_[1]->setFocus();
    } else if (validateTop()) {
        buttons()[Save]->setFocus();
    }
}

void frmaddeditvnd::detailEnterPressed(int index) {
    QLineEdit* box = boxes_[index];
    const char* failure = nullptr;
    switch (index) {
    case VendorDetails::CustomerId:
        if (box->text().isEmpty())
            failure = "Please enter a customer ID";
        break;
    case VendorDetails::Add1:
        if (box->text().isEmpty())
            failure = "Please enter an address";
        break;
    case VendorDetails::County:
        if (box->text().isEmpty())
            failure = "Please enter a county";
        break;
    case VendorDetails::Postcode:
        if (box->text().isEmpty()) {
            failure = "Please enter a postcode";
            break;
        }
        box->setText(ToUpper(box->text()));
        if (!IsValidCode(box->text(), true))
            failure = "Please enter a valid postcode";
        break;
    case VendorDetails::RepName:
        if (box->text().isEmpty())
            failure = "Please enter a representatives name";
        break;
    case VendorDetails::RepTel:
    case VendorDetails::ContactTel:
    case VendorDetails::ContactFax:
        // Unlike Save, these call IsValidPhone even when the box is empty.
        if (!IsValidPhone(box->text()))
            failure = "Please enter a valid phone number";
        break;
    default:
        break;
    }
    if (failure) {
        invalid(failure, "Invalid Data");
        return;
    }
    // Enter in ContactEmail or any later box goes to Save. The tagless boxes after it are always
    // read-only, so enterPressed returns before they get here.
    if (index < VendorDetails::ContactEmail)
        boxes_[index + 1]->setFocus();
    else if (buttons()[Save]->isEnabled())
        buttons()[Save]->setFocus();
}

void frmaddeditvnd::enterPressed(int index) {
    // Boxes 0 and 1 are the name and code, then the details; a locked box has nothing to check.
    QLineEdit* box = index < 2 ? comp_[index] : boxes_[index - 2];
    // While browsing every box is locked, so Enter does nothing.
    if (box->isReadOnly())
        return;
    // The code's check reads the vendor list.
    Guarded([&] {
        if (index < 2)
            topEnterPressed(index);
        else
            detailEnterPressed(index - 2);
    });
}

void frmaddeditvnd::closeEvent(QCloseEvent* event) {
    // Once the vendor exists, its details must be saved before the window goes, as the disabled
    // Cancel and Exit say; only the program's own end is let through.
    if (adding_ && editing_ && !IsUnloading(session())) {
        showMessage(QStringLiteral("Please enter the vendor's details and save them before "
                                   "closing this window"),
                    windowTitle(), MsgIcon::Exclamation);
        event->ignore();
        return;
    }
    WorkingWindow::closeEvent(event);
}

void frmaddeditvnd::leave() {
    // The cursor is closed whenever the window is left.
    vendors_.close();
    // The connection only served this window; no vendor is selected while it is open.
    if (session().vendorCode.isEmpty())
        session().vendconn.close();
    ApplyMenuMask(session(), session().novendmask);
}

frmaddeditvnd* ShowAddEditVendors(Session& session) {
    // Each call makes and shows a new window.
    auto* window = new frmaddeditvnd(session);
    window->show();
    return window;
}
