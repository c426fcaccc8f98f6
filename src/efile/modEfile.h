// The e-file screen's list routines and e-filed marks: the company lists of the chosen form, the
// count captions over the four lists, the stored account values the screen shows, the e-filed
// mark of a company in EfileLog and of form rows (EFILE), and the employees of an e-filed company
// for the e-filed list window. Every value reaches its statement as a bound parameter.
#pragma once
#include "efile/modCreateEfileIRS.h"
#include <QString>
#include <optional>
#include <vector>

class frmTaxEfile;
namespace ui {
class ComboBox;
}

// Empties cboPayer and lstPayers, txtCompID, and shows "Select Company"; in Single Company mode
// fills cboPayer with the companies of the chosen form (1095-C: finished, uncorrected forms;
// 1095-B: any form). Each entry: name, a blank, second name, 100 blanks, the id (item data).
void LoadFormCompanies(frmTaxEfile& f);
// Rebuilds the lists of the current mode and ends with ResetListSelection.
void RefreshCompanyLists(frmTaxEfile& f);
// lstPayers / lstPayersEfiled from the 2015 "OO" rows of EfileLog of gSelectedFormLink, not filed
// or filed. The list scrolls sideways as far as its widest entry.
void DisplayAvailPayers(frmTaxEfile& f);
void DisplayPayersEfiled(frmTaxEfile& f);
// The count captions ("3 Employees", "2 Companies") of the mode; lblCount hidden and emptied.
void UpdateListCounts(frmTaxEfile& f);
// "Sort by" becomes "TIN" before a Single Company run.
void BuildSortClause(frmTaxEfile& f);
// txtUserID (when empty) and txtPartnerWebAddress from the stored account row.
void LoadEfileAccountRow(frmTaxEfile& f);
// Stores the partner address in the created account row. False when refused (logged).
bool SavePartnerWebAddress(const QString& address);

// Filed -1 (SetEfiled) or 0 (ResetEfiled) on every EfileLog row of the company and form code,
// whatever its year. False when refused (logged).
bool SetEfiled(long long companyId, const QString& formLink);
bool ResetEfiled(long long companyId, const QString& formLink);

// EFILE 'Y' (Set) or 'N' (Reset) on one form of the company, or on every form of it when no form
// is given. False when refused (logged).
bool SetEfiled1095B(long long companyId, const std::optional<RecipientKey>& form = std::nullopt);
bool SetEfiled1095C(long long companyId, const std::optional<RecipientKey>& form = std::nullopt);
bool ResetEfiled1095B(long long companyId, const std::optional<RecipientKey>& form = std::nullopt);
bool ResetEfiled1095C(long long companyId, const std::optional<RecipientKey>& form = std::nullopt);
// The reset of the form code: ResetEfiled1095B or ResetEfiled1095C (other codes change nothing).
bool ResetRecipientEfileFlag(const QString& formLink, long long companyId,
                             const std::optional<RecipientKey>& form = std::nullopt);

// After a successful upload, as one unit: EFILE 'Y' on exactly the forms given and Filed -1 for
// their companies, and the record of their sending (EfileSending.h) removed. False, with nothing
// changed, when a statement is refused.
bool MarkUploadedForms(const QString& formLink, const std::vector<FormKey>& forms, QString* error = nullptr);

// TempInfo rebuilt with one row per employee of the company that has the form (PERSON's yes/no
// column of the code), the company's NAME in each row. Other form codes leave TempInfo empty.
void CollectEfiledEmployees(long long companyId, const QString& formLink);

// A drop-down of 9 entries or more opens up to 16 entries high.
void FitDropDownHeight(ui::ComboBox* combo);
