/*
 * Keeps the e-file screen's company lists and captions in step with the database, and sets or
 * clears the marks that say what has been e-filed. Two kinds of mark stand side by side: Filed on
 * a company's EfileLog rows, which splits the two multiple-company lists, and EFILE on the form
 * rows themselves. The set and reset calls are thin wrappers over two shared UPDATE helpers, and
 * MarkUploadedForms joins both marks in one transaction. The list routines read gSelectedFormLink
 * and gSelectedCompany without setting them, so both must match the user's choice before a
 * refresh.
 */
#include "efile/modEfile.h"
#include "efile/EfileSending.h"
#include "efile/frmTaxEfile.h"
#include "app/Lists.h"
#include "app/RunState.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "employees/modDataList.h"
#include "platform/db/Recordset.h"
#include <algorithm>

namespace {

QString Text(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// Form codes also serve as table and column names, which SQL cannot take as bound parameters.
// Callers that put a code into the statement text, or pick a table by it, test it here first.
bool IsFormLink(const QString& link) { return link == QLatin1String("1095B") || link == QLatin1String("1095C"); }

// EFILE of one form or of every form of the company.
bool MarkForms(const QString& table, const QString& mark, long long companyId, const std::optional<RecipientKey>& form,
               const QString& step)
{
    // The table name goes into the text because it cannot be bound; the wrappers below pass only
    // the literals 1095B and 1095C.
    QString sql = QStringLiteral("UPDATE [%1] SET EFILE = ? WHERE COMPFEDID = ?").arg(table);
    std::vector<db::Value> params{mark, db::Value(companyId)};
    // Parameters are matched by position, so the pushes must follow the question marks: mark,
    // company, person, client. Without a form the statement ends at the company and reaches all
    // its rows.
    if (form) {
        sql += QStringLiteral(" AND PERSID = ? AND ID_CLIENT = ?");
        params.push_back(db::Value(form->persId));
        params.push_back(form->idClient);
    }
    return gDatabase().Run(sql, params, step);
}

bool MarkCompany(long long companyId, const QString& formLink, int filed, const QString& step)
{
    // Keyed by company and form code alone, so it also reaches EfileLog rows that FillCompanies
    // leaves out by year or FileIndicator.
    return gDatabase().Run(QStringLiteral("UPDATE EfileLog SET Filed = ? WHERE CompanyID = ? AND TaxForm = ?"),
                           {db::Value(filed), db::Value(companyId), formLink}, step);
}

void FillCompanies(ui::ListBox* list, bool filed)
{
    // Cleared before the query, so a refused one leaves an empty list and not the entries of an
    // earlier form.
    list->Clear();
    // A Null in Filed counts as 0, so a row that was never marked lands in the available list,
    // while -1 lands in the filed one. The LEFT JOIN keeps log rows whose company has no COMPANY
    // row; they just show no office code. Only the comparison operator is spliced in, from two
    // literals.
    RecordsetPtr rs;
    // The office code leads the name, as in the forms' company list: it tells two branches apart.
    if (!gDatabase().OpenSnap(rs,
                              QStringLiteral("SELECT EfileLog.CompanyID, EfileLog.PayerName, COMPANY.OFFICECODE FROM EfileLog "
                                             "LEFT JOIN COMPANY ON COMPANY.COMPANYID = EfileLog.CompanyID "
                                             "WHERE EfileLog.TaxForm = ? AND EfileLog.Pay_Year = '2015' "
                                             "AND IFNULL(EfileLog.Filed, 0) %1 0 AND EfileLog.FileIndicator = 'OO' "
                                             "ORDER BY EfileLog.PayerName, COMPANY.OFFICECODE")
                                  .arg(filed ? QStringLiteral("<>") : QStringLiteral("=")),
                              {gSelectedFormLink}))
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const long long id = rs->Fields(0).value().toLongLong();
        const QString office = QuoteToApostrophe(Text(rs->Fields(2).value())).trimmed();
        const QString name = (office.isEmpty() ? QString() : office + QStringLiteral("   "))
                             + QuoteToApostrophe(Text(rs->Fields(1).value()));
        const QString tabs(4, QLatin1Char('\t'));
        // An available entry is padded by the length of its name, office code included: "NY
        // Acme" has 9 characters and gets 66 blanks after the tabs, and a name of 75 or more gets
        // none. A filed entry has fixed padding whatever its length.
        const QString entry = filed ? QStringLiteral("  ") + name + QString(7, QLatin1Char(' ')) + tabs + QString(7, QLatin1Char(' '))
                                          + QString::number(id)
                                    : QStringLiteral("  ") + name + tabs + QString(qMax(0, 75 - int(name.size())), QLatin1Char(' '))
                                          + QString::number(id);
        list->AddItem(entry);
        // NewIndex refers to the entry just added, so the id has to be attached before the next
        // AddItem.
        list->SetItemData(list->NewIndex(), id);
    }
    gDatabase().CloseSnap(rs);
    app::ScrollToWidestEntry(list);
}

} // namespace

void LoadFormCompanies(frmTaxEfile& f)
{
    // The controls are reset before the early returns, so a missing form code or a refused query
    // leaves them empty and not showing the previous form's companies.
    f.cboPayer->Clear();
    f.lstPayers->Clear();
    f.txtCompID->SetText(QString());
    f.txtCompList->SetText(QStringLiteral("Select Company"));
    const QString code = f.FormCode();
    if (code.isEmpty())
        return;
    // DISTINCT treats Null and an empty text as different values, so a company whose 1095-C forms
    // hold both would otherwise be listed twice.
    gDatabase().Execute(QStringLiteral("UPDATE [%1] SET P_NAME2 = '' WHERE P_NAME2 IS NULL;").arg(code),
                        QStringLiteral("Reset P_NAME2"));
    QString sql;
    if (code == QLatin1String("1095C")) {
        // Names come from the form rows here, so forms of one company that carry different names
        // give one entry per name.
        sql = QStringLiteral("SELECT DISTINCT [1095C].P_NAME, [1095C].P_NAME2, [1095C].COMPFEDID, COMPANY.OFFICECODE FROM [1095C] "
                             "LEFT JOIN COMPANY ON COMPANY.COMPANYID = [1095C].COMPFEDID "
                             "WHERE [1095C].FINISHED <> 0 AND IFNULL([1095C].CORRECTED, '') = '' "
                             "ORDER BY [1095C].P_NAME, COMPANY.OFFICECODE;");
    } else {
        gDatabase().Execute(QStringLiteral("UPDATE [1095B] SET EMPLOYERNAME = '' WHERE EMPLOYERNAME IS NULL;"),
                            QStringLiteral("Reset EMPLOYERNAME"));
        // Names come from COMPANY here; DISTINCT folds a company's many forms into one entry, and
        // the inner join drops companies without a 1095-B form.
        sql = QStringLiteral("SELECT DISTINCT COMPANY.NAME, COMPANY.NAME2, COMPANY.COMPANYID, COMPANY.OFFICECODE FROM COMPANY "
                             "INNER JOIN [1095B] ON COMPANY.COMPANYID = [1095B].COMPFEDID ORDER BY COMPANY.NAME, COMPANY.OFFICECODE;");
    }
    // The Null resets above run in both modes, but only Single Company mode uses the combo box. In
    // the other mode FillCompanies does the filling.
    if (!f.optSingle->Value())
        return;
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, sql))
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const long long id = rs->Fields(2).value().toLongLong();
        // As the forms' company list names it: the office code tells two branches apart.
        f.cboPayer->AddItem(app::CompanyEntry(Text(rs->Fields(3).value()), Text(rs->Fields(0).value()),
                                              Text(rs->Fields(1).value()), id));
        f.cboPayer->SetItemData(f.cboPayer->NewIndex(), id);
        app::KeyCompanyEntry(f.cboPayer, f.cboPayer->NewIndex(), Text(rs->Fields(3).value()), Text(rs->Fields(0).value()));
    }
    gDatabase().CloseSnap(rs);
}

void RefreshCompanyLists(frmTaxEfile& f)
{
    // LoadFormCompanies empties lstPayers, so it has to run before DisplayAvailPayers fills that
    // list.
    if (f.optMultiple->Value()) {
        LoadFormCompanies(f);
        DisplayAvailPayers(f);
        DisplayPayersEfiled(f);
    } else if (f.optSingle->Value()) {
        LoadFormCompanies(f);
        if (!gSelectedCompany.isEmpty())
            f.cboPayer->SetText(gSelectedCompany);
        // Called directly, and after the remembered company is put back, so the handler works on
        // the refilled combo box whether or not a company was remembered.
        f.cboPayer_Click();
    }
    f.ResetListSelection();
}

void DisplayAvailPayers(frmTaxEfile& f) { FillCompanies(f.lstPayers, false); }

void DisplayPayersEfiled(frmTaxEfile& f) { FillCompanies(f.lstPayersEfiled, true); }

// Counts what the list boxes hold, not the database, so it belongs after the lists are filled. The
// captions of the other mode are left as they were.
void UpdateListCounts(frmTaxEfile& f)
{
    f.lblCount->SetVisible(false);
    f.lblCount->SetCaption(QString());
    if (f.optSingle->Value()) {
        f.lblAvailRecipients->SetCaption(QString::number(f.lstPayees->ListCount()) + QStringLiteral(" Employees"));
        f.lblEfiledRecipients->SetCaption(QString::number(f.lstEfiled->ListCount()) + QStringLiteral(" Employees"));
    } else if (f.optMultiple->Value()) {
        f.lblAvailPayers->SetCaption(QString::number(f.lstPayers->ListCount()) + QStringLiteral(" Companies"));
        f.lblEfiledPayers->SetCaption(QString::number(f.lstPayersEfiled->ListCount()) + QStringLiteral(" Companies"));
    }
}

// Builds no SQL: it only replaces the placeholder text in the combo box, so that code reading the
// box later finds a real sort key. A choice already made stays.
void BuildSortClause(frmTaxEfile& f)
{
    if (f.cboSort->Text() == QLatin1String("Sort by"))
        f.cboSort->SetText(QStringLiteral("TIN"));
}

void LoadEfileAccountRow(frmTaxEfile& f)
{
    // An id that begins with six zeros is blanked first, so it does not remain when no stored row
    // replaces it: "0000001" becomes empty.
    if (f.txtUserID->Text().left(6) == QLatin1String("000000"))
        f.txtUserID->SetText(QString());
    RecordsetPtr rs;
    // The table test comes first and short-circuits, so a database without EfileAccount is not
    // queried. The first row overwrites both boxes; with no row they keep their text.
    if (gDatabase().TableExists(QStringLiteral("EfileAccount"))
        && gDatabase().OpenSnap(rs, QStringLiteral("SELECT UserID, PartnerWebAddress FROM EfileAccount;"))) {
        if (!rs->Eof()) {
            f.txtUserID->SetText(Text(rs->Fields(0).value()));
            f.txtPartnerWebAddress->SetText(Text(rs->Fields(1).value()));
        }
        gDatabase().CloseSnap(rs);
    }
    Pause(0);
}

bool SavePartnerWebAddress(const QString& address)
{
    // Updates only: where no row has AccountCreated '-1', no address is stored and no row is
    // added.
    return gDatabase().Run(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = ? WHERE AccountCreated = '-1'"),
                           {address}, QStringLiteral("InsertRec"));
}

bool SetEfiled(long long companyId, const QString& formLink)
{
    return MarkCompany(companyId, formLink, -1, QStringLiteral("SetEFile Companies"));
}

bool ResetEfiled(long long companyId, const QString& formLink)
{
    return MarkCompany(companyId, formLink, 0, QStringLiteral("ResetEFile Companies"));
}

// Leaving out the key widens the mark to every form of the company, so a caller that means one
// form must pass it. The same holds for the three calls below.
bool SetEfiled1095B(long long companyId, const std::optional<RecipientKey>& form)
{
    return MarkForms(QStringLiteral("1095B"), QStringLiteral("Y"), companyId, form, QStringLiteral("SetEfiled 1095B"));
}

bool SetEfiled1095C(long long companyId, const std::optional<RecipientKey>& form)
{
    return MarkForms(QStringLiteral("1095C"), QStringLiteral("Y"), companyId, form, QStringLiteral("SetEfiled 1095C"));
}

bool ResetEfiled1095B(long long companyId, const std::optional<RecipientKey>& form)
{
    return MarkForms(QStringLiteral("1095B"), QStringLiteral("N"), companyId, form, QStringLiteral("ResetEfiled 1095B"));
}

bool ResetEfiled1095C(long long companyId, const std::optional<RecipientKey>& form)
{
    return MarkForms(QStringLiteral("1095C"), QStringLiteral("N"), companyId, form, QStringLiteral("ResetEfiled 1095C"));
}

bool ResetRecipientEfileFlag(const QString& formLink, long long companyId, const std::optional<RecipientKey>& form)
{
    if (formLink == QLatin1String("1095B"))
        return ResetEfiled1095B(companyId, form);
    if (formLink == QLatin1String("1095C"))
        return ResetEfiled1095C(companyId, form);
    // A code with no form table here counts as done, so the caller does not take it for a failed
    // reset.
    return true;
}

bool MarkUploadedForms(const QString& formLink, const std::vector<FormKey>& forms, QString* error)
{
    // Carries the outcome: each way to fail puts its reason here, and an empty text at the end
    // means the marks were committed.
    QString why;
    if (!IsFormLink(formLink))
        why = QStringLiteral("No form of the e-file run.");
    else {
        try {
            // Opened before the first change. Leaving the block without Commit, by a refused
            // statement or an exception, undoes the marks and the removed sending records
            // together.
            db::Transaction work(gDatabase().GetDBHandle());
            bool ok = true;
            std::vector<long long> companies;
            db::Database* d = gDatabase().GetDBHandle();
            // Looked up once for the whole run; a database without this table has no sending
            // records to remove.
            const bool recorded = d && d->TableExists(QStringLiteral("EfileSending"));
            for (const FormKey& k : forms) {
                // The record of the sending goes with the mark: one or the other stands.
                if (recorded)
                    ForgetSendingOf(*d, formLink, k);
                const RecipientKey form{k.persId, k.idClient};
                // Once a statement is refused, ok stays false and no further mark is tried. Taking
                // every other code as 1095C holds only because IsFormLink has already refused the
                // rest.
                ok = ok && (formLink == QLatin1String("1095B") ? SetEfiled1095B(k.companyId, form) : SetEfiled1095C(k.companyId, form));
                // Each company is kept once, since its EfileLog rows need one update however many
                // forms it has: forms of companies 7, 7 and 9 give three EFILE updates and two
                // Filed updates.
                if (std::find(companies.begin(), companies.end(), k.companyId) == companies.end())
                    companies.push_back(k.companyId);
            }
            for (long long id : companies)
                ok = ok && SetEfiled(id, formLink);
            if (!ok)
                why = QStringLiteral("The e-filed marks could not be stored.");
            else if (!work.Commit())
                why = work.Error();
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
    }
    if (!why.isEmpty()) {
        WriteErrorLog(false, QStringLiteral("MarkUploadedForms: ") + why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void CollectEfiledEmployees(long long companyId, const QString& formLink)
{
    const QString step = QStringLiteral("Collect Efiled");
    // Emptied before the code is tested, so an unsupported code cannot leave the employees of an
    // earlier call behind.
    gDatabase().Execute(QStringLiteral("DELETE FROM TempInfo;"), step);
    if (!IsFormLink(formLink))
        return;
    // The code is used twice: spliced in as PERSON's column name, which the test above permits,
    // and bound as the CONTROLID value. The bound values therefore run company, code, company. A
    // Null in the form column fails the comparison, so that employee is left out.
    gDatabase().Run(QStringLiteral("INSERT INTO TempInfo (COMPANYID, NAME, SSN, FNAME, LNAME, EE_NAME2, CONTROLID) "
                                   "SELECT ?, '', SSN, FNAME, LNAME, NAME2, ? FROM PERSON "
                                   "WHERE PERSON.COMPANYID = ? AND PERSON.[%1] <> 0")
                        .arg(formLink),
                    {db::Value(companyId), formLink, db::Value(companyId)}, step);
    // The EXISTS test keeps NAME at the empty text from the insert when the company has no COMPANY
    // row; without it the subquery would set Null.
    gDatabase().Run(QStringLiteral("UPDATE TempInfo SET NAME = (SELECT C.NAME FROM COMPANY C WHERE C.COMPANYID = TempInfo.COMPANYID) "
                                   "WHERE COMPANYID = ? AND EXISTS (SELECT 1 FROM COMPANY C WHERE C.COMPANYID = TempInfo.COMPANYID)"),
                    {db::Value(companyId)}, step);
}

void FitDropDownHeight(ui::ComboBox* combo) { app::WidenDropDown(combo); }
