// The record of the forms an e-file run sends (table EfileSending), kept so that no form is sent
// twice without the user's word. The run records its forms as being sent before the upload
// starts; once the service's answer is known and the forms are marked, their rows go with the
// marks in one unit of work. A row that stays says that the forms went out and what became of them
// is not known (the upload log or the marks could not be written, or the run ended before the
// answer): the next run asks before it sends them again.
//
//   if (!RecordSending("1095C", forms, &why)) ... nothing is sent, why says so ...
//   ... upload ...
//   refused: ForgetSending("1095C", forms);   unknown: SetOutcomeUnknown("1095C", forms);
//   taken: MarkUploadedForms (modEfile.h) removes the rows with the marks.
//
// A row goes with its form: triggers on the form tables remove it in the unit of work that deletes
// the form (a form voided, an employee or a company deleted, a data reset), on every path. A number
// freed that way and taken by a new employee or form brings nothing with it, so a row on a present
// form always speaks of that form, however its people were corrected since, and is asked about.
// Beside the numbers, a row keeps who the form was about when it was sent (the recipient's TIN and
// name, the filer's TIN and name), for the question to show beside who it is about now.
#pragma once
#include "efile/modCreateEfileIRS.h"
#include "platform/db/TableLayout.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

// The table's layout: FormLink ("1095C", "1095B"), COMPANYID, PERSID, ID_CLIENT (the form), State
// ("S" being sent, "U" sent with the outcome not known), SentAt (when the run recorded it), and who
// the form was about then: RecipientTIN, RecipientFirst, RecipientLast (the form's R_SSN, R_FNAME,
// R_LNAME) and FilerTIN, FilerName (the company's EIN, or its SSN where it has none, and name).
// The five are Null on a row of an earlier build, which did not keep them.
db::TableLayout EfileSendingLayout();
// The triggers that remove a form's rows when the form is deleted (one per form table).
QStringList EfileSendingTriggers();

// Makes the table where the database lacks it, adds the columns an earlier build's table lacks
// (its rows whose form is gone go then, as the triggers would have taken them) and makes the
// triggers; a second call changes nothing. Throws db::Error when it cannot be done.
void EnsureEfileSendingTable(db::Database& d);
// The start-up upkeep's call: the same on the open database, a failure logged (the run that needs
// the table tries again and says why).
void UpgradeEfileSendingTable();

// Records the forms as being sent, replacing any earlier row of the same form, in one unit of
// work. False, with nothing recorded, when the database does not take it; why then says what
// stopped it in words for the user ("the disk is full").
bool RecordSending(const QString& formLink, const std::vector<FormKey>& forms, QString* why = nullptr);
// The forms stay recorded, now as sent with the outcome not known. False (logged) when the
// database does not take the change: the rows recorded as being sent stay, and are read the same.
bool SetOutcomeUnknown(const QString& formLink, const std::vector<FormKey>& forms);
// The service's answer says the forms were not taken (or nothing was sent): their rows go. False
// (logged) when they cannot be removed; the next run then asks about them.
bool ForgetSending(const QString& formLink, const std::vector<FormKey>& forms);
// The statement that removes the rows of one form, for a caller's own unit of work (the marks').
void ForgetSendingOf(db::Database& d, const QString& formLink, const FormKey& form);

// The condition, over the form row named by formAlias ("a"), that a row records the form as sent
// with the outcome not known: the same numbers. Empty for a link other than "1095C" and "1095B".
QString UnknownOutcomeSql(db::Database& d, const QString& formLink, const QString& formAlias);

// The forms a run would send that an earlier run recorded and never learnt the outcome of: of the
// companies given, each of their forms (or, where recipients are given, only those), that is still
// finished, uncorrected and not e-filed. In the order they were recorded.
std::vector<FormKey> FormsOfUnknownOutcome(const QString& formLink, const std::vector<long long>& companies,
                                           const std::vector<RecipientKey>& recipients = {});
// One line a form for the question that names them: "Ann Lee (Acme Tools)", followed, where the
// record keeps whom the form was sent about and that differs from whom it is about now, by both:
// "Ann Lee (Acme Tools): sent for SSN 111-22-3333, Ann Roe; now SSN 111-22-3334, Ann Lee" (and
// "sent by EIN ..., ...; now EIN ..., ..." for the filer). At most `most` lines, and then one
// that says how many more.
QStringList SentFormNames(const QString& formLink, const std::vector<FormKey>& forms, int most = 10);
