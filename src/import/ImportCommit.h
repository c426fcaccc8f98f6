// The last step of a form import: the rows left in the staging table (y151095B or y151095C) after
// the clean-up become the company's employees, finished forms with their continuation rows, and the
// company's e-file status row. One engine serves both forms; what differs between them is a table
// of their columns.
//
// The commit is one unit of work: Overwrite's deletes, the employee and form inserts, the
// numbering, the switches and the status row are stored together or not at all. A caller that
// rebuilds more (the 1094-C after a 1095-C import) opens its own unit of work around the call, and
// the commit's becomes part of it.
#pragma once
#include "app/CompanyForms.h"
#include "import/ImportHandOver.h"
#include <QString>
#include <optional>

namespace import_commit {

enum class TaxForm { Form1095B, Form1095C };

struct CommitInput {
    TaxForm form = TaxForm::Form1095C;
    qint32 companyId = 0;
    QString payerTin;      // the company's TIN, stored as COMP_ID of every new employee
    QString payerName;     // the company's name, for the EfileLog row
    bool append = false;   // false: Overwrite, the company's stored forms of this type go first
    // Overwrite: the company's forms of this type as the question named them (app::ReadCompanyTaxForms
    // of the one kind). The commit stores nothing when they are no longer these, read again in its
    // unit of work. Nothing: no question was asked, and nothing is compared.
    std::optional<app::CompanyTaxForms> named;
};

struct CommitOutcome {
    bool ok = true;
    QString message;       // why it stopped; nothing was stored then
    int formsStored = 0;
    int employeesAdded = 0;
    qint32 lastPersId = 0; // the last employee whose forms were numbered (the screen's txtTIN)
};

// Caption of the import screen's status panel for each stage; may be null.
using CaptionSink = void (*)(void* context, const QString& caption);

CommitOutcome Commit(const CommitInput& input, CaptionSink caption = nullptr, void* context = nullptr);

// The import screen's way in: reads txtCompID, txtPayerTIN, txtPayerName1, chkAppend and (for
// Overwrite) formsToOverwrite, the forms the question named (none when it named none), shows
// the stage captions in SSPanel and leaves the last numbered PERSID in txtTIN.
ImportStepResult SaveStaging(ImportHandOver& screen, TaxForm form);

// The next free numbers, from what is stored: the company's highest PERSID plus one, and an
// employee's highest form number in one table plus one ("1" when there is none). Each reads the
// table anew, so a caller stores a number before it asks for the next.
QString GetNextPersID(qint32 companyId);
QString GetNextClientID(TaxForm form, qint32 companyId, qint32 persId);   // 1095B / 1095C
QString GetNextClientID2(TaxForm form, qint32 companyId, qint32 persId);  // 1095B2 / 1095C2

// The name under which screens list an employee: the TIN, three blanks (four after a 10-character
// TIN) and the name, which so begins at the 15th character; empty for a TIN of another length.
QString BuildNameList(const QString& ssn, const QString& fname, const QString& mname, const QString& lname,
                      const QString& name2);

} // namespace import_commit
