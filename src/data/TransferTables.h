// Layouts of the e-file transfer tables (owned by the e-file subsystem, which fills them). The database object's creators (CreateIRS1095B and the
// others) build their tables from these, and the delivered database uses the same lists, so a
// table made on demand and a delivered one never differ.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

// Flat rows of one e-file run; the upload workbook writes their text columns in this order.
// The keys of the four 1095 tables: PersID, COMPFEDID (both required) and IDClient, the form
// number, by which a page 1 finds its own continuation page.
db::TableLayout IRS1095BLayout();    // IRS_1095B: 127 text columns, then the keys
db::TableLayout IRS1095B2Layout();   // IRS_1095B2: covered individuals 7 to 18, then the keys
db::TableLayout IRS1095CLayout();    // IRS_1095C: 157 text columns, then the keys
db::TableLayout IRS1095C2Layout();   // IRS_1095C2: covered individuals 7 to 18, then the keys
db::TableLayout IRS1094CLayout();    // IRS_1094C: 168 text columns, then COMPFEDID

// Tables shaped like the 750-character records of the information-return file format.
db::TableLayout IRSALayout();        // IRS_A
db::TableLayout EfileIRSALayout();   // Efile_IRS_A
db::TableLayout IRSCLayout();        // IRS_C
db::TableLayout EfileIRSCLayout();   // Efile_IRS_C
db::TableLayout IRSFLayout();        // IRS_F
db::TableLayout EfileIRSFLayout();   // Efile_IRS_F
db::TableLayout IRSKLayout();        // IRS_K
db::TableLayout EfileIRSKLayout();   // Efile_IRS_K
db::TableLayout IRSTLayout();        // IRS_T
db::TableLayout EfileIRSTLayout();   // Efile_IRS_T

} // namespace data
