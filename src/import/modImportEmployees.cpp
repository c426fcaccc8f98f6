#include "import/modImportEmployees.h"
#include "app/MainWindowParts.h"
#include "data/Conversions.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "import/ErrorList.h"
#include "import/ImportCommit.h"
#include "import/ImportRules.h"
#include "import/RecipientChecks.h"
#include "import/RequiredValues.h"
#include "import/StagingCopy.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportDataFile.h"
#include "platform/ui/Ui.h"
#include "platform/workbook/Workbook.h"
#include <QLocale>
#include <QSet>

namespace {

const QString kTitle = QStringLiteral("Import Data");
const QString kFileType = QStringLiteral("Employees List");


db::Database* Db() { return gDatabase().GetDBHandle(); }

void Status(frmDataImportPrep& screen, const QString& text)
{
    screen.SSPanel->SetVisible(true);
    screen.SSPanel->SetCaption(text);
    screen.SSPanel->Refresh();
}

// Statements in order until one is refused; the refusal names its step.
class Steps {
public:
    bool Run(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        if (!ok_)
            return false;
        QString why;
        ok_ = gDatabase().Run(sql, params, label, &why);
        if (!ok_)
            error_ = label + QStringLiteral(": ") + why;
        return ok_;
    }
    bool Take(const ImportStepResult& r)
    {
        if (ok_ && !r.ok) {
            ok_ = false;
            error_ = r.message;
        }
        return ok_;
    }
    void Fail(const QString& why)
    {
        if (ok_) {
            ok_ = false;
            error_ = why;
        }
    }
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }

private:
    bool ok_ = true;
    QString error_;
};

std::unique_ptr<db::Recordset> Read(Steps& steps, const QString& sql, const std::vector<db::Value>& params)
{
    if (!steps.ok())
        return nullptr;
    try {
        return Db()->OpenRecordset(sql, params, db::dbOpenSnapshot);
    } catch (const db::Error& e) {
        steps.Fail(e.text());
        return nullptr;
    }
}

// A save that stopped: its work undone, the company's staged rows gone, the reason for the user.
ImportStepResult NotSaved(frmDataImportPrep& screen, db::Transaction& work, const Steps& steps, const db::Value& company)
{
    work.Rollback();
    Status(screen, QString());
    // Nothing was imported and nothing listed: the counts say so beside the records read.
    screen.txtErrors->SetText(QStringLiteral("0"));
    screen.txtTotal->SetText(QStringLiteral("0"));
    gDatabase().Run(QStringLiteral("DELETE FROM ImportPayees WHERE COMPANYID = ?"), {company}, QStringLiteral("Cleanup IMPORTPAYEES"));
    return ImportStepResult::Failed(QStringLiteral("The employee list could not be saved (") + steps.error() +
                                    QStringLiteral("). The company's employees are as they were."));
}

// The errors notice, whenever the error list holds rows of the company (of this import or an
// earlier one).
void ShowErrorsNotice(const db::Value& company)
{
    if (Db()->Scalar(QStringLiteral("SELECT COUNT(*) FROM TempPayeeErr WHERE CompanyID = ?"), {company}).toLongLong() > 0)
        ShowErrorsFoundWarning();
    ui::DoEvents();
}

// The records of the worksheet that the count typed left unread, by their rows, for the result.
QString UnreadRowsNote(const frmDataImportPrep& screen, long long imported)
{
    if (screen.unreadRows.isEmpty())
        return QString();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const int read = import_staging::RecordCount(screen.txtExcelRecord->Text());
    return QStringLiteral(" The worksheet holds %1 records; the first %2 were read and %3 of them imported. "
                          "Row%4 %5 %6 not read: type the number of records to read them.")
        .arg(us.toString(screen.sheetRecords), us.toString(read), us.toString(imported),
             screen.unreadRows.contains(QLatin1Char(' ')) ? QStringLiteral("s") : QString(), screen.unreadRows,
             screen.unreadRows.contains(QLatin1Char(' ')) ? QStringLiteral("were") : QStringLiteral("was"));
}

// The end of a save: the duplicates list cleared and the work committed, then the outcome and the
// errors notice shown; a refusal on the way undoes the save as NotSaved does.
ImportStepResult Finish(frmDataImportPrep& screen, db::Transaction& work, Steps& steps, const db::Value& company, const QString& outcome)
{
    steps.Run(QStringLiteral("DELETE FROM PayeeCntErr"), {}, QStringLiteral("Clear dupes"));
    if (steps.ok() && !work.Commit())
        steps.Fail(work.Error());
    if (!steps.ok())
        return NotSaved(screen, work, steps, company);
    // The counts stay in view with the outcome, and the records the count typed left unread.
    const long long imported = screen.txtTotal->Text().toLongLong();
    Status(screen, outcome + QStringLiteral("  ") + screen.CountsCaption() + UnreadRowsNote(screen, imported));
    ui::DoEvents();
    ShowErrorsNotice(company);
    return ImportStepResult::Done();
}

// Add: a row whose employee the company has already would give way to the stored one there. It is
// listed instead, and the stored employee, address and all, is kept. An SSN (its digits, in any
// layout it is stored or given in) is one person: a row
// under a stored SSN with the same first and last name is that employee (another middle name
// included); one that needs a name list to tell it is an employee who applied for an SSN.
ImportStepResult CheckAlreadyEmployee(ErrorList& list, const db::Value& company)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    const auto identity = [](db::Recordset& rs) {
        const auto text = [&rs](int i) { return rs.Fields(i).toString(); };
        if (!import_rules::IsAppliedFor(text(1)))
            return SsnKey(text(1)) + QChar(0x1f) + import_rules::StoredName(text(2)).toUpper() + QChar(0x1f)
                   + import_rules::StoredName(text(4)).toUpper();
        return text(1) + QChar(0x1f) + import_commit::BuildNameList(text(1), text(2), text(3), text(4), text(5));
    };
    QSet<QString> stored;
    std::vector<long long> given;
    try {
        auto rs = Db()->OpenRecordset(QStringLiteral("SELECT rowid, SSN, FNAME, MNAME, LNAME, NAME2 FROM PERSON WHERE COMPANYID = ?"),
                                      {company}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            stored.insert(identity(*rs));
        rs->Close();
        if (!stored.isEmpty()) {
            rs = Db()->OpenRecordset(QStringLiteral("SELECT rowid, EE_SSN, FIRSTNAME, MIDDLENAME, LASTNAME, NAME2 FROM ImportPayees "
                                                    "WHERE COMPANYID = ? ORDER BY rowid"),
                                     {company}, db::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                if (stored.contains(identity(*rs)))
                    given.push_back(rs->Fields(0).toLongLong());
            rs->Close();
        }
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The company's employees could not be read: ") + e.text());
    }
    for (long long row : given)
        if (r = list.Record(row, QString(), QStringLiteral("AlreadyEmployee"), QStringLiteral("Record Duplicate SSN")); !r.ok)
            return r;
    return list.List(ErrorList::Notes::InListing,
                     [](const QString&) { return QStringLiteral("Already an employee of the company; the stored employee is kept"); });
}

} // namespace

// Staging column, worksheet column, characters kept, apostrophes kept as double quotes. A value
// longer than its column, or one holding a control character, puts its row on the error list; the
// middle initial keeps its first character; the country is read whole by the country reader (a code
// or a name of the list) and staged as the list's code.
const std::vector<import_staging::StagingColumn>& EmployeeListColumns()
{
    using import_staging::CellRule;
    using Kind = import_staging::ValueKind;
    static const std::vector<import_staging::StagingColumn> cols = {
        {"EE_SSN", 1, 20, false},    {"FIRSTNAME", 2, 40, true},
        {"MIDDLENAME", 3, 1, false, CellRule::TrimmedFirstCharacter},
        {"LASTNAME", 4, 40, true},   {"SUFFIX", 5, 3, false},        {"NAME2", 6, 40, true},
        {"ADDRESS1", 7, 40, true},   {"ADDRESS2", 8, 40, true},      {"CITY", 9, 40, true},
        {"STATE", 10, 2, false},     {"ZIP", 11, 10, false},         {"PROVINCE", 12, 23, false},
        {"POSTALCODE", 13, 10, false}, {"COUNTRYCODE", 14, 2, false, CellRule::Trim, Kind::Country}, {"PHONE", 15, 15, false},
        {"IDNUMBER", 16, 20, false},
    };
    return cols;
}

QString EmployeeTinFinding(const QString& tin)
{
    if (tin == QLatin1String("APPLIED FOR"))
        return QString();
    const auto at = [&tin](int position) { return tin.size() >= position ? tin.at(position - 1) : QChar(); };
    const QChar dash(QLatin1Char('-'));
    if (at(3) != dash && tin.size() == 10)
        return QStringLiteral("TIN not in proper format");
    if (at(3) != dash && at(4) != dash)
        return QStringLiteral("TIN not in proper format");
    if (at(3) == dash && tin.size() != 10)
        return QStringLiteral("Incorrect TIN");
    if (at(4) == dash && tin.size() != 11)
        return QStringLiteral("Incorrect TIN");
    if (tin.size() == 11 && !IsValidSsn(tin))
        return QStringLiteral("Invalid TIN");
    if (tin.size() == 10 && !IsValidEinPrefix(tin))
        return QStringLiteral("Invalid TIN");
    return QString();
}

ImportStepResult ImportEmployeeList(frmDataImportPrep& screen)
{
    const QString refusal = QStringLiteral("Wrong worksheet for ") + screen.cboTaxForm->Text() + QStringLiteral(" is selected.") +
                            QStringLiteral("\r\n") + QStringLiteral("And worksheet should be named: RecipientList");
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Open employee file");
    options.defaultExt = QStringLiteral(".xls");
    options.initialDir = AppPath();
    options.filter = QStringLiteral("MS Excel (*.xls; *.xlsx) |*.xls; *.xlsx|");
    options.fileMustExist = true;
    const QString path = ui::dialogs().GetOpenFileName(options);
    if (path.isEmpty())
        return ImportStepResult::Done();
    qint32 company = 0;
    if (!IdFromText(screen.txtCompID->Text(), company))
        return ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    if (import_staging::RecordCount(screen.txtExcelRecord->Text()) > import_staging::kMaxImportRecords)
        return ImportStepResult::Failed(import_staging::TooManyRecordsMessage());
    screen.lblDirectory->SetCaption(path);
    for (ui::TextBox* t : {screen.txtOriginal, screen.txtErrors, screen.txtTotal})
        t->SetText(QString());
    gDatabase().Run(QStringLiteral("DELETE FROM ImportPayees WHERE COMPANYID = ?"), {static_cast<long long>(company)},
                    QStringLiteral("Delete ImportPayees"));
    const ImportStepResult read = ReadExcelSheet(screen);
    ui::DoEvents();
    if (!read.ok) {
        // A file that is no workbook, or a damaged one, is said as such; nothing is staged.
        screen.SSPanel->SetCaption(QString());
        import_staging::ClearGrid(screen);
        return read;
    }
    screen.SetMousePointer(ui::vbArrowHourglass);
    ImportStepResult staged = LoadImportPayees(screen);
    ui::DoEvents();
    long long rows = 0;
    if (staged.ok && Db())
        rows = Db()->Scalar(QStringLiteral("SELECT COUNT(*) FROM ImportPayees WHERE COMPANYID = ?"), {static_cast<long long>(company)})
                   .toLongLong();
    if (!staged.ok || rows == 0) {
        screen.SSPanel->SetCaption(QString());
        import_staging::ClearGrid(screen);
        screen.SetMousePointer(ui::vbDefault);
        if (!staged.ok)
            return staged;
        ui::MsgBox(refusal, ui::vbOKOnly + ui::vbCritical, kTitle);
        return ImportStepResult::Done();
    }
    const ImportStepResult saved = SaveImportedPayees(screen);
    import_staging::ClearGrid(screen);
    screen.SetMousePointer(ui::vbDefault);
    return saved;
}

ImportStepResult ReadExcelSheet(frmDataImportPrep& screen)
{
    // A pasted count is read by its digits alone, never beyond what one import reads.
    screen.sheetRecords = -1;
    screen.unreadRows.clear();
    const int n = import_staging::RecordCount(screen.txtExcelRecord->Text());
    if (n == 0)
        return ImportStepResult::Done();
    if (n > import_staging::kMaxImportRecords)
        return ImportStepResult::Failed(import_staging::TooManyRecordsMessage());
    ui::Grid* grid = screen.gridExcel;
    screen.longCells.clear();
    grid->SetRows(1);
    grid->Refresh();
    grid->SetColWidth(0, 450);
    grid->SetCols(17);
    grid->SetRows(n + 2);
    for (int r = 1; r <= n + 1; ++r)
        grid->SetTextMatrix(r, 0, QString::number(r));
    const int columns = static_cast<int>(EmployeeListColumns().size());
    for (int c = 1; c <= columns; ++c)
        grid->SetTextMatrix(0, c, ColumnLetters(short(c)));
    wb::Status status;
    std::unique_ptr<wb::Sheet> sheet;
    if (auto book = wb::Workbook::Open(screen.lblDirectory->Caption(), &status))
        sheet = book->ReadSheet(QStringLiteral("RecipientList"), &status);
    ui::DoEvents();
    grid->SetCols(18);
    grid->SetRows(n + 3);
    // A workbook without the sheet leaves the grid empty, which stages nothing: the refusal that
    // names the sheet follows. A file that cannot be read as a workbook is refused for what it is.
    if (!sheet)
        return status.code == wb::StatusCode::NoSuchSheet ? ImportStepResult::Done() : ImportStepResult::Failed(status.message);

    // The records are the rows under the heading that hold a value in columns A to P, wherever
    // they begin (the template's row 2, or lower, as the form workbooks are filled from row 10):
    // the first n of them are read, the rows between them that hold nothing passed over.
    const auto holdsRecord = [&](int row) {
        for (int c = 1; c <= columns; ++c)
            if (!sheet->Cell(row, c).trimmed().isEmpty())
                return true;
        return false;
    };
    std::vector<int> records;
    for (int row = 2; row <= sheet->LastRow(); ++row)
        if (holdsRecord(row))
            records.push_back(row);
    screen.sheetRecords = int(records.size());
    if (records.size() > size_t(n)) {
        const int first = records[size_t(n)], last = records.back();
        screen.unreadRows = first == last ? QString::number(first)
                                          : QString::number(first) + QStringLiteral(" to ") + QString::number(last);
    }
    // Grid row 1 is the heading; grid rows 2 to n + 1 the records read, each labelled with its
    // worksheet row.
    for (int c = 1; c <= 17; ++c)
        import_staging::PutGridCell(screen, 1, c, sheet->Cell(1, c));
    for (int i = 0; i < n; ++i) {
        const int gridRow = i + 2;
        const bool read = size_t(i) < records.size();
        grid->SetTextMatrix(gridRow, 0, read ? QString::number(records[size_t(i)]) : QString());
        for (int c = 1; c <= 17; ++c)
            import_staging::PutGridCell(screen, gridRow, c, read ? sheet->Cell(records[size_t(i)], c) : QString());
        if (gridRow % 50 == 0 || i == n - 1)
            Status(screen, QStringLiteral("Reading: ") + QString::number(i + 1) + QStringLiteral(" records"));
    }
    return ImportStepResult::Done();
}

ImportStepResult LoadImportPayees(frmDataImportPrep& screen)
{
    qint32 company = 0;
    if (!IdFromText(screen.txtCompID->Text(), company))
        return ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    Status(screen, QStringLiteral("Importing..."));
    // The copy and the removal of blank rows are one unit of work.
    db::Transaction work(Db());
    Steps steps;
    steps.Take(import_staging::CopyGrid(screen, {QStringLiteral("ImportPayees"), QStringLiteral("COMPANYID"), 2},
                                        EmployeeListColumns(), QStringLiteral("Importing...")));
    // A row of the sheet that holds nothing (the copy trims each cell): an emptiness test of the
    // row itself, which compares no two people.
    steps.Run(QStringLiteral("DELETE FROM ImportPayees WHERE COMPANYID = ? AND EE_SSN = '' AND FIRSTNAME = '' AND NAME2 = ''"),
              {static_cast<long long>(company)}, QStringLiteral("Delete Blank row in ImportPayees"));
    if (steps.ok() && !work.Commit())
        steps.Fail(work.Error());
    ui::DoEvents();
    if (!steps.ok())
        return ImportStepResult::Failed(QStringLiteral("The employee list could not be read into the program (") + steps.error() +
                                        QStringLiteral("). Nothing was imported."));
    return ImportStepResult::Done();
}

// The checks and the save run as one unit of work: the company's employees are replaced or added
// to, or, when any step fails, left as they were.
ImportStepResult SaveImportedPayees(frmDataImportPrep& screen)
{
    qint32 id = 0;
    if (!IdFromText(screen.txtCompID->Text(), id))
        return ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    const db::Value company(static_cast<long long>(id));
    const bool append = screen.chkAppend->Value() != 0;
    db::Transaction work(Db());
    Steps steps;

    // A value the workbook gives that cannot be stored as it stands (longer than its column, or
    // holding a control character) lists its row alone, as the workbook gave it.
    Status(screen, QStringLiteral("Updating..."));
    ErrorList errors(id, kFileType, QStringLiteral("ImportPayees"), ErrorList::Source::EmployeeList());
    steps.Take(errors.Begin());
    long long original = 0;
    if (auto rs = Read(steps, QStringLiteral("SELECT COUNT(*) FROM ImportPayees WHERE COMPANYID = ?"), {company}))
        original = rs->Fields(0).toLongLong();
    if (steps.ok())
        steps.Take(import_staging::CheckStagingFaults(errors, EmployeeListColumns(), import_staging::FaultTakes::ItsRowAlone));

    // Row clean-up: white space off both ends of every value, by the rule the tax-data import trims
    // by (a non-breaking space a cell brings is no part of a name); slashes in TINs; the
    // stored-text quote; a ZIP that lost its leading zero.
    if (auto rs = Read(steps, QStringLiteral("SELECT rowid, EE_SSN, FIRSTNAME, LASTNAME, NAME2, ADDRESS1, ADDRESS2, CITY, PROVINCE, ZIP, PHONE, "
                                             "MIDDLENAME, SUFFIX, STATE, POSTALCODE, COUNTRYCODE, IDNUMBER "
                                             "FROM ImportPayees WHERE COMPANYID = ? ORDER BY EE_SSN"),
                       {company})) {
        for (; !rs->Eof() && steps.ok(); rs->MoveNext()) {
            const auto field = [&rs](int c) { return TrimWhiteSpace(rs->Fields(c).toString()); };
            // The ZIP code, the telephone, the suffix and the state as their readers lay them out
            // ("2134" → "02134", "+1 614 555 0100" → "(614) 555-0100", "Jr." → "Jr", "oh" → "OH");
            // a value a reader refuses stays as the file gives it, for the checks to list.
            const QString phone = import_rules::LaidOut(::ValueKind::Phone, field(10));
            // The country code by the one country reader: "UK" is stored GB, "ca" CA, and the
            // name is then the list's (a code off the list stays as given, for the checks to list).
            // A territory of the United States given without a state has its code as the state,
            // and a postal code given without a ZIP code is its ZIP code, as on every other route;
            // a state other than the territory's stays as given, for the checks to list.
            const QString country = import_rules::LaidOut(::ValueKind::Country, field(15));
            // A row of the United States whose state is a territory is in that territory.
            const CountryReading read = ReadCountry(country, QString());
            const bool territoryByState = read.taken && !read.abroad() && read.territoryState.isEmpty() && IsTerritoryCode(field(13));
            const CountryReading territory = territoryByState ? ReadCountry(field(13).toUpper(), QString()) : read;
            const QString state = import_rules::LaidOut(::ValueKind::State, territory.StateOf(field(13)));
            const QString zip = import_rules::LaidOut(::ValueKind::Zip, territory.ZipOf(field(9), field(14)));
            // An employee without a TIN is stored as one who applied for it; any other text that is
            // no number stays as the file gives it, so that the TIN rules list its row.
            QString tin = SlashToDash(field(1));
            if (tin.isEmpty() || import_rules::IsAppliedFor(tin))
                tin = QStringLiteral("APPLIED FOR");
            std::vector<db::Value> values{tin};
            for (int c = 2; c <= 8; ++c)
                values.emplace_back(ApostropheToQuote(field(c)));
            values.emplace_back(zip);
            values.emplace_back(phone);
            for (int c = 11; c <= 16; ++c)
                values.emplace_back(c == 12   ? import_rules::LaidOut(::ValueKind::Suffix, field(c))
                                    : c == 13 ? state
                                    : c == 15 ? country
                                              : field(c));
            values.push_back(rs->Fields(0).value());
            steps.Run(QStringLiteral("UPDATE ImportPayees SET EE_SSN = ?, FIRSTNAME = ?, LASTNAME = ?, NAME2 = ?, ADDRESS1 = ?, ADDRESS2 = ?, "
                                     "CITY = ?, PROVINCE = ?, ZIP = ?, PHONE = ?, MIDDLENAME = ?, SUFFIX = ?, STATE = ?, POSTALCODE = ?, "
                                     "COUNTRYCODE = ?, IDNUMBER = ? WHERE rowid = ?"),
                      values, QStringLiteral("Update ImportPayees"));
        }
    }
    ui::DoEvents();

    // Every row is judged as the file gives it, and the rows listed by any check leave the staging
    // table together at the end: a person given in two rows is said as such, whatever else one of
    // the rows is listed for. The TIN rules first; a row that fails is listed with every row of its
    // TIN.
    Status(screen, QStringLiteral("Check TIN errors..."));
    if (steps.ok())
        steps.Take(errors.StartPass());
    if (auto rs = Read(steps, QStringLiteral("SELECT rowid, EE_SSN FROM ImportPayees WHERE COMPANYID = ? ORDER BY EE_SSN"), {company})) {
        for (; !rs->Eof() && steps.ok(); rs->MoveNext()) {
            const QString tin = rs->Fields(1).toString();
            const QString finding = EmployeeTinFinding(tin);
            if (!finding.isEmpty())
                steps.Take(errors.Record(rs->Fields(0).toLongLong(), tin, finding, QStringLiteral("Record Wrong TIN")));
        }
    }
    if (steps.ok())
        steps.Take(errors.List(ErrorList::Notes::InListing, [](const QString& text) { return text; }));
    // A name as the employee screen requires one of a new employee.
    if (steps.ok())
        steps.Take(import_checks::CheckRequiredEmployee(errors));
    // Add keeps the company's employees: one of them given again is said, never dropped unseen.
    if (steps.ok() && append)
        steps.Take(CheckAlreadyEmployee(errors, company));
    // ... and never gives one of their SSNs to a second person.
    if (steps.ok() && append)
        steps.Take(import_checks::CheckStoredNames(errors));
    // One TIN is one employee: the rule the tax-data imports keep, with a row given twice alike
    // taken once.
    QStringList wholeRecord;
    for (const import_staging::StagingColumn& c : EmployeeListColumns())
        wholeRecord << c.name;
    if (steps.ok())
        steps.Take(import_checks::CheckRecipientOnce(errors, wholeRecord));
    if (steps.ok())
        steps.Take(errors.Reject());
    ui::DoEvents();

    // Every record read is imported or listed: the counts say so.
    long long accepted = 0;
    if (auto rs = Read(steps, QStringLiteral("SELECT COUNT(*) FROM ImportPayees WHERE COMPANYID = ?"), {company}))
        accepted = rs->Fields(0).toLongLong();
    screen.txtOriginal->SetText(QString::number(original));
    screen.txtErrors->SetText(QString::number(errors.Rejected()));
    screen.txtTotal->SetText(QString::number(accepted));
    // With no row left there is nothing to replace the company's employees with: they and its
    // tax forms stay as they were, under Overwrite and Add alike.
    if (steps.ok() && accepted == 0)
        return Finish(screen, work, steps, company, QStringLiteral("No employee was imported."));

    // The save into PERSON. Overwrite replaces the company's employees, and its tax forms go with
    // them (they would name the new employees by the old numbers): only the forms the question
    // named, so that a company whose forms are no longer those keeps everything. Add adds the
    // rows of the file and changes nothing stored: every stored employee keeps his number, his
    // forms (printed, e-filed or not) and every column as stored.
    // The forms are compared one by one, with their print and e-file states: a form printed, put in
    // an e-file run or marked e-filed since the question (by another copy of the program on this
    // database) is not one the question named as it is now.
    if (steps.ok() && !append) {
        const std::optional<app::CompanyTaxForms> now = app::ReadCompanyTaxForms(id);
        if (!now)
            steps.Fail(QStringLiteral("the company's tax forms could not be read"));
        else if (!(*now == screen.formsToOverwrite.value_or(app::CompanyTaxForms{})))
            steps.Fail(QStringLiteral("the company's tax forms are no longer those named when Overwrite was chosen; the company now has ") +
                       (now->Any() ? app::CompanyTaxFormsText(*now) : QStringLiteral("none")) +
                       QStringLiteral(". Please import again to be asked anew"));
    }
    if (!append) {
        steps.Run(QStringLiteral("DELETE FROM PERSON WHERE CompanyID = ?"), {company}, QStringLiteral("Reset PERSON table"));
        if (steps.ok())
            steps.Take(ResetCompanyTaxForms(screen));
    }
    // The rows this import adds come after every stored row: the steps below touch those alone.
    long long lastStored = 0;
    if (auto rs = Read(steps, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM PERSON"), {}))
        lastStored = rs->Fields(0).toLongLong();
    const db::Value after(lastStored);
    Status(screen, QStringLiteral("Saving data list ..."));
    steps.Run(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, COMP_ID, SSN, LNAME, MNAME, FNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, "
                             "CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, PHONE, ControlID) SELECT 0, COMPANYID, ?, EE_SSN, "
                             "LASTNAME, MIDDLENAME, FIRSTNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, "
                             "COUNTRYCODE, PHONE, IDNUMBER FROM ImportPayees WHERE COMPANYID = ? ORDER BY rowid"),
              {screen.txtPayerTIN->Text(), company}, QStringLiteral("UPDATE ADDRESS1 OF ImportPayees"));
    // Each new row's flag and name list by its own TIN, which the TIN rules have let through in the
    // EIN or the SSN layout or as "APPLIED FOR".
    steps.Run(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE rowid > ? AND LENGTH(SSN) = 10 AND COMPANYID = ?"), {after, company},
              QStringLiteral("UPDATE CHKSSN OF PERSON"));
    steps.Run(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE rowid > ? AND SSN = 'APPLIED FOR' AND COMPANYID = ?"), {after, company},
              QStringLiteral("UPDATE CHKSSN OF PERSON"));
    if (auto rs = Read(steps, QStringLiteral("SELECT rowid, SSN, FNAME, MNAME, LNAME, NAME2 FROM PERSON WHERE rowid > ? AND COMPANYID = ?"),
                       {after, company})) {
        for (; !rs->Eof() && steps.ok(); rs->MoveNext())
            steps.Run(QStringLiteral("UPDATE PERSON SET NAMELIST = ? WHERE rowid = ?"),
                      {import_commit::BuildNameList(rs->Fields(1).toString(), rs->Fields(2).toString(), rs->Fields(3).toString(),
                                                    rs->Fields(4).toString(), rs->Fields(5).toString()),
                       rs->Fields(0).value()},
                      QStringLiteral("UPDATE NameList OF PERSON"));
    }
    Status(screen, QStringLiteral("Create ID . . ."));
    if (auto rs = Read(steps, QStringLiteral("SELECT rowid FROM PERSON WHERE rowid > ? AND COMPANYID = ? ORDER BY SSN, rowid"), {after, company})) {
        long long next = NextEmployeePersID(screen).toLongLong();
        for (; !rs->Eof() && steps.ok(); rs->MoveNext())
            steps.Run(QStringLiteral("UPDATE PERSON SET PERSID = ? WHERE rowid = ?"), {next++, rs->Fields(0).value()}, QStringLiteral("Create ID"));
    }
    steps.Run(QStringLiteral("UPDATE PERSON SET CountryCode = '' WHERE rowid > ? AND CountryCode IS NULL"), {after},
              QStringLiteral("Update CountryCode field in PERSON table"));
    steps.Run(QStringLiteral("UPDATE PERSON SET CountryName = '' WHERE rowid > ? AND CountryName IS NULL"), {after},
              QStringLiteral("Update CountryName field in PERSON table"));
    steps.Run(QStringLiteral("UPDATE PERSON SET CountryName = (SELECT c.CountryName FROM SSA_Country c WHERE c.CountryCode = PERSON.CountryCode "
                             "LIMIT 1) WHERE rowid > ? AND CountryCode IN (SELECT CountryCode FROM SSA_Country)"),
              {after}, QStringLiteral("Update CountryName field in PERSON table"));
    // No employee is given twice here: the checks have listed every row of the file that repeats
    // one of its rows or an employee the company has, before anything was stored.
    steps.Run(QStringLiteral("DELETE FROM ImportPayees WHERE COMPANYID = ?"), {company}, QStringLiteral("Cleanup IMPORTPAYEES"));
    return Finish(screen, work, steps, company, QStringLiteral("Employee List Imported."));
}
