// Layouts of the tables the database object's creators define. The creators and the delivered
// database both build their tables from these functions, so the two never differ.
#pragma once
#include "platform/db/TableLayout.h"
#include <vector>

namespace data {

// Field-append routines: each adds one column of one type to a table definition and returns true
// (AddDoubleField returns -1, as it always did).
bool AddBooleanField(db::TableLayout& td, const QString& name, bool required);
bool AddSingleField(db::TableLayout& td, const QString& name, bool required);
bool AddTextField(db::TableLayout& td, const QString& name, short size, bool required, bool zeroLength);
bool AddText6Field(db::TableLayout& td, const QString& name, bool required, bool zeroLength);
// An empty default text means no default.
bool AddTextFieldDefault(db::TableLayout& td, const QString& name, short size, const QString& defaultText,
                         bool required, bool zeroLength);
bool AddCurrencyField(db::TableLayout& td, const QString& name, bool required, bool unused);
bool AddDateField(db::TableLayout& td, const QString& name, bool required);
bool AddLongField(db::TableLayout& td, const QString& name, bool required);
bool AddIntegerField(db::TableLayout& td, const QString& name, bool required);
int AddDoubleField(db::TableLayout& td, const QString& name, bool required);

db::TableLayout IDLayout();             // ID
db::TableLayout EINValidationLayout();  // EIN_Validation
db::TableLayout SQLErrorsLayout();      // SQLErrors, the failure log of Execute
db::TableLayout StateIDLayout();        // StateID
db::TableLayout EfileAccountLayout();   // EfileAccount
db::TableLayout EfileLogLayout();       // EfileLog
db::TableLayout IRSPostalLayout();      // IRS_Postal

// The valid EIN prefixes with the IRS campus or channel that issues them (88 rows).
struct EinPrefix {
    QString location;
    QString prefix;
};
const std::vector<EinPrefix>& EinPrefixes();

} // namespace data
