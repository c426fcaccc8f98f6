/*
 * Fills the recipient pick-lists of the print and e-file screens and explains empty ones. A filler
 * builds its SELECT from small SQL pieces that share one row source, and Fill runs it for the
 * chosen company, adding an entry to the list box and a key to KeyStore for each row.
 * RecipientKeyAt and SelectedRecipientKeys later read those keys back by position, so the list
 * must not be changed by others between filling and reading. EmptyListsMessage counts forms with
 * the same pieces, so its reasons follow the conditions of the lists.
 */
#include "printing/modDisplaypayees.h"
#include "printing/modTaxPrint.h"
#include "app/Lists.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListBox.h"
#include <map>

namespace taxprint {

namespace {

// The keys of each filled list, in entry order. A list's keys are replaced by every fill.
std::map<const ui::ListBox*, std::vector<RecipientKey>>& KeyStore()
{
    // One store serves the whole program and is keyed by the list's address. A list that goes away
    // must be forgotten through ForgetRecipientKeys, or a later list at the same address would
    // meet its old keys.
    static std::map<const ui::ListBox*, std::vector<RecipientKey>> store;
    return store;
}

// The table names carry their brackets because they begin with a digit.
struct Names {
    QString form, form2, firstContinuationLine;
};

Names NamesOf(ListForm form)
{
    // A transmittal has no recipients of its own, so it lists the rows of the matching 1095 table:
    // F1094B reads [1095B], and F1094C reads [1095C].
    const bool b = form == ListForm::F1095B || form == ListForm::F1094B;
    return b ? Names{QStringLiteral("[1095B]"), QStringLiteral("[1095B2]"), QStringLiteral("PART4_29A")}
             : Names{QStringLiteral("[1095C]"), QStringLiteral("[1095C2]"), QStringLiteral("PART3_23A")};
}

// The employee's row and the form row of the chosen company.
QString RowSource(const Names& n)
{
    // The form name serves twice: as the table, and as the PERSON column that must be non-zero, as
    // in PERSON.[1095B] <> 0. The text ends with a blank so that further conditions can be
    // appended directly, and its single '?' takes the company id.
    return QStringLiteral("FROM PERSON, %1 WHERE PERSON.COMPANYID = %1.COMPFEDID AND PERSON.PERSID = %1.PERSID "
                          "AND PERSON.%1 <> 0 AND %1.COMPFEDID = ? ")
        .arg(n.form);
}

// The form's own continuation page is in use. It is matched on the whole key, so that an employee
// with several forms is listed once per form and never with a sibling's page.
QString ContinuationInUse(const Names& n)
{
    // A continuation page counts as in use when its first line is filled; IFNULL makes a Null line
    // the same as an empty one.
    return QStringLiteral("AND EXISTS (SELECT 1 FROM %2 WHERE %2.PERSID = %1.PERSID AND %2.ID_CLIENT = %1.ID_CLIENT "
                          "AND %2.COMPFEDID = %1.COMPFEDID AND IFNULL(%2.%3, '') <> '') ")
        .arg(n.form, n.form2, n.firstContinuationLine);
}

// The form's continuation page has been printed (its mark in PrintedContinuation).
QString ContinuationPrinted(const Names& n)
{
    // The FORM column holds the name without brackets, so '[1095B]' is compared as '1095B'. There
    // is no leading AND, because the caller puts either AND or AND NOT in front.
    return QStringLiteral("EXISTS (SELECT 1 FROM PrintedContinuation WHERE PrintedContinuation.FORM = '%1' "
                          "AND PrintedContinuation.COMPFEDID = %2.COMPFEDID AND PrintedContinuation.PERSID = %2.PERSID "
                          "AND PrintedContinuation.ID_CLIENT = %2.ID_CLIENT) ")
        .arg(QString(n.form).remove(QLatin1Char('[')).remove(QLatin1Char(']')), n.form);
}

QString Corrected(const Names& n, bool corrected)
{
    // An uncorrected form may hold Null or an empty text, so both are matched; a plain comparison
    // with '' would lose the Null rows.
    return corrected ? QStringLiteral("AND %1.CORRECTED = 'X' ").arg(n.form)
                     : QStringLiteral("AND IFNULL(%1.CORRECTED, '') = '' ").arg(n.form);
}

QString PrintSort(const Names& n, const QString& sort)
{
    // The untouched prompt of the sort box sorts like TIN. ID_CLIENT comes last in these orders,
    // so several forms of one employee keep a steady sequence. Any other text gives no ORDER BY.
    if (sort == QLatin1String("Select Sort Option") || sort == QLatin1String("TIN"))
        return QStringLiteral("ORDER BY PERSON.SSN, %1.ID_CLIENT").arg(n.form);
    if (sort == QLatin1String("First Name"))
        return QStringLiteral("ORDER BY PERSON.FNAME, PERSON.LNAME, %1.ID_CLIENT").arg(n.form);
    if (sort == QLatin1String("Last Name"))
        return QStringLiteral("ORDER BY PERSON.LNAME, PERSON.FNAME, %1.ID_CLIENT").arg(n.form);
    return QString();
}

// Runs one list statement and fills the list box and its keys from it. The statement must return
// the name at nameColumn, PERSID right after it and ID_CLIENT after that, and must take the
// company id as its one parameter.
bool Fill(ui::ListBox* list, const QString& sql, const QString& companyId, int nameColumn, const QString& step)
{
    // List and keys are emptied before any check, so each early return leaves an empty list with
    // no keys from an earlier company.
    list->Clear();
    KeyStore()[list].clear();
    long long id = 0;
    if (sql.isEmpty() || !ParseId(companyId, &id))
        return false;
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return false;
    // Keys are gathered apart and reach the store only after the last row. A failure half-way
    // clears the list and leaves the stored keys empty, so the two never disagree.
    std::vector<RecipientKey> keys;
    try {
        auto rs = db->OpenRecordset(sql, {db::Value(id)}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            RecipientKey key;
            key.persId = rs->Fields(nameColumn + 1).value().toLongLong();
            key.idClient = QString() + rs->Fields(nameColumn + 2).toString();
            key.companyId = id;
            list->AddItem(RecipientEntry(QString() + rs->Fields(nameColumn).toString(), key.persId, key.idClient));
            // The item data repeats PERSID so that RecipientKeyAt can check that an entry still
            // stands beside its own key.
            list->SetItemData(list->NewIndex(), key.persId);
            keys.push_back(key);
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(step, e);
        list->Clear();
        return false;
    }
    // Wide names can be scrolled into view.
    list->SetHorizontalExtent(300 * 15);
    KeyStore()[list] = std::move(keys);
    return true;
}

const QString kBreak = QStringLiteral("\r\n\r\n");

// The company's forms of the list's kind that meet the conditions, counted as the lists count them
// (with their employee); -1 when they could not be counted (logged).
long long CountForms(const Names& n, long long companyId, const QString& conditions)
{
    // The result -1 is kept apart from 0 because the callers test for exactly 0: a count that
    // failed must not be reported as "no such form".
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return -1;
    try {
        return db->Scalar(QStringLiteral("SELECT COUNT(*) ") + RowSource(n) + conditions, {db::Value(companyId)}).toString().toLongLong();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("EmptyListsMessage"), e);
        return -1;
    }
}

// Whether the company has a stored transmittal (a 1094-C of the correction kind; a 1094-B).
bool TransmittalSaved(bool formC, long long companyId, bool corrected)
{
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return false;
    try {
        // The correction kind is matched for a 1094-C alone; for a 1094-B the corrected argument
        // is not read.
        const db::Value n = formC ? db->Scalar(QStringLiteral("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = ? AND IFNULL(CORRECTED, '') = ?"),
                                               {db::Value(companyId), corrected ? QStringLiteral("X") : QString()})
                                  : db->Scalar(QStringLiteral("SELECT COUNT(*) FROM [1094B] WHERE COMPFEDID = ?"), {db::Value(companyId)});
        return n.toString().toLongLong() > 0;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("EmptyListsMessage"), e);
        return false;
    }
}

} // namespace

// Finds the first reason why the lists are empty by counting with ever more conditions, from all
// forms of the company down to the ones a transmittal covers. The order matters: a later test
// takes for granted that the earlier ones found forms, so its message names the condition that
// really emptied the lists.
QString EmptyListsMessage(const PrintListChoice& c)
{
    if (!c.form)
        return QStringLiteral("No tax form is selected!") + kBreak + QStringLiteral("Please select a tax form.");
    const ListForm form = *c.form;
    const bool transmittal = form == ListForm::F1094B || form == ListForm::F1094C;
    const bool isC = form == ListForm::F1095C || form == ListForm::F1094C;
    const QString forms = isC ? QStringLiteral("1095-C") : QStringLiteral("1095-B");
    const QString transmittalName = isC ? QStringLiteral("1094-C") : QStringLiteral("1094-B");
    // The transmittal is named by its code here, as the screen always named it.
    const QString noInformation = QStringLiteral("No ") + (transmittal ? QString(transmittalName).remove(QLatin1Char('-')) : forms)
                                  + QStringLiteral(" tax information for this company!") + kBreak
                                  + QStringLiteral("Please select a proper tax form.");
    const QString noFinished = QStringLiteral("No finished %1 for this company!").arg(forms) + kBreak
                               + QStringLiteral("Please complete and save its %1 forms first.").arg(forms);
    long long id = 0;
    if (!ParseId(c.companyId, &id))
        return noInformation;
    const Names n = NamesOf(form);
    const auto count = [&](const QString& conditions) { return CountForms(n, id, conditions); };

    const long long all = count(QString());
    // A failed count (-1) ends here too, with the general message; the hint about a saved
    // transmittal needs a true zero.
    if (all <= 0) {
        if (all == 0 && transmittal && TransmittalSaved(isC, id, c.corrected))
            return QStringLiteral("No %1 tax information for this company!").arg(forms) + kBreak
                   + QStringLiteral("Its %1 has no forms to transmit.").arg(transmittalName);
        return noInformation;
    }
    // This condition stays part of the counts below, so the reasons speak of the chosen correction
    // kind alone.
    const QString kind = Corrected(n, c.corrected);
    if (count(kind) == 0)
        return c.corrected ? QStringLiteral("No corrected %1 for this company!").arg(forms) + kBreak
                                 + QStringLiteral("Untick \"Correction\" to list its forms.")
                           : QStringLiteral("Every %1 of this company is marked corrected!").arg(forms) + kBreak
                                 + QStringLiteral("Tick \"Correction\" to list them.");
    if (!transmittal) {
        // Only the 1095 lists heed the continuation box, so it is tested inside this branch.
        if (c.continuation && count(kind + ContinuationInUse(n)) == 0)
            return QStringLiteral("No %1 of this company has a continuation form!").arg(forms) + kBreak
                   + QStringLiteral("Untick \"Continuation Form\" to list its forms.");
        // The top list holds the finished forms not printed, the bottom one the printed forms.
        return noFinished;
    }
    const QString finished = QStringLiteral("AND %1.FINISHED <> 0 ").arg(n.form);
    if (count(kind + finished) == 0)
        return noFinished;
    // From here on the company has finished forms of the chosen kind, so a missing transmittal is
    // the next possible cause.
    if (!TransmittalSaved(isC, id, c.corrected))
        return QStringLiteral("No %1%2 is saved for this company!").arg(c.corrected ? QStringLiteral("corrected ") : QString(), transmittalName)
               + kBreak + QStringLiteral("Please save its %1 first.").arg(transmittalName);
    // A transmittal covers the forms printed for the IRS (any copy of a 1095-B marks it so).
    const QString printed = QStringLiteral("AND %1.PRINTED <> 0 AND %1.YEAR IN ('94', '%2') ")
                                .arg(n.form, isC ? QStringLiteral("C94") : QStringLiteral("B94"));
    if (count(kind + finished + printed) == 0)
        return (isC ? QStringLiteral("The 1095-C IRS copies are not printed yet!") : QStringLiteral("The 1095-B forms are not printed yet!"))
               + kBreak + QStringLiteral("Please print them before the %1.").arg(transmittalName);
    // The top list takes 1095-C rows with EFILE = 'N', which passes over Null as well. IFNULL
    // makes the Null rows count here, so they are explained by this message too.
    if (isC && count(kind + finished + printed + QStringLiteral("AND IFNULL(%1.EFILE, '') <> 'N' ").arg(n.form)) > 0)
        return QStringLiteral("The printed 1095-C forms are selected for e-file!") + kBreak
               + QStringLiteral("Their 1094-C goes with the e-file.");
    // Reached when none of the tests explains the empty lists.
    return noInformation;
}

QString RecipientEntry(const QString& nameList, long long persId, const QString& idClient)
{
    // For the name O"HARA, PERSID 1042 and ID_CLIENT 7 the entry is two spaces, O'HARA, three
    // TABs, twelve spaces and "1042,7". The tabs and spaces push the keys to the right, away from
    // the name.
    return QStringLiteral("  ") + QuoteToApostrophe(nameList) + QStringLiteral("\t\t\t") + QString(12, QLatin1Char(' '))
           + QString::number(persId) + QLatin1Char(',') + idClient;
}

// Builds the statement of the upper list (forms waiting for a run) or the lower one (forms already
// done). It returns an empty text when no form is chosen, which Fill answers with an empty list
// and false.
QString PrintListSql(bool topList, const PrintListChoice& c)
{
    if (!c.form)
        return QString();
    const Names n = NamesOf(*c.form);
    const bool is1095 = *c.form == ListForm::F1095B || *c.form == ListForm::F1095C;
    const bool isC = *c.form == ListForm::F1095C || *c.form == ListForm::F1094C;
    // A ticked continuation box has no effect on the transmittal lists.
    const bool continuation = is1095 && c.continuation;
    QString sql = QStringLiteral("SELECT %1.R_SSN, PERSON.NameList, PERSON.PERSID, %1.ID_CLIENT ").arg(n.form) + RowSource(n);
    const QString printed = QStringLiteral("AND %1.PRINTED <> 0 ").arg(n.form);
    const QString notPrinted = QStringLiteral("AND IFNULL(%1.PRINTED, 0) = 0 ").arg(n.form);
    const QString finished = QStringLiteral("AND %1.FINISHED <> 0 ").arg(n.form);
    const QString notEfiled = QStringLiteral("AND %1.EFILE = 'N' ").arg(n.form);
    if (is1095 && continuation) {
        // The continuation page is printed in runs of its own and carries its own mark.
        sql += finished + ContinuationInUse(n) + (topList ? QStringLiteral("AND NOT ") : QStringLiteral("AND ")) + ContinuationPrinted(n);
    } else if (is1095) {
        // An e-filed form is still furnished to the employee: it waits in the top list like any
        // other; only its IRS copy is guarded, when the print run starts.
        sql += topList ? notPrinted + finished : printed;
    } else if (topList) {
        // For a transmittal, "waiting" means that its 1095 forms are printed and finished and
        // carry YEAR '94'; the lower list looks for 'B94' or 'C94' instead. The 1095-C rows must
        // also have EFILE = 'N'.
        sql += printed + finished;
        if (isC)
            sql += notEfiled;
        sql += QStringLiteral("AND %1.YEAR = '94' ").arg(n.form);
    } else {
        sql += printed + QStringLiteral("AND %1.YEAR = '%2' ").arg(n.form, isC ? QStringLiteral("C94") : QStringLiteral("B94"));
    }
    // The sort must come last, since no condition may follow ORDER BY.
    return sql + Corrected(n, c.corrected) + PrintSort(n, c.sort);
}

QString EfileListSql(bool efiledList, const EfileListChoice& c)
{
    if (!c.form || !(*c.form == ListForm::F1095B || *c.form == ListForm::F1095C))
        return QString();
    const Names n = NamesOf(*c.form);
    QString sql = QStringLiteral("SELECT PERSON.NameList, PERSON.PERSID, %1.ID_CLIENT ").arg(n.form) + RowSource(n);
    // The e-filed list shows corrected and uncorrected forms together; the correction choice
    // narrows the other list only.
    if (efiledList)
        sql += QStringLiteral("AND %1.EFILE = 'Y' ").arg(n.form);
    else
        sql += QStringLiteral("AND %1.EFILE = 'N' ").arg(n.form) + Corrected(n, c.corrected);
    // The two lists' sort prompts differ in the case of one letter and the comparison is
    // case-sensitive, so each list needs its own spelling. The prompt sorts like TIN.
    const QString bySsn = efiledList ? QStringLiteral("Sort by") : QStringLiteral("Sort By");
    if (c.sort == QLatin1String("TIN") || c.sort == bySsn)
        sql += QStringLiteral("ORDER BY PERSON.SSN, PERSON.LNAME");
    else if (c.sort == QLatin1String("First Name"))
        sql += QStringLiteral("ORDER BY PERSON.FNAME, PERSON.LNAME");
    else if (c.sort == QLatin1String("Last Name"))
        sql += QStringLiteral("ORDER BY PERSON.LNAME, PERSON.FNAME");
    return sql;
}

bool DisplayPayeesToPrint(ui::ListBox* list, const PrintListChoice& choice)
{
    // The name is column 1 here because the print statement selects R_SSN before it; the e-file
    // statement starts with the name, so its fillers pass 0.
    return Fill(list, PrintListSql(true, choice), choice.companyId, 1, QStringLiteral("DisplayPayeesToPrint"));
}

bool DisplayPayeesPrinted(ui::ListBox* list, const PrintListChoice& choice)
{
    return Fill(list, PrintListSql(false, choice), choice.companyId, 1, QStringLiteral("DisplayPayeesPrinted"));
}

bool DisplayPayeesToEfile(ui::ListBox* list, const EfileListChoice& choice)
{
    const bool filled = Fill(list, EfileListSql(false, choice), choice.companyId, 0, QStringLiteral("DisplayPayeesToEfile"));
    // Runs after a failed fill as well, when the list is empty.
    app::ScrollToWidestEntry(list);
    return filled;
}

bool DisplayPayeesEfiled(ui::ListBox* list, const EfileListChoice& choice)
{
    const bool filled = Fill(list, EfileListSql(true, choice), choice.companyId, 0, QStringLiteral("DisplayPayeesEfiled"));
    app::ScrollToWidestEntry(list);
    return filled;
}

std::optional<RecipientKey> RecipientKeyAt(const ui::ListBox* list, int index)
{
    // A key is given only if the list still looks as Fill left it: as many entries as keys, and
    // the entry's item data equal to the key's PERSID. With five keys and four entries left, no
    // index gives a key, since positions may have moved. The lookup uses find, so asking about an
    // unknown list adds nothing to the store.
    auto it = KeyStore().find(list);
    if (!list || it == KeyStore().end() || index < 0 || index >= int(it->second.size())
        || list->ListCount() != int(it->second.size()) || list->ItemData(index) != it->second[size_t(index)].persId)
        return std::nullopt;
    return it->second[size_t(index)];
}

std::vector<RecipientKey> SelectedRecipientKeys(const ui::ListBox* list)
{
    std::vector<RecipientKey> keys;
    // A selected entry without a valid key is left out, so the result can be shorter than the
    // selection. A null list gives an empty result.
    for (int i = 0; list && i < list->ListCount(); ++i)
        if (list->Selected(i))
            if (auto key = RecipientKeyAt(list, i))
                keys.push_back(*key);
    return keys;
}

void ForgetRecipientKeys(const ui::ListBox* list) { KeyStore().erase(list); }

} // namespace taxprint
