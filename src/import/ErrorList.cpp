#include "import/ErrorList.h"
#include "data/DBObj.h"
#include "data/TinRoutines.h"
#include "import/StagingPasses.h"

using import_staging::RunStep;

namespace {
constexpr int kNotesWidth = 75;
}

ErrorList::Source ErrorList::Source::FormStaging()
{
    return {"R_SSN", "R_FNAME", "R_MNAME", "R_LNAME", "''", "R_ADDR", "''", "R_CITY", "R_STATE", "R_POSTALCODE",
            "''", "''", "COMPFEDID"};
}

ErrorList::Source ErrorList::Source::EmployeeList()
{
    return {"EE_SSN", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "NAME2", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP",
            "PHONE", "IDNUMBER", "COMPANYID"};
}

ErrorList::ErrorList(long long companyId, QString formType, QString stagingTable, Source source)
    : companyId_(companyId), formType_(std::move(formType)), table_(std::move(stagingTable)), source_(std::move(source))
{
}

// The run's findings live in two tables of the connection's own temporary schema, so that a pass's
// listing and the run's rejection are each one statement whatever the number of rows: the findings
// of the running pass with their messages, and what the run has listed so far (an SSN, or a row
// without one).
ImportStepResult ErrorList::Begin()
{
    pending_.clear();
    listed_.clear();
    rejected_ = 0;
    ImportStepResult r = RunStep(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ImportFindings "
                                                "(Row INTEGER, SSN TEXT COLLATE NOCASE, Notes TEXT)"),
                                 {}, QStringLiteral("Create ImportFindings"));
    if (r.ok)
        r = RunStep(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ImportRejects (Row INTEGER, SSN TEXT COLLATE NOCASE)"), {},
                    QStringLiteral("Create ImportRejects"));
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM temp.ImportFindings"), {}, QStringLiteral("Clear ImportFindings"));
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM temp.ImportRejects"), {}, QStringLiteral("Clear ImportRejects"));
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"), {companyId_, formType_},
                    QStringLiteral("Reset TempPayeeErr table"));
    return r;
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
    ImportStepResult r = RunStep(QStringLiteral("DELETE FROM temp.ImportFindings"), {}, QStringLiteral("Clear ImportFindings"));
    for (const Finding& f : pending_) {
        if (!r.ok)
            return r;
        QString notes = message ? message(f.code) : QString();
        if (notes.isEmpty())
            notes = f.code;
        // The list's NOTES holds 75 characters: a longer message is cut, never the import stopped.
        notes.truncate(kNotesWidth);
        // A finding is kept under the person its SSN names (SsnKey), or under its row alone where
        // the SSN names nobody ("APPLIED FOR", empty): such rows are as many people as rows.
        r = RunStep(QStringLiteral("INSERT INTO temp.ImportFindings (Row, SSN, Notes) VALUES (?, ?, ?)"), {f.row, SsnKey(f.ssn), notes},
                    QStringLiteral("Record Finding"));
    }
    if (!r.ok)
        return r;
    // A pass without findings lists and rejects nothing: its statements, each a walk over the
    // staging table, are spared.
    if (pending_.empty())
        return r;
    for (const Finding& f : pending_)
        listed_[f.row] << f.code;
    pending_.clear();

    // One list row for every staged row of the company that a finding takes: all rows of the
    // finding's person (the same SSN by the one rule), or the finding's own row when its SSN names
    // nobody.
    const Source& c = source_;
    const auto col = [](const QString& name) { return name == QLatin1String("''") ? name : QStringLiteral("s.") + name; };
    const QString listing =
        QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, EmpName2, "
                       "Address1, Address2, City, State, Zip, Phone, IDNUMBER, FILETYPE, NOTES) SELECT ?, ")
        + QStringList{col(c.ssn), col(c.firstName), col(c.midName), col(c.lastName), col(c.empName2), col(c.address1),
                      col(c.address2), col(c.city), col(c.state), col(c.zip), col(c.phone), col(c.idNumber)}
              .join(QStringLiteral(", "))
        + QStringLiteral(", ?, f.Notes FROM [") + table_ + QStringLiteral("] AS s INNER JOIN temp.ImportFindings AS f ON ");
    const QString company = QStringLiteral(" AND s.") + c.company + QStringLiteral(" = ?");
    const std::vector<db::Value> params = {companyId_, formType_, companyId_};
    r = RunStep(listing + QStringLiteral("f.SSN = SsnKey(s.") + c.ssn + QStringLiteral(") WHERE f.SSN <> ''") + company, params,
                QStringLiteral("Create TempPayeeErr table"));
    if (r.ok)
        r = RunStep(listing + QStringLiteral("s.rowid = f.Row WHERE f.SSN = ''") + company, params,
                    QStringLiteral("Create TempPayeeErr table"));
    if (r.ok && variant == Notes::Overwrite)
        r = RunStep(QStringLiteral("UPDATE TempPayeeErr SET NOTES = (SELECT f.Notes FROM temp.ImportFindings AS f "
                                   "WHERE f.SSN = SsnKey(TempPayeeErr.SSN) ORDER BY f.rowid DESC LIMIT 1) "
                                   "WHERE CompanyID = ? AND FILETYPE = ? AND SsnKey(SSN) <> '' "
                                   "AND SsnKey(SSN) IN (SELECT SSN FROM temp.ImportFindings)"),
                    {companyId_, formType_}, QStringLiteral("Update Notes"));
    if (r.ok)
        r = RunStep(QStringLiteral("INSERT INTO temp.ImportRejects (Row, SSN) SELECT Row, SSN FROM temp.ImportFindings"), {},
                    QStringLiteral("Record Rejects"));
    return r;
}

ImportStepResult ErrorList::Reject()
{
    const auto counted = [this](const ImportStepResult& r) {
        if (r.ok)
            rejected_ += gDatabase().GetDBHandle()->RowsAffected();
        return r;
    };
    // The rows of each rejected person by the one SSN rule; a row whose SSN names nobody goes by its
    // row alone.
    ImportStepResult r = counted(RunStep(QStringLiteral("DELETE FROM [") + table_ + QStringLiteral("] WHERE SsnKey(") + source_.ssn
                                             + QStringLiteral(") IN (SELECT SSN FROM temp.ImportRejects WHERE SSN <> '')"),
                                         {}, QStringLiteral("Delete Wrong TIN")));
    if (r.ok)
        r = counted(RunStep(QStringLiteral("DELETE FROM [") + table_
                                + QStringLiteral("] WHERE rowid IN (SELECT Row FROM temp.ImportRejects WHERE SSN = '')"),
                            {}, QStringLiteral("Delete Wrong TIN")));
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM temp.ImportRejects"), {}, QStringLiteral("Clear ImportRejects"));
    return r;
}

ImportStepResult ErrorList::Count(long long& count) const
{
    QString error;
    if (import_staging::CountOf(QStringLiteral("SELECT COUNT(FILETYPE) FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"),
                                {companyId_, formType_}, count, &error))
        return ImportStepResult::Done();
    return ImportStepResult::Failed(QStringLiteral("The import errors could not be counted: ") + error);
}
