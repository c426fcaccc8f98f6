#include "import/modCleanUp1095B.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "import/ImportRules.h"
#include "import/RecipientChecks.h"
#include "import/RequiredValues.h"
#include "import/StagingCopy.h"
#include "import/modCheck1095B.h"
#include "platform/ui/Ui.h"

using namespace import_staging;

namespace {

const QString kTable = QStringLiteral("y151095B");
const QString kFormType = QStringLiteral("1095-B");

QString LineColumn(int line, const QString& box) { return QStringLiteral("PART4_") + QString::number(line) + box; }

// The columns the formats rewrite, in this order: R_SSN, R_DOB, EMPLOYER_EIN, FEDERALID, then the
// SSN and date of birth of lines 23 to 28.
QStringList FormatColumns()
{
    QStringList c = {QStringLiteral("R_SSN"), QStringLiteral("R_DOB"), QStringLiteral("EMPLOYER_EIN"),
                     QStringLiteral("FEDERALID")};
    for (int line = 23; line <= 28; ++line)
        c << LineColumn(line, "B") << LineColumn(line, "C");
    return c;
}

// One row's formats: TINs laid out, the policy holder's date of birth as given (kept beside an
// SSN, as the 1095-B screen stores both), a covered individual's date of birth only without an SSN.
QStringList FormatRow(QStringList v)
{
    v[0] = import_rules::NormalisedSsn(v[0]);
    v[1] = import_rules::NormalisedDate(v[1]);
    for (int i : {2, 3})
        v[i] = import_rules::NormalisedEin(v[i]);
    for (int i = 4; i < 16; i += 2) {
        v[i] = import_rules::NormalisedSsn(v[i]);
        if (!v[i].isEmpty())
            v[i + 1].clear();
        v[i + 1] = import_rules::NormalisedDate(v[i + 1]);
    }
    return v;
}

ImportStepResult Normalise(ImportStatus& status, long long& original)
{
    status.Show(QStringLiteral("Clean up 1095-B tax..."));
    // Only a row that holds nothing goes unlisted: a holder without SSN and date of birth is a
    // record the screen refuses, and is listed with its reason below.
    QStringList staged;
    for (const StagingColumn& c : Columns1095B())
        staged << c.name;
    ImportStepResult r = RemoveEmptyRows(kTable, staged, QStringLiteral("Delete Blank row in y151095B"));
    ui::DoEvents();
    // The ticks of lines 23 to 28 as "X", in one statement over the table. Any other mark put its
    // row on the error list when it was staged, so what is emptied here is never committed.
    QString marks;
    for (int line = 23; line <= 28; ++line) {
        QStringList columns = {LineColumn(line, "D")};
        for (const QString& m : MonthParts())
            columns << LineColumn(line, "_" + m);
        for (const QString& c : columns)
            marks += (marks.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ") + MarkExpression(c);
    }
    if (r.ok)
        r = RunStep(QStringLiteral("UPDATE y151095B SET ") + marks, {}, QStringLiteral("Update Import Data"));
    ui::DoEvents();
    if (!r.ok)
        return r;

    status.Show(QStringLiteral("Check TIN format . . ."));
    QStringList tins = {QStringLiteral("R_SSN"), QStringLiteral("EMPLOYER_EIN"), QStringLiteral("FEDERALID")};
    for (int line = 23; line <= 28; ++line)
        tins << LineColumn(line, "B");
    const auto punctuation = [](const QString& v) {
        QString out = v;
        return out.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    };
    for (const QString& c : tins)
        if (r = RewriteColumn(status, kTable, c, c, QStringLiteral("Check TIN format: "), punctuation,
                              QStringLiteral("Check TIN format"));
            !r.ok)
            return r;

    // The employer's state and ZIP code as the recipient's are stored: the state in capitals, a ZIP
    // code of four digits (a number cell drops its zero) with its zero back.
    if (r = RewriteColumn(status, kTable, QStringLiteral("EMPLOYER_STATE"), QStringLiteral("R_SSN"), QString(),
                          [](const QString& v) { return import_rules::LaidOut(::ValueKind::State, v); },
                          QStringLiteral("Format 1095-B tax"));
        !r.ok)
        return r;
    if (r = RewriteColumn(status, kTable, QStringLiteral("EMPLOYER_POSTAL"), QStringLiteral("R_SSN"), QString(),
                          &import_rules::PaddedZip, QStringLiteral("Format 1095-B tax"));
        !r.ok)
        return r;

    status.Show(QStringLiteral("Format 1095-B tax..."));
    const QStringList columns = FormatColumns();
    std::vector<StagedRow> rows;
    QString error;
    QString given;
    for (const QString& c : columns)
        given += (given.isEmpty() ? QString() : QStringLiteral(" OR ")) + c + QStringLiteral(" <> ''");
    if (!ReadStagedRows(kTable, columns, given, QString(), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The staged TINs and dates could not be read: ") + error);
    std::vector<ColumnValues> changed(columns.size());
    for (const StagedRow& row : rows) {
        const QStringList formatted = FormatRow(row.values);
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (formatted[i] != row.values[i])
                changed[i].emplace_back(row.rowid, formatted[i]);
    }
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (r = UpdateColumn(kTable, columns[i], changed[i], QStringLiteral("Format 1095-B tax")); !r.ok)
            return r;
    if (r = NullsToEmpty(kTable, columns, QStringLiteral("Format 1095-B tax")); !r.ok)
        return r;
    ui::DoEvents();

    if (!CountOf(QStringLiteral("SELECT COUNT(COMPFEDID) FROM y151095B;"), {}, original, &error))
        return ImportStepResult::Failed(QStringLiteral("The staged rows could not be counted: ") + error);
    return ImportStepResult::Done();
}

// The recipients' TINs: listed, and their rows out of staging before the other checks.
ImportStepResult CheckTins(ErrorList& list, ImportStatus& status)
{
    status.Show(QStringLiteral("Check TIN errors..."));
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    // Each staged row's own SSN, judged by the TIN rule: no two people are compared here.
    if (!ReadStagedRows(kTable, {QStringLiteral("R_SSN")}, QStringLiteral("R_SSN <> ''"), QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The recipients' SSNs could not be read: ") + error);
    for (const StagedRow& row : rows) {
        const QString code = import_rules::TinFinding1095B(row[0]);
        if (code.isEmpty())
            continue;
        if (r = list.Record(row.rowid, row[0], code, QStringLiteral("Record Wrong TIN")); !r.ok)
            return r;
    }
    // The codes are the messages.
    if (r = list.List(ErrorList::Notes::Overwrite, nullptr); !r.ok)
        return r;
    ui::DoEvents();
    return list.Reject();
}

// Box 8: an empty origin of the policy.
ImportStepResult CheckOrigin(ErrorList& list, ImportStatus& status)
{
    status.Show(QStringLiteral("Check Box 8 Code errors..."));
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadStagedRows(kTable, {QStringLiteral("R_SSN"), QStringLiteral("POLICY_ORIGIN")},
                        QStringLiteral("IFNULL(POLICY_ORIGIN, '') = ''"), QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The origins of the policies could not be read: ") + error);
    ColumnValues marked;
    for (const StagedRow& row : rows) {
        if (!row[1].isEmpty())
            continue;
        if (r = list.Record(row.rowid, row[0], QStringLiteral("InvalidBox8"), QStringLiteral("Invalid Code")); !r.ok)
            return r;
        marked.emplace_back(row.rowid, QStringLiteral("Z"));
    }
    if (r = UpdateColumn(kTable, QStringLiteral("POLICY_ORIGIN"), marked, QStringLiteral("Invalid Code")); !r.ok)
        return r;
    ui::DoEvents();
    return list.List(ErrorList::Notes::FillEmpty,
                     [](const QString&) { return QStringLiteral("Box 8 - Policy Origin - is required"); });
}

// An EIN as the messages show it: laid out dd-ddddddd where it has nine digits, else as given.
QString ShownEin(const QString& text)
{
    const QString digits = DigitsOnly(text);
    return digits.size() == 9 ? FormatEin(digits) : text.trimmed();
}

// A file that names its issuer (an export of the forms' table holds FEDERALID) names the company
// whose forms it holds: forms of another issuer are refused whole, before the company's own issuer
// columns are filled in over theirs.
ImportStepResult CheckIssuer(long long companyId)
{
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    try {
        const QString own = handle->Scalar(QStringLiteral("SELECT COMP_ID FROM COMPANY WHERE COMPANYID = ?"), {companyId})
                                .toString()
                                .trimmed();
        auto rs = handle->OpenRecordset(QStringLiteral("SELECT FEDERALID FROM ") + kTable
                                            + QStringLiteral(" WHERE TRIM(IFNULL(FEDERALID, '')) <> '' ORDER BY rowid"),
                                        db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString given = rs->Fields(0).toString();
            if (!own.isEmpty() && DigitsOnly(given) == DigitsOnly(own))
                continue;
            return ImportStepResult::Failed(QStringLiteral("This file holds Form 1095-B data of another issuer (EIN ") + ShownEin(given)
                                            + QStringLiteral("); ")
                                            + (own.isEmpty() ? QStringLiteral("the company chosen has no EIN.")
                                                             : QStringLiteral("the company chosen is ") + ShownEin(own) + QLatin1Char('.')));
        }
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The issuer of the forms could not be read: ") + e.text());
    }
    return ImportStepResult::Done();
}

ImportStepResult Run(ErrorList& list, ImportStatus& status, CleanUpResult& out, bool append)
{
    ImportStepResult r = list.Begin();
    if (r.ok)
        r = CheckIssuer(list.CompanyId());
    if (r.ok)
        r = Normalise(status, out.original);
    if (r.ok)
        r = CheckStagingFaults(list, Columns1095B());
    if (r.ok)
        r = CheckTins(list, status);
    if (r.ok)
        r = CheckHolderBirthDate1095B(list);
    using Check = ImportStepResult (*)(ErrorList&);
    const Check lines[] = {&CheckCoveredLine23, &CheckCoveredLine24, &CheckCoveredLine25,
                           &CheckCoveredLine26, &CheckCoveredLine27, &CheckCoveredLine28};
    for (int i = 0; i < 6 && r.ok; ++i) {
        status.Show(QStringLiteral("Checking Covered Individuals Line ") + QString::number(23 + i) + QStringLiteral(" ..."));
        r = lines[i](list);
        ui::DoEvents();
    }
    if (r.ok)
        r = CheckOrigin(list, status);
    // One finished form per policy holder: once in the file, and on Add none beside a finished one.
    if (r.ok)
        r = import_checks::CheckRecipientOnce(list);
    // One SSN is one person: a record under a stored employee's SSN with another name is listed.
    if (r.ok)
        r = import_checks::CheckStoredNames(list);
    if (r.ok && append)
        r = import_checks::CheckNoFinishedForm(list, QStringLiteral("[1095B]"));
    if (r.ok)
        r = list.Reject();
    // What is left is asked what the 1095-B screen asks before it stores a form.
    if (r.ok)
        r = import_checks::CheckRequired1095B(list);
    if (r.ok)
        r = list.Reject();
    out.errors = list.Rejected();
    QString error;
    if (r.ok && !CountOf(QStringLiteral("SELECT COUNT(COMPFEDID) FROM y151095B;"), {}, out.total, &error))
        r = ImportStepResult::Failed(QStringLiteral("The staged rows could not be counted: ") + error);
    if (r.ok)
        r = FillIssuerFromCompany1095B(list.CompanyId());
    return r;
}

struct CompanyValues {
    QString name, tin, address, city, state, postal, phone;
};

bool ReadCompany(long long companyId, CompanyValues& c, QString* error)
{
    db::Database* handle = gDatabase().GetDBHandle();
    try {
        auto rs = handle->OpenRecordset(
            QStringLiteral("SELECT NAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, "
                           "COUNTRYCODE, COUNTRYNAME, TELEPHONE, COMP_ID FROM COMPANY WHERE COMPANYID = ?"),
            {companyId}, db::dbOpenSnapshot);
        if (!rs->Eof()) {
            const auto f = [&rs](const char* name) { return rs->Fields(QLatin1String(name)).toString(); };
            c.name = f("NAME") + QLatin1Char(' ') + f("NAME2");
            c.tin = f("COMP_ID");
            c.address = f("ADDRESS1") + QLatin1Char(' ') + f("ADDRESS2");
            c.city = f("CITY");
            c.state = (f("STATE") + QLatin1Char(' ') + f("PROVINCE")).trimmed();
            c.postal = f("ZIP");
            if (c.postal.trimmed().isEmpty())
                c.postal = f("POSTALCODE") + QStringLiteral(", ") + f("COUNTRYNAME");
            // A company in a territory of the United States has a state and a ZIP code, as every
            // copy of the company into a form gives them (its code where no state is stored).
            if (const CountryReading country = ReadCountry(f("COUNTRYCODE"), QuoteToApostrophe(f("COUNTRYNAME")));
                !country.territoryState.isEmpty()) {
                const FormStateAndPostal at = FormAddressOf(country, f("STATE"), f("ZIP"), f("PROVINCE"), f("POSTALCODE"));
                c.state = at.state;
                c.postal = at.postal;
            }
            c.phone = f("TELEPHONE");
        }
        rs->Close();
        return true;
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("FillIssuerFromCompany1095B: ") + e.text());
        if (error)
            *error = e.text();
        return false;
    }
}

} // namespace

ImportStepResult FillIssuerFromCompany1095B(long long companyId)
{
    if (!gDatabase().GetDBHandle())
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    CompanyValues company;
    QString error;
    if (!ReadCompany(companyId, company, &error))
        return ImportStepResult::Failed(QStringLiteral("The company's name and address could not be read: ") + error);
    ui::DoEvents();

    std::vector<StagedRow> rows;
    if (!ReadStagedRows(kTable, {QStringLiteral("POLICY_ORIGIN"), QStringLiteral("EMPLOYERNAME"), QStringLiteral("P_NAME")},
                        QStringLiteral("POLICY_ORIGIN <> ''"), QString(), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The staged origins could not be read: ") + error);
    const QStringList employer = {"EMPLOYERNAME", "EMPLOYER_EIN", "EMPLOYER_ADDR", "EMPLOYER_CITY", "EMPLOYER_STATE",
                                  "EMPLOYER_POSTAL"};
    const QStringList issuer = {"P_NAME", "FEDERALID", "P_ADDR", "P_CITY", "P_STATE", "P_POSTALCODE", "P_PHONE"};
    const QStringList fromCompany = {company.name,  company.tin,    company.address, company.city,
                                     company.state, company.postal, company.phone};
    for (const StagedRow& row : rows) {
        const import_rules::IssuerFill fill = import_rules::IssuerFillFor(row[0], row[1].isEmpty(), row[2].isEmpty());
        QStringList columns;
        QStringList values;
        if (fill.fillEmployer || fill.clearEmployer) {
            columns << employer;
            values << (fill.fillEmployer ? fromCompany.mid(0, 6) : QStringList(6, QString()));
        }
        if (fill.fillIssuer) {
            columns << issuer;
            values << fromCompany;
        }
        if (columns.isEmpty())
            continue;
        const ImportStepResult r = UpdateStagedRow(kTable, row.rowid, columns, values, QStringLiteral("Fill Issuer"));
        if (!r.ok)
            return r;
    }
    ui::DoEvents();
    return ImportStepResult::Done();
}

CleanUpResult CleanUpStaging1095B(const QString& companyId, ui::Panel* panel, bool append)
{
    return RunCleanUpDriver(QStringLiteral("CleanUpStaging1095B"), kFormType, kTable, companyId, panel,
                            [append](ErrorList& list, ImportStatus& status, CleanUpResult& out) {
                                return Run(list, status, out, append);
                            });
}

CleanUpResult CleanUpStaging1095B(ImportHandOver& screen)
{
    return CleanUpStaging1095B(screen.txtCompID ? screen.txtCompID->Text() : QString(), screen.SSPanel,
                               screen.chkAppend && screen.chkAppend->Value() != 0);
}
