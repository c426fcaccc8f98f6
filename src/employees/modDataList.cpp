/*
 * Fills the lists of the data list screen from the database and answers questions about its
 * company, its employees and the payee picked in it. The list fills look for the open data list,
 * leave when it is closed or names no company, and take the company from its controls.
 * FillEmployeeList rebuilds the shared table RecipientTemp step by step and reads its lines back
 * from it, while FillTransmittalRecipients empties that table and reads the employees directly.
 * The lines end in ids, so their layout is also the key by which an entry is known. Failures are
 * logged, shown or thrown depending on the method.
 */
#include "employees/modDataList.h"
#include "app/Lists.h"
#include "data/Services.h"
#include "data/DBObj.h"
#include "data/SqlHelp.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "employees/OpenScreen.h"
#include "employees/frmDataList.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "app/MainWindowParts.h"
#include "app/Screens.h"
#include <QFontMetrics>
#include <QStringBuilder>

QString gSelectedFormLink;
QString gTransmittalCompany;
short gFormSaved = 0;
short gNewFormAdded = 0;

namespace {

// Once an entry of a list is wider than nothing, both lists of that filler scroll sideways over a
// fixed extent. Each list keeps its own: a data list opened again starts without one.
void WidenLists(ui::ListBox* shown, ui::ListBox* copy, const QString& entry, int pixels)
{
    // The width is given in pixels, but the lists keep their extent in twips, so it is converted
    // before any comparison.
    const int extent = ui::PixelsToTwips(pixels);
    // Once both lists have the extent, later entries leave here without being measured, which
    // keeps a fill of thousands of rows quick. An entry wider than the extent therefore does not
    // widen the lists further.
    if (shown->HorizontalExtent() == extent && copy->HorizontalExtent() == extent)
        return;
    const int width = ui::PixelsToTwips(QFontMetrics(shown->Font()).horizontalAdvance(entry));
    if (width > shown->HorizontalExtent()) {
        shown->SetHorizontalExtent(extent);
        copy->SetHorizontalExtent(extent);
    }
}

// The company id of the data list as the statements write it; false when it holds no id.
bool CompanyIdOf(const frmDataList* list, qint32& id)
{
    return IdFromText(list->txtCompID->Text(), id);
}

void SetMainPointer(int pointer) { app::SetMainPointer(pointer); }

// Turns a missing database handle into a db::Error, so that callers can use the reference at once
// and a closed database takes the same path as a failed query.
db::Database& Handle()
{
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        throw db::Error(db::errObjectInvalid, QStringLiteral("The database is not open."));
    return *handle;
}

// Lists the finished forms of the shown company. The code is both the table name and the choice of
// the screen to clear afterwards. Errors, an unreadable company id included, go on to the caller,
// whereas FillEmployeeList logs its own.
void FillFinishedList(const QString& code)
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list || list->txtCompID->Text().isEmpty())
        return;
    qint32 id = 0;
    if (!CompanyIdOf(list, id))
        throw db::Error(db::errTypeMismatch, QStringLiteral("Type mismatch"));

    // The column is picked from three fixed names and never taken from the box, because it is put
    // into the statement as text. Any other text in the box is set back to "TIN", so that the box
    // agrees with the order shown.
    QString sortColumn = QStringLiteral("R_SSN");
    const QString sort = list->cboSort->Text();
    if (sort == QLatin1String("First Name"))
        sortColumn = QStringLiteral("R_FNAME");
    else if (sort == QLatin1String("Last Name"))
        sortColumn = QStringLiteral("R_LNAME");
    else if (sort != QLatin1String("TIN"))
        list->cboSort->SetText(QStringLiteral("TIN"));

    list->lstFinishedW2->Clear();
    list->lstBottomSearch->Clear();
    const QString table = QLatin1Char('[') + code + QLatin1Char(']');
    // The multi-argument arg fills all places in one pass. PERSID and ID_CLIENT after the sort
    // column give forms with equal names or TINs a fixed order.
    auto rs = Handle().OpenRecordset(QStringLiteral("SELECT R_FNAME, R_LNAME, R_SSN, FINISHED, PERSID, ID_CLIENT FROM %1 "
                                                    "INNER JOIN COMPANY ON %1.COMPFEDID = COMPANY.COMPANYID WHERE "
                                                    "(COMPANY.COMPANYID)= %2 AND FINISHED <> 0  ORDER BY %1.%3, PERSID, ID_CLIENT;")
                                         .arg(table, QString::number(id), sortColumn),
                                     db::dbOpenSnapshot);
    // The entries go into both lists in one step; those read before a failure still show.
    QStringList entries;
    // Both lists take the same entries after both were emptied, so an entry has the same position
    // in each.
    const auto show = [&] {
        list->lstFinishedW2->AddItems(entries);
        list->lstBottomSearch->AddItems(entries);
    };
    try {
        while (!rs->Eof()) {
            // Last name first whatever the sort; 70 blanks keep the names out of the key at the end.
            // The entry is put together in one piece (a company may have thousands).
            static const QString kGap(70, QLatin1Char(' '));
            // Employee 12 with form 1 becomes "  123-45-6789 :  Doe, Ann", then the 70 blanks,
            // then "12, 1".
            const QString entry = QLatin1String("  ") % rs->Fields(2).toString() % QLatin1String(" :  ")
                                  % QuoteToApostrophe(rs->Fields(1).toString()) % QLatin1String(", ")
                                  % QuoteToApostrophe(rs->Fields(0).toString()) % kGap
                                  % QString::number(rs->Fields(4).toLongLong()) % QLatin1String(", ") % rs->Fields(5).toString();
            entries.append(entry);
            WidenLists(list->lstFinishedW2, list->lstBottomSearch, entry, 300);
            rs->MoveNext();
        }
    } catch (...) {
        show();
        throw;
    }
    show();
    rs->Close();

    // Every code but 1095B falls into the 1095-C branch, so a further form code would need a
    // branch of its own here.
    if (code == QLatin1String("1095B")) {
        if (Screen1095B* s = OpenScreen1095B())
            s->Clear1095Bholder();
    } else if (Screen1095C* s = OpenScreen1095C()) {
        s->Clear1095Cform();
    }
}

} // namespace

void ShowDataList() { frmDataListForm()->Show(); }

QString CompanyEntry(const QString& officeCode, const QString& name, const QString& name2, long long companyId)
{
    return app::CompanyEntry(officeCode, name, name2, companyId);
}

// Reads the id from the last nine characters of an entry, so nothing may follow the id there. A
// shorter entry is read whole, and a text that holds no id gives -1.
long long CompanyIdOfEntry(const QString& entry)
{
    qint32 id = 0;
    return IdFromText(entry.right(9), id) ? id : -1;
}

// Rebuilds RecipientTemp and lists it: master-list rows first, less those already employed by the
// company, then the company's own employees for a 1095 code, then the account numbers. Each step
// works on what the earlier ones left, so their order matters.
void FillEmployeeList()
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list || list->txtCompID->Text().isEmpty())
        return;
    try {
        qint32 id = 0;
        // An unreadable id leaves the lists as they are, without a message.
        if (!CompanyIdOf(list, id))
            return;
        const QString companyId = QString::number(id);

        // These are the column names of RecipientTemp, which differ from the R_ names of the form
        // tables.
        QString sortColumn = QStringLiteral("SSN");
        const QString sort = list->cboSort->Text();
        if (sort == QLatin1String("First Name"))
            sortColumn = QStringLiteral("FirstName");
        else if (sort == QLatin1String("Last Name"))
            sortColumn = QStringLiteral("LastName");
        else if (sort != QLatin1String("TIN"))
            list->cboSort->SetText(QStringLiteral("TIN"));

        const QString code = list->lblForm->Caption();
        ui::DoEvents();
        const bool form1095 = code == QLatin1String("1095B") || code == QLatin1String("1095C");
        // Only these four codes go further, which is what allows the code to be put into the
        // statements below as a column name and a literal. With any other caption the lists keep
        // their entries.
        if (form1095 || code == QLatin1String("1094B") || code == QLatin1String("1094C")) {
            DBObj& db = gDatabase();
            // The pick must go before the entries do: TakePickedPayeeOffMasterList deletes the
            // master-list row of the pick, and one left from an earlier fill would no longer match
            // what the user sees.
            list->ForgetPayeePick();
            list->lstEmployee->Clear();
            list->lstTopSearch->Clear();
            db.Execute(QStringLiteral("DELETE FROM RecipientTemp;"), QStringLiteral("Clear off PayeeCntErr table"));
            ui::DoEvents();
            // The payees listed are those whose SSN has the length of its layout (ddd-dd-dddd,
            // "APPLIED FOR"): a filter of the list, which compares no two people.
            db.Execute(QStringLiteral("INSERT INTO RecipientTemp (FirstName, Initial, LastName, Suffix, SSN, FormType, PersID, "
                                      "NameLine2, Address1, Address2, City, State, Zip, TempID)SELECT Recipient.FirstName, "
                                      "Recipient.Initial, Recipient.LastName, Recipient.Suffix, Recipient.SSN, 0, 0, "
                                      "Recipient.NameLine2, Recipient.Address1, Recipient.Address2, Recipient.City, "
                                      "Recipient.State, Recipient.Zip, Recipient.TempID FROM Recipient WHERE "
                                      "length(Recipient.SSN)= 11;"),
                       QStringLiteral("Create RecipientTemp table"));
            ui::DoEvents();
            // Takes out payees who are already employees of this company, compared by key and not
            // by layout. Rows with an empty key stay, since it identifies nobody. This must run
            // before the employees are added below: their SSNs are in PERSON too, so they would be
            // deleted again.
            db.Execute(QStringLiteral("DELETE FROM RecipientTemp WHERE SsnKey(SSN) <> '' AND SsnKey(SSN) IN (SELECT SsnKey(SSN) "
                                      "FROM PERSON WHERE SSN IS NOT NULL AND Person.CompanyID = ")
                           + companyId + QLatin1Char(')'),
                       QStringLiteral("Delete RecipientTemp Dupes"));
            ui::DoEvents();
            // Employees carry form flags for the 1095 codes only: for a transmittal the list holds
            // the master-list rows alone.
            if (form1095) {
                // Adds the employees whose column for this form is 0, with NAME2 empty and CHKSSN
                // set. A null in any of these columns fails its comparison and leaves the employee
                // out. TempID takes the PERSID here, while master-list rows carry PERSID 0 and a
                // TempID of their own.
                db.Execute(QStringLiteral("INSERT INTO RecipientTemp (FirstName, Initial, LastName, Suffix, SSN, FormType, "
                                          "PersID, COMPANYID, NameLine2, Address1, Address2, City, State, Zip, TempID)SELECT "
                                          "Person.FName, Person.MName, Person.LName, Person.Suffix, Person.SSN, Person.[%1], "
                                          "Person.PersID, PERSON.COMPANYID, Person.NAME2, Person.ADDRESS1, Person.ADDRESS2, "
                                          "Person.CITY, Person.STATE, Person.ZIP, Person.PersID FROM PERSON INNER JOIN "
                                          "COMPANY ON PERSON.COMPANYID = COMPANY.COMPANYID WHERE (COMPANY.COMPANYID)= %2 AND "
                                          "PERSON.NAME2 = ''  AND PERSON.CHKSSN <> 0  AND PERSON.[%1] = 0;")
                               .arg(code, companyId),
                           QStringLiteral("Create RecipientTemp table"));
                ui::DoEvents();
            }
            // Copies the account number kept for client '1' of this form. The EXISTS keeps the
            // statement off rows without such a number, which the inner SELECT would otherwise set
            // to null.
            db.Execute(QStringLiteral("UPDATE RecipientTemp SET CONTROLID = (SELECT c.AccountNumber FROM ControlID AS c WHERE "
                                      "c.PERSID = RecipientTemp.PERSID AND c.COMPANYID = RecipientTemp.COMPANYID AND "
                                      "c.TaxForm = '%1' AND c.CLIENTID = '1') WHERE RecipientTemp.COMPANYID = %2 AND EXISTS "
                                      "(SELECT 1 FROM ControlID AS c WHERE c.PERSID = RecipientTemp.PERSID AND c.COMPANYID = "
                                      "RecipientTemp.COMPANYID AND c.TaxForm = '%1' AND c.CLIENTID = '1')")
                           .arg(code, companyId),
                       QStringLiteral("Create Temp ControlID"));
            ui::DoEvents();
            db.Execute(QStringLiteral("UPDATE RecipientTemp SET Email = '' WHERE Email IS NULL;"),
                       QStringLiteral("Update RecipientTemp table"));
            db.Execute(QStringLiteral("UPDATE RecipientTemp SET ControlID = '' WHERE ControlID IS NULL;"),
                       QStringLiteral("Update RecipientTemp table"));
            ui::DoEvents();

            auto rs = Handle().OpenRecordset(QStringLiteral("SELECT ControlID, FirstName, LastName, SSN, FormType, PERSID, "
                                                            "TempID FROM RecipientTemp ORDER BY %1, PERSID;")
                                                 .arg(sortColumn),
                                             db::dbOpenSnapshot);
            // The name that is sorted by comes first: "Ann Doe" when sorting by first name, "Doe,
            // Ann" otherwise.
            const bool firstNameFirst = sortColumn == QLatin1String("FirstName");
            // Both lists take the entries in one step; those read before a failure still show.
            QStringList entries;
            const auto show = [&] {
                list->lstEmployee->AddItems(entries);
                list->lstTopSearch->AddItems(entries);
            };
            try {
                while (!rs->Eof()) {
                    const QString first = QuoteToApostrophe(rs->Fields(1).toString());
                    const QString last = QuoteToApostrophe(rs->Fields(2).toString());
                    const QString names = firstNameFirst ? first + QLatin1Char(' ') + last : last + QStringLiteral(", ") + first;
                    // The two numbers at the end tell the kinds of entry apart: employee 12 ends
                    // in "12     12", a master-list row with TempID 345 in "0     345".
                    const QString entry = QStringLiteral("  ") + rs->Fields(3).toString() + QStringLiteral(" :  ") + names
                                          + QStringLiteral("\t\t\t     ") + QString::number(rs->Fields(5).toLongLong())
                                          + QStringLiteral("     ") + QString::number(rs->Fields(6).toLongLong());
                    entries.append(entry);
                    WidenLists(list->lstEmployee, list->lstTopSearch, entry, 350);
                    rs->MoveNext();
                }
            } catch (...) {
                show();
                throw;
            }
            show();
            ui::DoEvents();
            rs->Close();
        }

        // The caption is read again because DoEvents above lets waiting events run, and one of
        // them may have changed the form. The screen cleared is the one that belongs to the
        // caption now.
        const QString now = list->lblForm->Caption();
        if (now == QLatin1String("1095B")) {
            if (Screen1095B* s = OpenScreen1095B())
                s->Clear1095Bholder();
        } else if (now == QLatin1String("1095C")) {
            if (Screen1095C* s = OpenScreen1095C())
                s->Clear1095Cform();
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("FillEmployeeList"), e);
        // The entries added so far stay; the open screen is left as it was.
    }
}

void FillFinished1095BList() { FillFinishedList(QStringLiteral("1095B")); }
void FillFinished1095CList() { FillFinishedList(QStringLiteral("1095C")); }

// Lists the employees who have a first form of this code. A null corrected takes all of them,
// otherwise only forms whose CORRECTED equals its text. The extent is the caller's widest line so
// far in pixels; it is read and raised here, so a caller starting afresh passes 0.
void FillTransmittalRecipients(const QString& formCode, const QString* corrected, const QString& title, int& extent)
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list || list->txtCompID->Text().isEmpty())
        return;
    qint32 id = 0;
    // Company ids are 16-bit numbers.
    if (!CompanyIdOf(list, id) || id < -32768 || id > 32767) {
        ui::MsgBox(QStringLiteral("The company key \"%1\" is not valid.").arg(list->txtCompID->Text()), ui::vbCritical, title);
        return;
    }
    list->lstEmployee->Clear();
    // The code is split after four characters, so "1095C" reads 1095-C. The sentence is finished
    // by "prepared." or "read.", depending on the step that failed.
    const QString what = QStringLiteral("The list of %1 recipients could not be ").arg(formCode.left(4) + QLatin1Char('-') + formCode.mid(4));
    // Stays empty when the database is read-only and the delete is skipped, so the list is still
    // read in that case.
    QString error;
    // The pick list of another form code goes; the account numbers are only read.
    if (!gDatabase().IsReadOnly())
        gDatabase().Run(QStringLiteral("DELETE FROM RecipientTemp;"), {}, QStringLiteral("Clear off table"), &error);
    // Emptied before the error is looked at, so that a failed preparation does not leave the lines
    // of an earlier fill standing.
    list->lstFinishedW2->Clear();
    if (!error.isEmpty()) {
        ui::MsgBox(what + QStringLiteral("prepared.\r\n\r\n") + error, ui::vbCritical, title);
        return;
    }
    // An employee's account number: the one kept for his first form of this code, else his own.
    const QString table = QLatin1Char('[') + formCode + QLatin1Char(']');
    // NULLIF turns an empty stored number into null, so that COALESCE moves on: with '' kept for
    // the form and 'A7' in PERSON the result is 'A7', and with neither it is empty text.
    const QString account =
        QStringLiteral("COALESCE(NULLIF((SELECT c.AccountNumber FROM ControlID AS c WHERE c.PERSID = PERSON.PERSID AND "
                       "c.COMPANYID = PERSON.COMPANYID AND c.TaxForm = ? AND c.CLIENTID = '1' LIMIT 1), ''), PERSON.CONTROLID, '')");
    // Values are bound by position. The place for the form code is inside the account expression
    // in the SELECT list, so it comes before the company id; the corrected value is added last.
    std::vector<db::Value> params = {formCode, id};
    // The bracketed code names the form table and also the column of PERSON that flags the form.
    // ID_CLIENT '1' keeps an employee's further forms from adding lines.
    QString sql = QStringLiteral("SELECT %2, PERSON.FNAME, PERSON.LNAME, PERSON.SSN, PERSON.PERSID FROM PERSON, %1 "
                                 "WHERE PERSON.COMPANYID = %1.COMPFEDID AND %1.COMPFEDID = ? AND PERSON.PERSID = %1.PERSID "
                                 "AND PERSON.%1 <> 0 AND %1.ID_CLIENT = '1'")
                      .arg(table, account);
    if (corrected) {
        sql += QStringLiteral(" AND %1.CORRECTED = ?").arg(table);
        params.emplace_back(*corrected);
    }
    // Column 1 is the account number, which sets the order although the line does not show it.
    sql += QStringLiteral(" ORDER BY 1, PERSON.SSN");
    try {
        auto rs = Handle().OpenRecordset(sql, params, db::dbOpenSnapshot);
        const QFontMetrics metrics(list->lstFinishedW2->Font());
        while (!rs->Eof()) {
            const QString line = QStringLiteral("  ") + rs->Fields(3).toString() + QStringLiteral(" :  ")
                                 + QuoteToApostrophe(rs->Fields(2).toString()) + QStringLiteral(", ")
                                 + QuoteToApostrophe(rs->Fields(1).toString()) + QStringLiteral("\t\t\t\t")
                                 + QString::number(rs->Fields(4).toLongLong());
            list->lstFinishedW2->AddItem(line);
            // The list scrolls sideways as far as its widest line.
            const int width = metrics.horizontalAdvance(line);
            if (width > extent) {
                extent = width;
                list->lstFinishedW2->SetHorizontalExtent(ui::PixelsToTwips(width));
            }
            rs->MoveNext();
        }
        rs->Close();
    } catch (const db::Error& e) {
        ui::MsgBox(what + QStringLiteral("read.\r\n\r\n") + e.text(), ui::vbCritical, title);
    }
}

// Replaces the contents of TempInfo with the shown company's data. The two column lists are
// matched by position and some names differ, such as TELEPHONE going into Phone, so a column added
// to one needs its partner at the same place in the other.
void CollectCompanyInfo()
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list || list->txtCompID->Text().isEmpty())
        return;
    qint32 id = 0;
    if (!CompanyIdOf(list, id))
        return;
    gDatabase().Execute(QStringLiteral("DELETE From TempInfo"), QStringLiteral("Clear TempInfo"));
    SetMainPointer(ui::vbArrowHourglass);
    gDatabase().Execute(QStringLiteral("INSERT INTO TempInfo (Name, E_Name2, Address1, Address2, City, State, Zip, Phone,  "
                                       "Province, PostalCode, CountryCode, CountryName, CompanyID, Comp_ID, E_SSN) SELECT NAME, "
                                       "NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE,  Province, PostalCode, "
                                       "CountryCode, CountryName, COMPANYID,  COMP_ID, E_SSN  FROM COMPANY  WHERE COMPANYID = ")
                            + QString::number(id),
                        QStringLiteral("Create TempInfo"));
    SetMainPointer(ui::vbDefault);
}

// Deletes the picked payee from the master list. Having no open data list or no pick counts as
// success; false means the statement failed, with the reason in error.
bool TakePickedPayeeOffMasterList(QString& error)
{
    const frmDataList* list = ui::Forms::Find<frmDataList>();
    if (!list || !list->PayeePicked())
        return true;
    // Number and SSN must both match, so a row whose number now belongs to a different SSN is
    // kept. A null SSN is compared as empty text, and only the stored side is trimmed.
    return gDatabase().Run(QStringLiteral("DELETE FROM Recipient WHERE TempID = ? AND TRIM(IFNULL(SSN, '')) = ?"),
                           {db::Value(list->PickedPayeeNumber()), db::Value(list->PickedPayeeSsn())},
                           QStringLiteral("Delete RECIPIENT record"), &error);
}

// Tells whether an employee with this TIN exists. With a 1095 code in the data list only the
// company on the open form counts; otherwise the search covers all companies. It throws when that
// company or the count cannot be had.
bool CountEmployeeTIN(const QString& strTIN)
{
    // The employee of the same SSN by the one rule, in whatever layout it is stored. An SSN that
    // names nobody ("APPLIED FOR", empty) is compared as its text: the form's save then goes on as
    // it always did, by the form's own employee number, rather than making him a second time.
    const BoundSql tin = SsnOrText(QStringLiteral("SSN"), strTIN);
    QString sql = QStringLiteral("SELECT COUNT(*) AS TotRecs  FROM Person  WHERE ") + tin.sql;
    std::vector<db::Value> params = tin.params;
    const frmDataList* list = ui::Forms::Find<frmDataList>();
    const QString code = list ? list->lblForm->Caption() : QString();
    if (code == QLatin1String("1095B") || code == QLatin1String("1095C")) {
        Screen1095* screen = nullptr;
        if (code == QLatin1String("1095B"))
            screen = OpenScreen1095B();
        else
            screen = OpenScreen1095C();
        const QString companyId = screen && screen->txtCompanyID ? screen->txtCompanyID->Text().trimmed() : QString();
        // A form without a usable company is refused here, because leaving the condition out would
        // count the employees of every company.
        if (!SqlHelp::IsNumber(companyId))
            throw db::Error(db::errTypeMismatch, QStringLiteral("The form shows no company."));
        // The unary plus does not change the value, but it keeps SQLite from using an index on
        // COMPANYID, so the SSN condition can lead the search. The id is bound after the TIN's own
        // values, in the order of the places in the statement.
        sql += QStringLiteral(" AND +COMPANYID = ?");
        params.emplace_back(companyId.toLongLong());
    }
    RecordsetPtr snap;
    // OpenSnap reports failure by its result. It becomes an exception here, so that a failed read
    // is not taken for "no such employee".
    if (!gDatabase().OpenSnap(snap, sql, params))
        throw db::Error(db::errReserved, QStringLiteral("The employees could not be counted."));
    long long count = 0;
    try {
        count = snap->Eof() ? 0 : snap->Fields(QStringLiteral("TotRecs")).toLongLong();
    } catch (...) {
        // The snapshot is closed on this path as well before the error goes on.
        gDatabase().CloseSnap(snap);
        throw;
    }
    gDatabase().CloseSnap(snap);
    return count > 0;
}

// Shows the notice only when the first row of LogFile holds the text "-1"; an empty table gives an
// empty flag and no notice. The recordset is closed before the notice runs.
void ShowEfile1094CNotice()
{
    try {
        auto rs = Handle().OpenRecordset(QStringLiteral("SELECT Efile1094C FROM LogFile;"), db::dbOpenSnapshot);
        const QString flag = rs->Eof() ? QString() : rs->Fields(0).toString();
        rs->Close();
        if (flag == QLatin1String("-1"))
            RunEntry(entryScreens().showEfile1094cNotice);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("ShowEfile1094CNotice"), e);
        // Without the flag there is no notice.
    }
}


