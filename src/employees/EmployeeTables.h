// Layouts of the employee tables. Tables that statements copy into one another by position
// (PERSON and the test database's Person, Recipient and the prior-year Recipient, ControlID and
// its twins) are made from these functions, called with each table's name.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout PersonLayout(const QString& name);     // PERSON: one row per employee of a company
db::TableLayout RecipientLayout(const QString& name);  // Recipient: the master list of payees
db::TableLayout ControlIDLayout(const QString& name);  // ControlID: account numbers per employee and form

// The clean-up of blank employee records: the PERSON rows of one company (the statement's one
// parameter), and those of no company (a Null, empty or 0 key), that hold nothing a user typed and
// have no form of the company. A record holds
// nothing typed when every text column of PersonLayout that a user fills (the TIN, the names and
// suffix, the street, city, state, ZIP, province, postal code, telephone, account number; all but
// the columns the program derives: the employer's TIN, the name list) is Null, empty, or blanks as
// the entry step reads them (tabs, no-break and zero-width spaces too), and its country is none or
// the United States, which the program fills in itself where none was given (the start's upkeep
// does so for every record). A named employee stays whatever his TIN holds, with or without a
// form. The statement calls EnteredText, a function of every connection the program opens.
QString DeleteBlankEmployeesSql();

} // namespace data
