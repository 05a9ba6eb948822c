/*
 * Gathers what one order's form needs into a ReportRequest: the form path, the data place and
 * vendor, the business details from the system database as separate values and as address and
 * contact texts, and the order number and vendor name.
 */
#include "orderform.h"

#include "Databasemod.h"
#include "sysset.h"

ReportRequest OrderFormRequest(Database& sysconn, const QString& formPath, const DataPlace& where,
                               const QString& vendorCode, const QString& ordnum,
                               const QString& vendname, QDate today) {
    // When no details were ever saved, a default-constructed Sysset is used, so the form is still
    // built.
    const Sysset details = ReadSysset(sysconn).value_or(Sysset());
    ReportRequest request;
    request.templatePath = formPath;
    request.place = where;
    request.vendorCode = vendorCode;
    request.parameters = OrganisationValues(details);
    request.parameters.insert({{QStringLiteral("ordnum"), ordnum},
                               {QStringLiteral("custadd"), OrganisationAddress(details)},
                               {QStringLiteral("contdet"), OrganisationContact(details)},
                               {QStringLiteral("vendname"), vendname}});
    request.today = today;
    return request;
}
