#pragma once

#include "reportrequest.h"

class Database;

// What one order's form is filled from: the form file, the vendor's database, and the values
// every order form is handed: "ordnum", the business's details (read now from the system
// database; empty when they were never saved) part by part under their column names and as the
// address and contact texts "custadd" and "contdet", and "vendname", the vendor's name as the
// vendor list has it.
ReportRequest OrderFormRequest(Database& sysconn, const QString& formPath, const DataPlace& where,
                               const QString& vendorCode, const QString& ordnum,
                               const QString& vendname, QDate today);
