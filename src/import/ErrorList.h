// The import error list of one import run. A check never stops at its first bad row: it records
// a finding (a code) against each staged row it rejects; the findings of a pass are listed with the
// row's name and address in the import error list TempPayeeErr, with the code's message; at the end
// the run rejects every staged row it listed, and counts its list rows.
//
// The list belongs to the run: it starts by taking the company's earlier rows of the same form type
// off the list, so that a corrected workbook imported again is judged on its own findings only, and
// the rejection and the error count take this run's findings only. A finding carries the staged
// row's identity: a finding under an SSN takes every staged row of the company with that SSN (one
// person's rows stand or fall together), while a finding against a row without an SSN takes that
// row alone.
//
// The scratch table PayeeCntErr holds the findings of the pass that is running, as it always did;
// the listing and the rejection work on temporary tables of the connection (temp.ImportFindings,
// temp.ImportRejects), so that each is one statement whatever the number of rows.
#pragma once
#include "import/ImportHandOver.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ErrorList {
public:
    // How a pass's list rows take their NOTES.
    enum class Notes {
        InListing,   // a: the new rows carry their message
        FillEmpty,   // b: the new rows take their message; rows listed before keep theirs
        Overwrite,   // c: the new rows, and this run's earlier rows of the same SSN, take the message
    };

    struct Finding {
        long long row = 0;   // rowid of the staged row
        QString ssn;         // its R_SSN as read
        QString code;        // ImportErrorCode
    };

    // Where a list row's values come from in the staging table: column names, or '' for none.
    struct Source {
        QString ssn, firstName, midName, lastName, empName2, address1, address2, city, state, zip, phone, idNumber;
        QString company;   // the staged row's company id
        // The form staging tables y151095B and y151095C.
        static Source FormStaging();
        // The employee list's staging table ImportPayees.
        static Source EmployeeList();
    };

    // companyId: the importing company; formType: "1095-C", "1095-B" (or "Employees List");
    // stagingTable: the table the findings' rows live in, with the columns of source.
    ErrorList(long long companyId, QString formType, QString stagingTable, Source source = Source::FormStaging());

    long long CompanyId() const { return companyId_; }
    const QString& FormType() const { return formType_; }
    const QString& StagingTable() const { return table_; }

    // Starts the run: the company's rows of this form type leave TempPayeeErr.
    ImportStepResult Begin();

    // Starts a pass: empties PayeeCntErr.
    ImportStepResult StartPass();
    // Records one finding of the running pass (in PayeeCntErr, under the pass's step label).
    ImportStepResult Record(long long row, const QString& ssn, const QString& code, const QString& stepLabel);
    // Lists the running pass's findings in TempPayeeErr, NOTES taking message(code) (the code itself
    // when message gives an empty text), and keeps them for Reject.
    ImportStepResult List(Notes variant, const std::function<QString(const QString&)>& message);
    // The findings of the running pass, not yet listed.
    const std::vector<Finding>& Pending() const { return pending_; }
    // The codes this run has listed against the staged row itself (not those it is listed for
    // by its SSN alone), so that a later check can leave to them what they already say.
    QStringList ListedCodes(long long row) const { return listed_.value(row); }
    // Where the list rows' values come from.
    const Source& Columns() const { return source_; }

    // Deletes from the staging table every row listed by this run and not yet rejected.
    ImportStepResult Reject();
    // The staged rows this run has rejected so far: the records listed, however many reasons each
    // has, so that the rows staged equal the rows rejected plus the rows left.
    long long Rejected() const { return rejected_; }
    // This run's rows of the list.
    ImportStepResult Count(long long& count) const;

private:
    long long companyId_;
    QString formType_;
    QString table_;
    Source source_;
    std::vector<Finding> pending_;
    QHash<long long, QStringList> listed_;
    long long rejected_ = 0;
};
