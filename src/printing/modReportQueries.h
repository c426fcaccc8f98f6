// What the company, employee and summary reports read: the Master Database work tables, and the
// saved queries (views) the list templates name. Stored text keeps a double quote for each
// apostrophe; the views and work tables show the apostrophe instead, so a report never rewrites
// the stored rows of COMPANY, PERSON or the form tables to print them.
#pragma once
#include <QString>

namespace reports {

// The texts of the reports screen's boxes that decide a report, as the user left them.
struct ReportChoice {
    QString kind;                  // "Master Database Report", "Company/Employee Report", "Summary Report", ...
    bool allCompanies = true;      // "All Companies" chosen (or no company)
    long long companyId = 0;       // the chosen company's COMPANYID
    bool allEmployees = true;      // "All Employees" chosen
    long long persId = 0;          // the chosen employee's PERSID
    QString sort;                  // "TIN", "First Name", "Last Name" or "Select Sort Option"
};

// The report kinds and fixed texts of the screen.
inline const QString kMasterReport = QStringLiteral("Master Database Report");
inline const QString kCompanyEmployeeReport = QStringLiteral("Company/Employee Report");
inline const QString kSummaryReport = QStringLiteral("Summary Report");
inline const QString kTotalsReport = QStringLiteral("Totals Report");   // typed only; never listed
inline const QString kNoSortChosen = QStringLiteral("Select Sort Option");

// The statements of the saved queries. `form` is 'B' or 'C'.
QString SysInfoSql(const ReportChoice& choice);
QString MasterPayerSql(const QString& sort);
QString MasterPayeeSql(const QString& sort);
// 1095B_Info, 1095C_Info: the finished, non-void forms, each row with VOID_FORMS (the VOID forms of
// its company the report leaves out) and VOID_TOTAL (those of the whole choice).
QString InfoSql(char form, const ReportChoice& choice);
QString ContinuationInfoSql(char form, const ReportChoice& choice);  // 1095B2_Info, 1095C2_Info
QString InfoQueryName(char form);                                    // "1095B_Info"
// The statement counting the VOID forms of the choice (company and employee), which the summary
// leaves out, and that count (0 when it cannot be read, logged).
QString VoidFormsSql(char form, const ReportChoice& choice);
long long VoidFormsLeftOut(char form, const ReportChoice& choice);
QString ContinuationInfoQueryName(char form);                        // "1095B2_Info"

// Makes the saved query `name` with sql, replacing one of that name. False, with the cause logged
// and given back in error, when the engine refuses it; the old query is then kept.
bool ReplaceQuery(const QString& name, const QString& sql, QString* error = nullptr);
// Removes the saved query when there is one.
void DropQuery(const QString& name);
// Whether the saved query (or table) exists and has a row; false when it cannot be read.
bool HasRows(const QString& name);

// Empties and refills TempPayer from COMPANY (a company without an EIN under its SSN), every text
// shown with its apostrophes. One unit of work: on failure nothing changes, error holds the cause.
bool FillTempPayer(QString* error = nullptr);
// Empties and refills RecipientTemp with the master-list payees who are not employees and every
// employee (those without a state with their foreign address line in Email). One unit of work.
bool FillRecipientTempAll(QString* error = nullptr);

// SQL text of `expr` with each double quote shown as an apostrophe.
QString Decoded(const QString& expr);

} // namespace reports
