/*
 * Carries 1095-B and 1095-C data from a workbook or a text file through a staging table into the
 * stored forms. The workbook route reads the sheet into the screen's grid, copies the grid to
 * staging and runs the checks, leaving the save to a separate call. The text route hands the file
 * to a modal wizard; FinishTextImport then stamps the company, fills missing values, checks and
 * saves. Both routes share the clean-up, the count boxes on the screen and a staging table named
 * after the form code. Steps report through a result value, and a later step runs only when the
 * earlier ones succeeded.
 */
#include "import/modImportDataFile.h"
#include "app/MainWindowParts.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/Conversions.h"
#include "data/TextRoutines.h"
#include "forms/1094c/modTransmittal.h"
#include "import/FrmImportTextFile.h"
#include "import/ImportCommit.h"
#include "import/LoadTextFile.h"
#include "import/frmDataImportPrep.h"
#include "import/modAppend1095B.h"
#include "import/modAppend1095C.h"
#include "import/modCleanUp1095B.h"
#include "import/modCleanUp1095C.h"
#include "import/StagingCopy.h"
#include "import/StagingPasses.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Ui.h"
#include <functional>
#include <utility>

// Must name the staging table before OpenTextDataFile runs, because that function builds its
// DELETE from this name.
QString gImportTableName;
QString gImportFilePath;

namespace {

// False when the screen has no company box or its text is not an id; callers must not use id then.
bool CompanyOf(ImportHandOver& screen, qint32& id)
{
    return screen.txtCompID && IdFromText(screen.txtCompID->Text(), id);
}

// Runs statements in order until one is refused; the refusal's words stay in error.
class Steps {
public:
    void Run(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        if (ok_)
            ok_ = gDatabase().Run(sql, params, label, &error_);
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }

private:
    bool ok_ = true;
    QString error_;
};

// The load made every value by its column's rule, as the workbook route stages it (blanks off, a
// name's apostrophes kept as double quotes, a middle initial in upper case); a value it left empty
// may be stored as missing. The workbook route leaves no value missing, so that the clean-up, the
// checks and the commit meet the same rows on both routes.
ImportStepResult FillMissingStagedValues(const QString& code)
{
    const QString table = StagingTableOf(code);
    // Any code other than "1095B" takes the 1095-C columns, so the caller has to pass one of the
    // two form codes.
    const auto& columns = code == QLatin1String("1095B") ? import_staging::Columns1095B() : import_staging::Columns1095C();
    QStringList names;
    for (const import_staging::StagingColumn& column : columns)
        names << column.name;
    db::Transaction work(gDatabase().GetDBHandle());
    if (const ImportStepResult r = import_staging::NullsToEmpty(table, names, QStringLiteral("Copy to ") + table); !r.ok)
        return r;
    if (!work.Commit())
        return ImportStepResult::Failed(QStringLiteral("The loaded rows could not be prepared: ") + work.Error());
    return ImportStepResult::Done();
}

} // namespace

// "1095C" gives "y151095C". The name starts with a letter, so it can stand in SQL without
// brackets, unlike the form tables themselves.
QString StagingTableOf(const QString& formCode) { return QStringLiteral("y15") + formCode; }

RouteResult OpenExcelTaxFile(frmDataImportPrep& screen)
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Open Tax File");
    options.defaultExt = QStringLiteral(".xls");
    options.initialDir = AppPath();
    options.filter = QStringLiteral("MS Excel (*.xls; *.xlsx) |*.xls; *.xlsx|");
    options.fileMustExist = true;
    const QString path = ui::dialogs().GetOpenFileName(options);
    if (path.isEmpty()) {
        screen.cboTaxForm->SetText(QString());
        return {RouteEnd::Cancelled, {}};
    }
    // With the spreadsheet option on and no form type chosen, the picked file is dropped and the
    // visit counts as cancelled, without a message.
    if (screen.optSpreadsheet->Value() && screen.cboTaxForm->Text().isEmpty())
        return {RouteEnd::Cancelled, {}};
    const QString code = screen.txtFormList->Text();
    if (code != QLatin1String("1095B") && code != QLatin1String("1095C"))
        return {RouteEnd::Failed, QStringLiteral("Please select type of tax form.")};

    // The readers below are given only the screen, not the path, so the path has to be on it
    // before they run.
    screen.lblDirectory->SetCaption(path);
    ui::DoEvents();
    app::SetMainPointer(ui::vbArrowHourglass);
    const bool formB = code == QLatin1String("1095B");
    ImportStepResult step = formB ? ReadExcelSheet1095B(screen) : ReadExcelSheet1095C(screen);
    ui::DoEvents();
    // Staging is filled from the grid, and the clean-up works on staging, so each step needs the
    // one before it. After a failure the rest are skipped and the first message is kept.
    if (step.ok) {
        step = formB ? CopyGridToStaging1095B(screen) : CopyGridToStaging1095C(screen);
        ui::DoEvents();
    }
    if (step.ok) {
        step = CleanUpStagedTaxRows(screen);
        ui::DoEvents();
    }
    // Reset before the result is looked at, so that a failed step does not leave the hourglass
    // showing.
    app::SetMainPointer(ui::vbDefault);
    if (!step.ok)
        return {RouteEnd::Failed, step.message};
    return {RouteEnd::Done, {}};
}

RouteResult OpenTextDataFile(frmDataImportPrep& screen)
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Open Data File");
    options.defaultExt = QStringLiteral(".txt");
    options.initialDir = AppPath();
    options.filter = QStringLiteral("Text File (*.txt) |*.txt|Comma Separate Value (*.csv) |*.csv|");
    options.fileMustExist = true;
    const QString path = ui::dialogs().GetOpenFileName(options);
    if (path.isEmpty()) {
        app::SetMainPointer(ui::vbDefault);
        return {RouteEnd::Cancelled, {}};
    }
    if (screen.optASCII->Value() && screen.cboTaxForm->Text().isEmpty())
        return {RouteEnd::Cancelled, {}};
    // A file that is not text, or holds nothing, is refused before anything is staged or deleted:
    // once, rather than by each page of the wizard.
    {
        // The enclosing braces end this reader before the table is emptied and the wizard takes
        // over the file.
        text_import::LineReader reader(path);
        QString why;
        if (!reader.OpenForImport(&why))
            return {RouteEnd::Failed, why};
        if (reader.Empty())
            return {RouteEnd::Failed, text_import::EmptyFileMessage(path)};
    }
    gDatabase().Run(QStringLiteral("DELETE FROM ") + gImportTableName, {}, QStringLiteral("Delete Payer's tax info"));
    gImportFilePath = path;
    // A wizard left loaded by an earlier import would keep that import's file and table: each
    // text import starts a fresh one.
    if (FrmImportTextFile* old = ui::Forms::Find<FrmImportTextFile>())
        old->Unload();
    // Coming back from its own wizard is no new visit of the screen: its activation would choose
    // the company again, which resets the template and empties the status panel, and the text
    // import's closing status would never be seen.
    std::function<void()> activate = std::exchange(screen.OnActivate, nullptr);
    // The call returns when the wizard closes. Done below therefore means that the wizard was
    // shown, not that rows were imported.
    ui::dialogs().ShowModal(*FrmImportTextFileForm());
    screen.OnActivate = std::move(activate);
    return {RouteEnd::Done, {}};
}

QString TaxFileStatus(const QString& code, bool imported)
{
    return code + (imported ? QStringLiteral(" tax file is imported.") : QStringLiteral(" tax file is not imported."));
}

ImportStepResult FinishTextImport(frmDataImportPrep& screen)
{
    const QString code = screen.txtFormList->Text();
    const QString staging = StagingTableOf(code);
    qint32 id = 0;
    ImportStepResult result;
    // The save counts and commits by COMPFEDID. Without this stamp it would find no rows for the
    // company and return success with nothing stored.
    if (!CompanyOf(screen, id))
        result = ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    else if (!gDatabase().Run(QStringLiteral("UPDATE ") + staging + QStringLiteral(" SET COMPFEDID = ?"), {static_cast<long long>(id)},
                              QStringLiteral("Update CompFedID"), &result.message))
        result.ok = false;
    if (result.ok)
        result = FillMissingStagedValues(code);
    if (result.ok)
        result = CleanUpStagedTaxRows(screen);
    // The clean-up has just put its count in txtErrors. Listed rows only bring up a warning; the
    // save still follows for what staging holds.
    if (result.ok && Val(screen.txtErrors->Text()) > 0)
        ShowErrorsFoundWarning();
    if (result.ok)
        result = SaveImportedTaxData(screen);
    if (!result.ok) {
        // Nothing of a failed import stays staged for a later commit.
        gDatabase().Run(QStringLiteral("DELETE FROM ") + staging, {}, QStringLiteral("Delete Payer's tax info"));
        screen.SSPanel->SetCaption(TaxFileStatus(code, false));
        screen.SSPanel->Refresh();
        ui::MsgBox(result.message, ui::vbOKOnly + ui::vbCritical, QStringLiteral("Import Data"));
    }
    return result;
}

// Also shown by the employee list import, whenever TempPayeeErr holds rows of the company, even
// rows from an earlier import.
void ShowErrorsFoundWarning()
{
    ui::MsgBox(QStringLiteral("There were errors found during the import process.  ") +
               QStringLiteral("To view the specific errors, go to Companies & Employees in the navigation bar, ") +
               QStringLiteral("select View Import Error List then select the Error List from the drop down menu."),
               ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Errors Found"));
}

ImportStepResult CleanUpStagedTaxRows(frmDataImportPrep& screen)
{
    const QString code = screen.txtFormList->Text();
    // Another form code has no clean-up here: the call succeeds and leaves the three counts as
    // they were.
    if (code != QLatin1String("1095B") && code != QLatin1String("1095C"))
        return ImportStepResult::Done();
    app::SetMainPointer(ui::vbArrowHourglass);
    const import_staging::CleanUpResult cleaned = code == QLatin1String("1095B") ? CleanUpStaging1095B(screen) : CleanUpStaging1095C(screen);
    app::SetMainPointer(ui::vbDefault);
    if (!cleaned.ok)
        return ImportStepResult::Failed(cleaned.message);
    screen.txtOriginal->SetText(QString::number(cleaned.original));
    screen.txtErrors->SetText(QString::number(cleaned.errors));
    screen.txtTotal->SetText(QString::number(cleaned.total));
    return ImportStepResult::Done();
}

ImportStepResult SaveImportedTaxData(frmDataImportPrep& screen)
{
    const QString code = screen.txtFormList->Text();
    qint32 id = 0;
    // An unknown form code or a missing company ends as success with nothing written, so Done
    // alone does not prove that rows were stored.
    if ((code != QLatin1String("1095B") && code != QLatin1String("1095C")) || !CompanyOf(screen, id))
        return ImportStepResult::Done();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    // Scalar reports a failed read by throwing, where Run returns false; the catch turns it into
    // the same kind of result as the other steps.
    try {
        if (db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + StagingTableOf(code) + QStringLiteral(" WHERE COMPFEDID = ?"),
                       {static_cast<long long>(id)})
                .toLongLong() == 0)
            return ImportStepResult::Done();
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The staged rows could not be read: ") + e.text());
    }

    app::SetMainPointer(ui::vbArrowHourglass);
    screen.SSPanel->SetCaption(QStringLiteral(" Save tax records..."));
    screen.SSPanel->Refresh();
    // Opened only once rows are known to exist. Every failure below skips Commit, and the messages
    // saying that nothing was stored depend on that.
    db::Transaction work(db);
    ImportStepResult result = code == QLatin1String("1095B") ? SaveStaging1095B(screen) : SaveStaging1095C(screen);
    // Rebuilt inside the same transaction, so that the 1095-C rows and the company's 1094-C are
    // stored together or not at all.
    if (result.ok && code == QLatin1String("1095C") && !Build1094CForCompany(QString::number(id)))
        result = ImportStepResult::Failed(QStringLiteral("The company's 1094-C could not be rebuilt. Nothing of this import was stored."));
    if (result.ok) {
        // Every employee's country name from the country list, by the country code: the importing
        // company's employees only, never another company's.
        Steps steps;
        const db::Value company(static_cast<long long>(id));
        steps.Run(QStringLiteral("UPDATE PERSON SET CountryCode = '' WHERE CountryCode IS NULL AND COMPANYID = ?"), {company},
                  QStringLiteral("Update CountryCode field in PERSON table"));
        steps.Run(QStringLiteral("UPDATE PERSON SET CountryName = '' WHERE CountryName IS NULL AND COMPANYID = ?"), {company},
                  QStringLiteral("Update CountryName field in PERSON table"));
        // The WHERE limits this to codes on the list: for another code the subquery would yield
        // NULL and wipe the stored name. LIMIT 1 picks a single name should a code be listed
        // twice.
        steps.Run(QStringLiteral("UPDATE PERSON SET CountryName = (SELECT c.CountryName FROM SSA_Country c WHERE c.CountryCode = PERSON.CountryCode "
                                 "LIMIT 1) WHERE CountryCode IN (SELECT CountryCode FROM SSA_Country) AND COMPANYID = ?"),
                  {company}, QStringLiteral("Update CountryName field in PERSON table"));
        if (!steps.ok())
            result = ImportStepResult::Failed(QStringLiteral("The employees' countries could not be updated (") + steps.error() +
                                              QStringLiteral("). Nothing of this import was stored."));
    }
    if (result.ok && !work.Commit())
        result = ImportStepResult::Failed(QStringLiteral("The import could not be stored (") + work.Error() +
                                          QStringLiteral("). Nothing of this import was stored."));
    app::SetMainPointer(ui::vbDefault);
    return result;
}

ImportStepResult ResetCompanyTaxForms(ImportHandOver& screen)
{
    qint32 id = 0;
    if (!CompanyOf(screen, id))
        return ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    // SaveImportedPayees calls this while its own transaction is open, so this one has to work
    // nested inside another.
    db::Transaction work(gDatabase().GetDBHandle());
    Steps steps;
    // The brackets are needed because a bare SQL name cannot begin with a digit. A table name
    // cannot be a bound parameter either, so it goes in through %1 while the company is bound.
    for (const char* table : {"[1095B]", "[1095B2]", "[1095C]", "[1095C2]", "[1094B]", "[1094C]"})
        steps.Run(QStringLiteral("DELETE FROM %1 WHERE COMPFEDID = ?").arg(QLatin1String(table)), {static_cast<long long>(id)},
                  QStringLiteral("Reset Tax file"));
    if (!steps.ok())
        return ImportStepResult::Failed(steps.error());
    if (!work.Commit())
        return ImportStepResult::Failed(work.Error());
    return ImportStepResult::Done();
}

// SaveImportedPayees asks once and counts on from there: with a highest stored number of 40 it
// gets "41" and numbers its new rows 41, 42, 43. Those rows are inserted with PERSID 0 first, so
// they do not raise the maximum.
QString NextEmployeePersID(ImportHandOver& screen)
{
    qint32 id = 0;
    if (!CompanyOf(screen, id))
        return QStringLiteral("1");
    return import_commit::GetNextPersID(id);
}
