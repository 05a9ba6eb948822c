/*
 * Edits the organisation's details, kept in a single Sysset row, through one box per Sysset field
 * and the buttons Edit, Save, Cancel and Exit. The constructor builds the boxes from boxTable,
 * then calls ShowDetails. When a row can be read, the boxes are filled and locked; when none can,
 * they are left unlocked, the instructions are shown and the menu is narrowed to AboutOnlyMask.
 * Save runs ValidateDetails over every field before SaveDetails writes them, while Enter checks
 * only its own box and then moves focus on. mayClose keeps the window open until HasOrganisation
 * is true, and leave restores the no-vendor menu mask.
 */
#include "frmsysdefaults.h"

#include "miscmod.h"
#include "sysset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tag "1": a box that must be filled, yellow while it can be edited.
constexpr BoxSpec boxTable[Sysset::FieldCount] = {
    {"Organisation", 50, "1"}, {"Department", 35},  {"Address", 35, "1"}, {"Address", 35},
    {"Address", 35},           {"County", 15, "1"}, {"Postcode", 9, "1"}, {"Contact", 55, "1"},
    {"Telephone", 20, "1"},    {"Fax", 20},         {"E-mail", 45, "1"},
};

// Applied to the menu in place of maintmask when the database was just created, and whenever
// ShowDetails finds no Sysset row.
const QString AboutOnlyMask = QStringLiteral("01000000000000000000");

} // namespace

frmsysdefaults::frmsysdefaults(Session& session)
    : WorkingWindow(session, "frmsysdefaults", QStringLiteral("System Defaults")) {
    auto* grid = new QGridLayout;
    // The code indexes boxes_ with Sysset field numbers (Sysset::Postcode and the others), so
    // boxTable must list the boxes in Sysset's field order.
    boxes_ = addBoxes(grid, this, boxTable, "lbltext", "txtbox");
    routeEnter(boxes_);
    auto* row = new QHBoxLayout;
    // buttons_[0] to [3] follow this caption order, and the connects below and the SetButtons
    // strings rely on it.
    buttons_ = addButtons(row, {"&Edit", "&Save", "&Cancel", "E&xit"});
    connect(buttons_[0], &QPushButton::clicked, this, &frmsysdefaults::onEdit);
    connect(buttons_[1], &QPushButton::clicked, this, &frmsysdefaults::onSave);
    connect(buttons_[2], &QPushButton::clicked, this, &frmsysdefaults::onCancel);
    connect(buttons_[3], &QPushButton::clicked, this, &frmsysdefaults::onExit);

    // instr_[1] is added to the layout above instr_[0], so it is the first line shown.
    instr_[1] = new QLabel(QStringLiteral("Please enter your organisations details."), this);
    instr_[1]->setObjectName("lblinstr(1)");
    instr_[0] = new QLabel(QStringLiteral("All fields highlighted in yellow are required, all "
                                          "fields highlighted white are optional."),
                           this);
    instr_[0]->setObjectName("lblinstr(0)");
    instr_[0]->setWordWrap(true);

    auto* layout = new QVBoxLayout(page());
    layout->addWidget(instr_[1]);
    layout->addWidget(instr_[0]);
    layout->addLayout(grid);
    layout->addLayout(row);
    // The instructions stay hidden unless ShowDetails finds no stored details.
    showInstructions(false);

    // Tab order: the boxes, then the buttons.
    QList<QWidget*> order;
    for (QLineEdit* b : boxes_)
        order << b;
    for (QPushButton* b : buttons_)
        order << b;
    // Chains each widget to the next one. With three widgets a, b and c, this sets (a,b) and then
    // (b,c).
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    ApplyMenuMask(session, session.dbcreated ? AboutOnlyMask : session.maintmask);
    ShowDetails();
}

void frmsysdefaults::showInstructions(bool visible) {
    instr_[0]->setVisible(visible);
    instr_[1]->setVisible(visible);
}

void frmsysdefaults::ShowDetails() {
    // A readable row leaves the boxes locked; with none, the user has to type the details before
    // anything else.
    if (ReadSysset(session().sysconn)) {
        FillFields();
        SetButtons("1001");
        LockFields(true);
    } else {
        SetButtons("0100");
        LockFields(false);
        ApplyMenuMask(session(), AboutOnlyMask);
        showInstructions(true);
    }
}

void frmsysdefaults::FillFields() {
    // The row is read again rather than passed in, and when it cannot be read the boxes keep
    // whatever they hold.
    const std::optional<Sysset> stored = ReadSysset(session().sysconn);
    if (!stored)
        return;
    for (int i = 0; i < Sysset::FieldCount; ++i) {
        const QString& value = stored->values[size_t(i)];
        // A column stored empty leaves whatever the box holds.
        if (!value.isEmpty())
            boxes_[i]->setText(value);
    }
}

void frmsysdefaults::SaveDetails() {
    Sysset details;
    for (int i = 0; i < Sysset::FieldCount; ++i)
        details.values[size_t(i)] = boxes_[i]->text();
    SaveSysset(session().sysconn, details);
}

void frmsysdefaults::LockFields(bool lock) {
    lockBoxes(boxes_, lock);
}

bool frmsysdefaults::ValidateDetails() {
    // The postcode is upper-cased in the box itself before the checks, so the text that is saved
    // is the upper-cased one.
    QLineEdit* postcode = boxes_[Sysset::Postcode];
    postcode->setText(ToUpper(postcode->text()));
    bool valid = true;
    // fail shows the message, focuses the box and clears valid. The valid && guards on the other
    // checks let only the first failing field report.
    auto fail = [&](int index, const char* text, MsgIcon icon) {
        showMessage(QString::fromLatin1(text), QStringLiteral("Invalid Data"), icon);
        boxes_[index]->setFocus();
        valid = false;
    };
    auto text = [&](int index) { return boxes_[index]->text(); };

    if (text(Sysset::Location).isEmpty())
        fail(Sysset::Location, "Please enter an organisation name", MsgIcon::Critical);
    if (valid && text(Sysset::Add1).isEmpty())
        fail(Sysset::Add1, "Please enter a primary address", MsgIcon::Exclamation);
    if (valid && text(Sysset::County).isEmpty())
        fail(Sysset::County, "Please enter a County", MsgIcon::Exclamation);
    // The postcode's characters are checked even after an earlier failure.
    if ((valid && text(Sysset::Postcode).isEmpty()) || !IsValidCode(text(Sysset::Postcode), true))
        fail(Sysset::Postcode, "Please enter a valid postcode", MsgIcon::Exclamation);
    if (valid && text(Sysset::Contact).isEmpty())
        fail(Sysset::Contact, "Please enter a contact name", MsgIcon::Exclamation);
    // The telephone number is required and must pass IsValidPhone, while the fax number below is
    // checked only when something is typed.
    if (valid && (text(Sysset::Telephone).isEmpty() || !IsValidPhone(text(Sysset::Telephone))))
        fail(Sysset::Telephone, "Please enter a valid phone number", MsgIcon::Exclamation);
    if (valid && !text(Sysset::Fax).isEmpty() && !IsValidPhone(text(Sysset::Fax)))
        fail(Sysset::Fax, "Please enter a valid fax number", MsgIcon::Exclamation);
    if (valid && text(Sysset::Email).isEmpty())
        fail(Sysset::Email, "Please enter an E-mail address", MsgIcon::Exclamation);
    // Department and the second and third address lines have no check.
    return valid;
}

// Checks only the box that Enter was pressed in. On failure focus stays in that box; on success it
// moves to the next box.
void frmsysdefaults::enterPressed(int index) {
    QLineEdit* box = boxes_[index];
    const QString text = box->text();
    const char* failure = nullptr;
    switch (index) {
    case Sysset::Location:
        if (text.isEmpty())
            failure = "Please enter an organisation name";
        break;
    case Sysset::Add1:
        if (text.isEmpty())
            failure = "Please enter a primary address";
        break;
    case Sysset::County:
        if (text.isEmpty())
            failure = "Please enter a county";
        break;
    case Sysset::Postcode:
        // The postcode is upper-cased in the box and then checked from the box's new text.
        box->setText(ToUpper(text));
        if (box->text().isEmpty() || !IsValidCode(box->text(), true))
            failure = "Please enter a valid postcode";
        break;
    case Sysset::Contact:
        if (text.isEmpty())
            failure = "Please enter a contact name";
        break;
    case Sysset::Telephone:
        if (text.isEmpty() || !IsValidPhone(text))
            failure = "Please enter a valid telephone number";
        break;
    case Sysset::Fax:
        if (!text.isEmpty() && !IsValidPhone(text))
            failure = "Please enter a fax number";
        break;
    case Sysset::Email:
        if (text.isEmpty())
            failure = "Please enter an email address";
        break;
    default:
        break;
    }
    if (failure) {
        showMessage(QString::fromLatin1(failure), QStringLiteral("Invalid data"),
                    MsgIcon::Exclamation);
        return;
    }
    // The last box (E-mail) has no next box, so Enter there goes to Save when Save is enabled and
    // otherwise leaves focus where it is.
    if (index + 1 < boxes_.size())
        boxes_[index + 1]->setFocus();
    else if (buttons_[1]->isEnabled())
        buttons_[1]->setFocus();
}

void frmsysdefaults::placeFocus() {
    // An empty first box, the organisation name, gets focus so the user can type; otherwise Edit
    // does.
    if (boxes_[0]->text().isEmpty())
        boxes_[0]->setFocus();
    else
        buttons_[0]->setFocus();
}

void frmsysdefaults::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    // Focus is placed after the base class has handled the show, so it lands on a visible widget.
    placeFocus();
}

void frmsysdefaults::onEdit() {
    SetButtons("0110");
    LockFields(false);
}

void frmsysdefaults::onSave() {
    // When the check fails nothing is written, and the boxes stay unlocked for correction.
    if (!ValidateDetails())
        return;
    SaveDetails();
    SetButtons("1001");
    LockFields(true);
    // The instructions are hidden after the first successful save.
    showInstructions(false);
    buttons_[3]->setFocus();
}

void frmsysdefaults::onCancel() {
    // The stored values are written back over the edits; a box whose stored column is empty keeps
    // what was typed (see FillFields).
    FillFields();
    SetButtons("1001");
    LockFields(true);
}

void frmsysdefaults::onExit() {
    close();
}

bool frmsysdefaults::mayClose() {
    // Without the business's details the program has nothing to print on its orders, so the
    // window stays until they are saved.
    if (HasOrganisation(session().sysconn))
        return true;
    showMessage(QStringLiteral("Please enter and save your organisation's details before closing "
                               "this window."),
                QStringLiteral("System Defaults"), MsgIcon::Exclamation);
    return false;
}

void frmsysdefaults::leave() {
    // Leaving puts the menu back to the no-vendor mask and locks the boxes.
    ApplyMenuMask(session(), session().novendmask);
    SetButtons("1001");
    LockFields(true);
}

frmsysdefaults* ShowSysDefaults(Session& session) {
    // Each call makes and shows a new window.
    auto* window = new frmsysdefaults(session);
    window->show();
    return window;
}
