#include "import/ErrorList.h"
#include "import/StagingPasses.h"

using import_staging::RunStep;

ErrorList::ErrorList(long long companyId, QString formType, QString stagingTable)
    : companyId_(companyId), formType_(std::move(formType)), table_(std::move(stagingTable))
{
}

ImportStepResult ErrorList::Begin()
{
    pending_.clear();
    listedSsns_.clear();
    listedRows_.clear();
    return RunStep(QStringLiteral("DELETE FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"),
                   {companyId_, formType_}, QStringLiteral("Reset TempPayeeErr table"));
}

ImportStepResult ErrorList::StartPass()
{
    pending_.clear();
    return RunStep(QStringLiteral("DELETE FROM PayeeCntErr;"), {}, QStringLiteral("Clear off PayeeCntErr table"));
}

ImportStepResult ErrorList::Record(long long row, const QString& ssn, const QString& code, const QString& stepLabel)
{
    const ImportStepResult r =
        RunStep(QStringLiteral("INSERT INTO PayeeCntErr (Comp_ID, CompName, EE_SSN) VALUES (?, ?, ?)"),
                {QString::number(companyId_), code, ssn}, stepLabel);
    if (r.ok)
        pending_.push_back({row, ssn, code});
    return r;
}

ImportStepResult ErrorList::List(Notes variant, const std::function<QString(const QString&)>& message)
{
    // One list row for every staged row of the company that the finding takes: all rows with the
    // finding's SSN, or the finding's own row when it has none.
    const QString listing =
        QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, EmpName2, "
                       "Address1, Address2, City, State, Zip, Phone, IDNUMBER, FILETYPE, NOTES) "
                       "SELECT ?, R_SSN, R_FNAME, R_MNAME, R_LNAME, '', R_ADDR, '', R_CITY, R_STATE, R_POSTALCODE, "
                       "'', '', ?, ? FROM [")
        + table_
        + QStringLiteral("] WHERE COMPFEDID = ? AND (CASE WHEN ? <> '' THEN R_SSN = ? ELSE rowid = ? END)");
    for (const Finding& f : pending_) {
        QString notes = message ? message(f.code) : QString();
        if (notes.isEmpty())
            notes = f.code;
        ImportStepResult r = RunStep(listing, {companyId_, formType_, notes, companyId_, f.ssn, f.ssn, f.row},
                                     QStringLiteral("Create TempPayeeErr table"));
        if (!r.ok)
            return r;
        if (variant == Notes::Overwrite && !f.ssn.isEmpty()) {
            r = RunStep(QStringLiteral("UPDATE TempPayeeErr SET NOTES = ? WHERE CompanyID = ? AND FILETYPE = ? AND SSN = ?"),
                        {notes, companyId_, formType_, f.ssn}, QStringLiteral("Update Notes"));
            if (!r.ok)
                return r;
        }
        if (f.ssn.isEmpty())
            listedRows_.insert(f.row);
        else
            listedSsns_.insert(f.ssn);
    }
    pending_.clear();
    return ImportStepResult::Done();
}

ImportStepResult ErrorList::Reject()
{
    const QString bySsn = QStringLiteral("DELETE FROM [") + table_ + QStringLiteral("] WHERE R_SSN = ?");
    for (const QString& ssn : listedSsns_) {
        const ImportStepResult r = RunStep(bySsn, {ssn}, QStringLiteral("Delete Wrong TIN"));
        if (!r.ok)
            return r;
    }
    const QString byRow = QStringLiteral("DELETE FROM [") + table_ + QStringLiteral("] WHERE rowid = ?");
    for (long long row : listedRows_) {
        const ImportStepResult r = RunStep(byRow, {row}, QStringLiteral("Delete Wrong TIN"));
        if (!r.ok)
            return r;
    }
    listedSsns_.clear();
    listedRows_.clear();
    return ImportStepResult::Done();
}

ImportStepResult ErrorList::Count(long long& count) const
{
    QString error;
    if (import_staging::CountOf(QStringLiteral("SELECT COUNT(FILETYPE) FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"),
                                {companyId_, formType_}, count, &error))
        return ImportStepResult::Done();
    return ImportStepResult::Failed(QStringLiteral("The import errors could not be counted: ") + error);
}
