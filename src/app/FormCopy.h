// The copy of a record (a company, an employee) into the tax-form rows that follow it, shared by
// the company and employee saves. A form that has not gone out (neither printed nor e-filed, nor
// recorded as sent) takes the whole record on every save, whether the user changed a box or not:
// it holds the record as it stands, and a refusal of a value it holds is mended by saving the
// record. A form that went out takes only the values the save changed of the record, so that a save
// that changes nothing leaves it (and its marks) as it went out. A form column that already holds
// its value is not written: a save that changes nothing on forms that hold the record writes
// nothing.
#pragma once
#include "app/TypedValues.h"
#include "data/ValueRules.h"
#include "platform/db/Value.h"
#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace app {

// One column of the form tables made of the record: its name, the value the record gives it, the
// kind whose reader reads it (none for a text), and the record's columns (upper case) it is made of.
struct FormCopyColumn {
    QString name;
    QString value;
    std::optional<ValueKind> kind;
    std::vector<QString> from;
};

// The form rows of one table that follow the record: the condition over the table's columns that
// picks them ("COMPFEDID = ? AND PERSID = ?") and its values, and the condition that a row went out
// (empty: the one FormWentOut gives for the table; a transmittal's is its caller's to give).
struct FollowingRows {
    QString table;
    QString where;
    std::vector<db::Value> params;
    QString wentOut;
};

// The condition over a row of a 1095 form table (named in statements as alias) that it was
// e-filed: EFILE other than 'N' or empty, or recorded by the e-file run as being sent or sent with
// the outcome not known. Only the parts the table's columns allow; "0" where it has none of them.
QString FormEfiled(const QString& table, const QString& alias);
// Of that condition the part the form's own column gives: EFILE other than 'N' or empty ("0" where
// the table has no EFILE). A form e-filed by the rule but not by this is one an e-file run recorded
// as being sent or sent with the outcome not known.
QString FormEfileMarked(const QString& table, const QString& alias);
// The condition that it went out: printed (PRINTED set) or e-filed.
QString FormWentOut(const QString& table, const QString& alias);

// Copies the record into the rows: into a row that has not gone out every column the table has,
// into one that went out only those made of a column in `changed`; in either only where the row
// does not hold the value already. A value the save changed is held only by the same text, byte
// for byte ("02134" over "2134" reaches the form); one it did not change also by a text that reads
// alike by its reader (a form's "ＮＹ" keeps it, a Null holds the empty text). Runs in the caller's
// unit of work. False, with the engine's words in error, when a statement was refused.
bool CopyRecordIntoForms(const FollowingRows& rows, const std::vector<FormCopyColumn>& columns,
                         const std::set<QString>& changed, QString& error);

// The other way, for the person a new form's save makes an employee (a payee of the master list,
// a holder typed on the form): the employee's row (companyId, persId) takes the whole address the
// form's row (a 1095 table, its key) holds as stored, each address column of the form's recipient
// part into the employee's column it stands for (the street lines joined, the city, the state, the
// ZIP code), where both tables have them. Runs in the caller's unit of work. False, with the
// engine's words in error, when a statement was refused.
bool TakeAddressOfForm(const QString& formTable, long long companyId, long long persId, const QString& idClient,
                       QString& error);

} // namespace app
