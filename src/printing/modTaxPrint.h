// The print work of the tax forms below the print screen: copying one employee's stored form into
// the print work tables with the TINs masked, the printed marks of the stored forms, emptying the
// print tables, the transmittal print tables, the totals line and copy options of the print
// screen, and the print runs that tie these to a report template. Every key is checked before a
// statement runs and bound into it; every change that belongs together is one unit of work; a
// failure is logged, shown, and returned.
#pragma once
#include "printing/modReportRunners.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class CheckBox;
class Label;
class OptionButton;
}

namespace taxprint {

enum class TaxForm { F1095B, F1095C };

// The key of one stored form as the print screen holds it: PERSID, ID_CLIENT and the company's
// COMPANYID (COMPFEDID of the form row), as texts.
struct FormKey {
    QString persId;
    QString idClient;
    QString companyId;
};

// A company id or PERSID as the print tables take it: decimal digits (blanks around ignored).
bool ParseId(const QString& text, long long* id);

// The recipient's TIN as the print copy shows it (R_FULLNAME): " " for an EIN layout starting
// "00", an SSN starting "000" or a "QMB" number; "***-**-" and the last four of another
// 11-character number; "APPLIED FOR" as it is; otherwise empty.
QString MaskRecipientTin(const QString& value);
// A covered individual's SSN box: " " when empty; "***-**-" and the last four of an 11-character
// number not starting "000"; "APPLIED FOR" as it is; otherwise empty.
QString MaskCoveredSsn(const QString& value);

// A telephone number as the forms print it, "(614) 555-0100", however the ten digits are stored
// (the company screen hands the filer's number to the forms without its symbols); any other
// value as it is.
QString PrintedPhone(const QString& value);

// Why the stored form of the key is not printed: the first value the form's judge (app/FormJudge)
// refuses on its page 1 or continuation page, in the judge's words, or that it could not be read.
// Empty when it prints. A print run asks this before it records or sends the form.
QString WhyNotPrintable(TaxForm form, const FormKey& key);

// Why a report cannot print as its template lays it out: the first value of its rows that it
// prints with letters no installed font draws (the page would show empty boxes in their place),
// named by its box in the words a form's print names such a value with. Empty when every letter
// prints, or when the template or its rows cannot be read (the report's run says so).
QString ReportLettersNotPrinted(const QString& templatePath);

// --- Form print tables ---------------------------------------------------------------------
// One employee's form page (CORRECTED 'X' when corrected, '' otherwise) and continuation page,
// YEAR emptied and R_FULLNAME holding the masked TIN. Each value the form's judge lays out is
// printed as laid out ("2134" as "02134"), as the e-file sends it.
bool CopyPrint1095BMasked(const FormKey& key, bool corrected);
bool CopyPrint1095CMasked(const FormKey& key, bool corrected);
// The covered SSNs of every row in the print tables masked, when maskSsn; those of the
// continuation page only with continuation as well.
bool MaskCovered1095B(bool maskSsn, bool continuation);
bool MaskCovered1095C(bool maskSsn, bool continuation);
// The form page alone, added to what the print table holds (the transmittal counts these rows).
bool CopyPrint1095B(const FormKey& key, bool corrected);
bool CopyPrint1095BCorrected(const FormKey& key);
bool CopyPrint1095C(const FormKey& key, bool corrected);
bool CopyPrint1095CCorrected(const FormKey& key);

// --- Printed marks and print-table clearing ------------------------------------------------
bool SetPrinted1095B(const FormKey& key);                   // PRINTED -1, YEAR '94'
bool ResetPrinted1095B(const FormKey& key);                 // PRINTED 0
bool SetPrinted1095C(const FormKey& key, bool irsCopy);     // PRINTED -1; YEAR '94' for the IRS copy
bool ResetPrinted1095C(const FormKey& key, bool irsCopy);   // PRINTED 0; YEAR '' unless the IRS copy
bool SetPrinted1094B(const FormKey& key);                   // YEAR 'B94'
bool ResetPrinted1094B(const FormKey& key);                 // YEAR '94'
bool SetPrinted1094C(const FormKey& key);                   // YEAR 'C94'
bool ResetPrinted1094C(const FormKey& key);                 // YEAR '94'
// The continuation page's own mark (PrintedContinuation): set when page 3 printed, cleared for a
// reprint of page 3. The first page's mark and reset leave it alone.
bool SetContinuationPrinted(TaxForm form, const FormKey& key);
bool ResetContinuationPrinted(TaxForm form, const FormKey& key);
bool ContinuationPrinted(TaxForm form, const FormKey& key);
// Gives a database made before the continuation marks their table and triggers (a temporary
// table where the file can only be read, so that the lists can be read), and the print records
// every column and the triggers that delete a record with the form, employee or company it names.
// The start's upkeep and the print screen run it before any record is read or written. False when
// refused (logged).
bool EnsureContinuationMarks();
// Follows again the print jobs a program that ended meanwhile (or a watch that stopped while the
// printing system still had them) left without an outcome, marking each form or transmittal whose
// jobs completed, and names the forms whose job was never numbered: whether they printed is not
// known. The account is said once, when the jobs have ended. The print screen runs it as it opens.
void ResumePrintJobs();
// One look, without a watch, at the jobs left so: those completed mark their forms, those that
// will not print or that the printing system no longer knows are said; those it still has stay,
// without a word. The print screen runs it when it is activated again and before a print.
void LookAgainAtPrintJobs();
// The program closes (File > Exit, the main window's close): the watches of the jobs end without
// a word, the printing system is let go (the ends its subscriptions hold are read first, within
// the close's short wait), and a form or transmittal whose jobs all completed by then is marked,
// without a word. Every other record stays for the next start, which says what came of it.
void ClosePrinting();
// Whether a job of the form's page (or of a transmittal covering it) is recorded and not ended:
// the printing system may still print it.
bool StillWithThePrinter(TaxForm form, bool transmittal, bool continuation, const FormKey& key);
// Empties Print1095B, Print1095C, Print1095B2 and Print1095C2.
bool ClearPrintTables();

// --- Transmittal print tables --------------------------------------------------------------
// TempPrint1094B: one row for the company with the number of its Print1095B rows.
bool BuildTempPrint1094B(const QString& companyId);
// TempPrint1094C: the count of the company's finished Print1095C rows of form 1 (uncorrected or
// corrected), then the boxes of its stored [1094C] row of that kind.
bool BuildTempPrint1094C(const QString& companyId);
bool BuildTempPrint1094CCorrected(const QString& companyId);

// What Part IV of the company's stored 1094-C (of the correction kind) holds: whether there is
// one, whether its line 21 answers No (no Aggregated ALE Group), and how many other members of
// the group it lists. None when it could not be read (logged).
struct Part4Content {
    bool stored = false;
    bool line21No = false;
    int members = 0;
};
std::optional<Part4Content> Part4Of1094C(const QString& companyId, bool corrected);

// --- Totals line and copy options of the print screen --------------------------------------
// "Total employees: n     Filed: f     Printed: p"; 0 throughout for a company without employees
// or an id that is not one.
QString PrintTotalsText(const QString& companyId, int toPrint, int printed);
struct TotalsControls {
    ui::Label* lblCount = nullptr;
    ui::CheckBox* chkTotal = nullptr;
    ui::Label* lblAnalysis = nullptr;
};
void ShowPrintTotals(const QString& companyId, int toPrint, int printed, const TotalsControls& controls);
void EnableCopyOptions(ui::OptionButton* optA, ui::OptionButton* optB, ui::OptionButton* optC);
void ClearCopyOptions(ui::OptionButton* optA, ui::OptionButton* optB, ui::OptionButton* optC);

// --- Print runs ----------------------------------------------------------------------------
// A step of the caller's between the copies and the template (the saved queries the templates
// read, the text restored in the copies); false stops the run before anything prints.
using BeforeRun = std::function<bool()>;
struct Print1095Options {
    bool corrected = false;      // chkCorrected
    bool irsCopy = false;        // optA
    bool employeeCopy = false;   // optB
    bool continuation = false;   // chkContinuation
};

// How a form is known in the printer's queue and in a run's account: "Form 1095-C, Ann O'Neil",
// "Form 1095-B page 3, ..." (the recipient's name, never a TIN).
QString FormLabel(TaxForm form, const FormKey& key, bool continuation);
// A transmittal as it is known in the queue and in a run's account: "Form 1094-C, Acme".
QString TransmittalLabel(TaxForm form, const QString& companyId);

// One employee's Form 1095 on the tax-form printer: the two print tables emptied, the masked
// copy made, the covered SSNs masked for the employee copy when the choices mask SSNs, the
// template run (blank paper or pre-printed as the choices say), the page printed marked only when
// the job it took has completed (the first page in the form's PRINTED, the continuation page in
// its own mark; the job is followed by the open PrintRun, or a run of its own), the tables
// emptied again. The page is recorded in PrintJobs before its job goes; no room for that record,
// nothing goes. The job carries the form's label. Returns 0 when the printing system took the
// job or may have taken it (its answer came late: the job is followed by its title, and a run goes
// on), the runner's failure number, or -1 when the copy failed; a failure is held for the run.
int PrintForm1095(TaxForm form, const FormKey& key, const Print1095Options& options,
                  const RunnerChoices& choices, const QString& templateName, const BeforeRun& beforeRun = nullptr);
// The same copy of one employee, previewed; nothing is marked.
int PreviewForm1095(TaxForm form, const FormKey& key, const Print1095Options& options,
                    const RunnerChoices& choices, const QString& templateName, const BeforeRun& beforeRun = nullptr);

// A transmittal (1094-B for F1095B, 1094-C for F1095C) on pre-printed paper, or previewed: the
// print tables emptied, the listed forms of the company copied, the transmittal print table
// built, each template run; the forms are marked covered only when the job of every template
// has completed. Returns 0, the first failure number, or -1 when the tables could not be prepared.
int PrintTransmittal(TaxForm form, const QString& companyId, const std::vector<FormKey>& keys, bool corrected,
                     const RunnerChoices& choices, const QStringList& templateNames, const BeforeRun& beforeRun = nullptr);
int PreviewTransmittal(TaxForm form, const QString& companyId, const std::vector<FormKey>& keys, bool corrected,
                       const RunnerChoices& choices, const QString& templateName, const BeforeRun& beforeRun = nullptr);

} // namespace taxprint
