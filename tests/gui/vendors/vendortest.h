#pragma once

#include "drive.h"
#include "vendorselection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// What the tests of the vendor windows share: reading the menus, buttons and boxes as the user
// sees them, and acting as the user does.
namespace vendortest {

using namespace drive;
using vendorselection::choose;

// The first 18 characters of a mask, the ones that drive entries.
inline QString driven(const QString& mask) {
    return mask.left(18);
}

inline QStringList entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Rows straight into the system database, for vendors whose own file is made otherwise or not
// at all.
inline void addVendorRow(Session& s, const QString& code, const QString& name,
                         const QString& status = QStringLiteral("A")) {
    s.sysconn.exec("INSERT INTO vendors (vendor, code, status) VALUES (?,?,?)", name, code, status);
}

} // namespace vendortest
