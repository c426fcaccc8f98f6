#include "forms/1094c/modTransmittal.h"
#include "forms/1094c/frm1094C.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "employees/OpenScreen.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "app/MainWindowParts.h"
#include "app/Screens.h"
#include "platform/db/Error.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include <QStringList>

namespace {

const QString kTitle1094C = QStringLiteral("1094-C");
const QString kTitle1094B = QStringLiteral("1094-B");

// The statements of one unit of work, run in order; after the first refusal the rest are skipped
// and the refusal is kept for the message.
class Steps {
public:
    bool Run(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        if (!failed_.isEmpty())
            return false;
        QString error;
        if (!gDatabase().Run(sql, params, label, &error))
            failed_ = error.isEmpty() ? QStringLiteral("The database refused the step \"%1\".").arg(label) : error;
        return failed_.isEmpty();
    }
    // First column of the first row (Null when none); a refusal counts as a failed step.
    db::Value Scalar(const QString& sql, const std::vector<db::Value>& params)
    {
        if (!failed_.isEmpty())
            return db::Value();
        try {
            return gDatabase().GetDBHandle()->Scalar(sql, params);
        } catch (const db::Error& e) {
            failed_ = e.text();
        }
        return db::Value();
    }
    void Fail(const QString& why)
    {
        if (failed_.isEmpty())
            failed_ = why;
    }
    bool Ok() const { return failed_.isEmpty(); }
    const QString& Failure() const { return failed_; }

private:
    QString failed_;
};

void SetUpdatePanel(const QString& caption)
{
    if (app::MainWindowParts* main = app::MainWindow(); main && main->pnlUpdate) {
        main->pnlUpdate->SetCaption(caption);
        main->pnlUpdate->Refresh();
    }
}

// Ends a unit: commits it, or tells the user what failed. The work is undone unless committed.
bool Finish(db::Transaction& work, Steps& steps, const QString& title, const QString& what)
{
    if (steps.Ok() && work.Commit())
        return true;
    const QString why = steps.Ok() ? work.Error() : steps.Failure();
    work.Rollback();
    ui::MsgBox(what + QStringLiteral("\r\n\r\n") + why, ui::vbCritical, title);
    return false;
}

// The data list's company key; empty while no company is chosen or no data list is open.
QString DataListKey()
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    return list ? list->txtCompID->Text() : QString();
}

// The key as a number. False (with the reason in steps) for a key that holds no whole number.
bool KeyNumber(const QString& key, long long& id, Steps& steps)
{
    bool ok = false;
    id = key.trimmed().toLongLong(&ok);
    if (!ok)
        steps.Fail(QStringLiteral("The company key \"%1\" is not a number.").arg(key));
    return ok;
}

// The refresh of a stored transmittal (1094-C, 1094-B) from its work row. The filer's name and
// address follow the company, and the count of forms is counted anew. The contact person and the
// telephone are the transmittal's own once stored (its screen saves them): the company's reach
// only a transmittal that holds none, as they reach a transmittal made anew.
const QStringList kFilerRefreshed = {"P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE", "P_POSTALCODE"};
const QStringList kOwnContact = {"P_CONTACT", "P_PHONE"};
const QStringList kCounted1094C = {"TOTAL1095C", "CORRECTED"};
const QStringList kCounted1094B = {"TOTCOUNT", "CORRECTED"};

// "UPDATE t SET c = (value of the work row), ... WHERE <row of the work row's company>": the
// columns of `taken` take the work row's value, those of `ownOnceStored` only where the stored
// row holds none (its stored text kept byte for byte otherwise), and `extraSets` are added as
// given.
QString RefreshStatement(const QString& table, const QString& work, const QStringList& taken, const QStringList& ownOnceStored,
                         const QStringList& extraSets, const QString& extraWhere)
{
    QStringList sets;
    const QString value = QStringLiteral("(SELECT w.%1 FROM %2 AS w WHERE w.COMPFEDID = %3.COMPFEDID)");
    for (const QString& c : taken)
        sets << QStringLiteral("%1 = ").arg(c) + value.arg(c, work, table);
    for (const QString& c : ownOnceStored)
        sets << QStringLiteral("%1 = CASE WHEN TRIM(IFNULL(%2.%1, '')) = '' THEN %3 ELSE %2.%1 END")
                    .arg(c, table, value.arg(c, work, table));
    sets << extraSets;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %1.COMPFEDID IN (SELECT COMPFEDID FROM %3)%4;")
        .arg(table, sets.join(QStringLiteral(", ")), work, extraWhere);
}

// Line 20 (the forms filed for the ALE member) follows the count of forms while it holds that
// count (or nothing); a number of the user's own, saved on the 1094-C screen, stays.
const QString kLine20FollowsCount =
    QStringLiteral("BOX20 = CASE WHEN [1094C].BOX20 IS NULL OR [1094C].BOX20 = [1094C].TOTAL1095C "
                   "THEN (SELECT w.BOX20 FROM Temp1094C AS w WHERE w.COMPFEDID = [1094C].COMPFEDID) ELSE [1094C].BOX20 END");

// The work row of a 1094-C: the company's filer data and the count of its counting forms of the
// kind. A form whose CORRECTED holds no value counts for neither kind. A form e-filed before it was
// marked corrected stays counted in the uncorrected transmittal too: that transmittal was filed
// with it, and its correction goes out with a transmittal of its own, so the filed totals stay.
// The name is joined with its second line by a blank; without a second line the build trims it
// off (TrimName1094C), as every name the forms store is trimmed.
const QString kCountsInUncorrected =
    QStringLiteral("([1095C].CORRECTED = '' OR ([1095C].CORRECTED = 'X' AND [1095C].EFILE = 'Y'))");
const QString kCountsInCorrected = QStringLiteral("([1095C].CORRECTED = 'X')");

QString Fill1094C(bool corrected)
{
    return QStringLiteral(
               "INSERT INTO Temp1094C (COMPFEDID, FEDERALID, P_NAME, P_NAME2, P_ADDRLN1, P_ADDRLN2, P_CITY, P_STATE, "
               "P_POSTALCODE, P_CONTACT, P_PHONE, GOV_CITY, GOV_STATE, GOV_POSTALCODE, TOTAL1095C, CORRECTED) "
               "SELECT COMPANY.COMPANYID, COMPANY.COMP_ID, IFNULL(COMPANY.NAME, '') || ' ' || IFNULL(COMPANY.NAME2, ''), '', "
               "IFNULL(COMPANY.ADDRESS1, '') || ' ' || IFNULL(COMPANY.ADDRESS2, ''), '', COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, "
               "COMPANY.CONTACTNAME, COMPANY.TELEPHONE, COMPANY.PROVINCE, COMPANY.COUNTRYNAME, COMPANY.POSTALCODE, "
               "Count([1095C].COMPFEDID), ? "
               "FROM COMPANY INNER JOIN [1095C] ON COMPANY.COMPANYID = [1095C].COMPFEDID "
               "WHERE [1095C].COMPFEDID = ? AND [1095C].FINISHED = -1 AND [1095C].ID_CLIENT = '1' AND %1 "
               "GROUP BY COMPANY.COMPANYID, COMPANY.COMP_ID, COMPANY.NAME, COMPANY.NAME2, COMPANY.ADDRESS1, COMPANY.ADDRESS2, "
               "COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, COMPANY.CONTACTNAME, COMPANY.TELEPHONE, COMPANY.PROVINCE, "
               "COMPANY.COUNTRYNAME, COMPANY.POSTALCODE;")
        .arg(corrected ? kCountsInCorrected : kCountsInUncorrected);
}

// The work row of a 1094-B: name and address lines in their own columns, state and ZIP as stored.
const QString kFill1094B = QStringLiteral(
    "INSERT INTO Temp1094B (COMPFEDID, FEDERALID, P_NAME, P_NAME2, P_ADDRLN1, P_ADDRLN2, P_CITY, P_STATE, P_POSTALCODE, "
    "P_CONTACT, P_PHONE, totCount) "
    "SELECT COMPANY.COMPANYID, COMPANY.COMP_ID, COMPANY.NAME, COMPANY.NAME2, COMPANY.ADDRESS1, COMPANY.ADDRESS2, "
    "COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, COMPANY.CONTACTNAME, COMPANY.TELEPHONE, Count([1095B].COMPFEDID) AS TotCount "
    "FROM COMPANY INNER JOIN [1095B] ON COMPANY.COMPANYID = [1095B].COMPFEDID "
    "GROUP BY COMPANY.COMPANYID, COMPANY.COMP_ID, COMPANY.NAME, COMPANY.NAME2, COMPANY.ADDRESS1, COMPANY.ADDRESS2, "
    "COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, COMPANY.CONTACTNAME, COMPANY.TELEPHONE, [1095B].COMPFEDID, "
    "[1095B].FINISHED, [1095B].ID_CLIENT "
    "HAVING ([1095B].COMPFEDID = ?) AND ([1095B].FINISHED = -1) AND ([1095B].ID_CLIENT = '1');");

const QString kUpdateTemp1094C = QStringLiteral("Update Temp1094c");

// The filer's state and postal columns of a work row (Temp1094C, Temp1094B) by the rule of every
// copy of a company into a form (FormAddressOf): a filer in a territory of the United States gives
// its state (the territory's code where none is stored) and its ZIP code; one abroad by the one
// country reader, where `abroad` asks for it, its province and its country's name before its
// postal code; any other its state and ZIP code as stored (the 1094-B's for every country).
void SetFilerAddress(Steps& s, const QString& work, long long id, bool abroad)
{
    const auto column = [&](const char* name) {
        const db::Value v = s.Scalar(QStringLiteral("SELECT %1 FROM COMPANY WHERE COMPANYID = ?;").arg(QLatin1String(name)), {id});
        return v.isNull() ? QString() : v.toString();
    };
    const CountryReading country = ReadCountry(column("COUNTRYCODE"), QuoteToApostrophe(column("COUNTRYNAME")));
    if (country.territoryState.isEmpty() && !(abroad && country.abroad()))
        return;
    const FormStateAndPostal at = FormAddressOf(country, column("STATE"), column("ZIP"), column("PROVINCE"), column("POSTALCODE"));
    s.Run(QStringLiteral("UPDATE %1 SET P_STATE = ?, P_POSTALCODE = ?;").arg(work), {at.state, ApostropheToQuote(at.postal)},
          QStringLiteral("Update ") + work);
}

// The filer's EIN, state and ZIP code of a work row (Temp1094C, Temp1094B) as the company gives
// them: one its reader reads as none (blanks, marks of the writing direction or zero-width spaces
// alone, as an older version stored what was pasted) is not given, and the transmittal holds it
// empty, for its screen's check to ask for it as for any empty one.
void EmptyUnprintedFilerValues(Steps& s, const QString& work)
{
    const struct {
        const char* column;
        ValueKind kind;
    } filer[] = {{"FEDERALID", ValueKind::Ein}, {"P_STATE", ValueKind::State}, {"P_POSTALCODE", ValueKind::Zip}};
    for (const auto& f : filer) {
        const QString column = QLatin1String(f.column);
        const db::Value v = s.Scalar(QStringLiteral("SELECT %1 FROM %2;").arg(column, work), {});
        if (v.isNull() || v.toString().isEmpty() || !ReadValue(f.kind, v.toString()).none)
            continue;
        s.Run(QStringLiteral("UPDATE %1 SET %2 = '';").arg(work, column), {}, QStringLiteral("Update ") + work);
    }
}

// The first clean-up statements of a 1094-C work row: no column of the key or the scratch
// columns stays without a value.
// The filer's name of the work row, trimmed by the rule every stored name follows.
void TrimName1094C(Steps& s)
{
    const db::Value name = s.Scalar("SELECT P_NAME FROM Temp1094C;", {});
    if (name.isNull())
        return;
    const QString trimmed = TrimWhiteSpace(name.toString());
    if (trimmed != name.toString())
        s.Run("UPDATE Temp1094C SET P_NAME = ?;", {trimmed}, kUpdateTemp1094C);
}

void CleanNulls1094C(Steps& s)
{
    s.Run("UPDATE Temp1094C SET CORRECTED = '' WHERE CORRECTED IS NULL;", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET GOV_CITY = '' WHERE GOV_CITY IS NULL;", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET GOV_STATE = '' WHERE GOV_STATE IS NULL;", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET GOV_POSTALCODE = '' WHERE GOV_POSTALCODE IS NULL;", {}, kUpdateTemp1094C);
}

bool Build1094CKind(const QString& key, bool corrected)
{
    // The stored transmittal follows the forms saved; a file that can only be read has none saved
    // since it was built.
    if (gDatabase().IsReadOnly())
        return true;
    db::Transaction work(gDatabase().GetDBHandle());
    Steps s;
    const QString mark = corrected ? QStringLiteral("X") : QString();
    const QString what = QStringLiteral("The 1094-C information of this company could not be updated; it was left as it was.");
    s.Run("DELETE FROM Temp1094C;", {}, QStringLiteral("Delete Temp1094C"));
    if (key.isEmpty())
        return Finish(work, s, kTitle1094C, what);
    long long id = 0;
    if (!KeyNumber(key, id, s))
        return Finish(work, s, kTitle1094C, what);

    // A fill that fails must not read as "no counting forms": the stored row would be deleted.
    s.Run(Fill1094C(corrected), {mark, id}, QStringLiteral("Insert Temp1094c"));
    CleanNulls1094C(s);
    TrimName1094C(s);
    SetFilerAddress(s, QStringLiteral("Temp1094C"), id, true);
    EmptyUnprintedFilerValues(s, QStringLiteral("Temp1094C"));
    s.Run("UPDATE Temp1094C SET GOV_CITY = '';", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET GOV_STATE = '';", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET GOV_POSTALCODE = '';", {}, kUpdateTemp1094C);
    s.Run("UPDATE Temp1094C SET BOX20 = TOTAL1095C;", {}, kUpdateTemp1094C);

    const bool counted = !s.Scalar("SELECT DISTINCT COMPFEDID FROM Temp1094C;", {}).isNull();
    const bool stored =
        !s.Scalar("SELECT DISTINCT COMPFEDID FROM [1094C] WHERE COMPFEDID = ? AND CORRECTED = ?;", {id, mark}).isNull();
    if (s.Ok()) {
        if (counted && stored) {
            SetUpdatePanel(QStringLiteral("Update 1094-C info"));
            s.Run(RefreshStatement("[1094C]", "Temp1094C", kFilerRefreshed + kCounted1094C, kOwnContact, {kLine20FollowsCount},
                                   QStringLiteral(" AND [1094C].CORRECTED = ?")),
                  {mark}, QStringLiteral("Update 1094C"));
        } else if (counted) {
            SetUpdatePanel(QStringLiteral("Create 1094-C info"));
            s.Run("INSERT INTO [1094C] SELECT Temp1094C.* FROM Temp1094C;", {}, QStringLiteral("Create 1094c record"));
        } else if (stored) {
            s.Run("DELETE FROM [1094C] WHERE COMPFEDID = ? AND CORRECTED = ?;", {id, mark},
                  QStringLiteral("Delete 1094C record"));
        }
    }
    s.Run("DELETE FROM Temp1094C;", {}, QStringLiteral("Delete Temp1094C"));
    const bool done = Finish(work, s, kTitle1094C, what);
    SetUpdatePanel(QString());
    return done;
}

bool Open1094CKind(bool corrected)
{
    const QString key = DataListKey();
    const QString mark = corrected ? QStringLiteral("X") : QString();
    bool hasRow = false;
    {
        db::Transaction work(gDatabase().GetDBHandle());
        Steps s;
        const QString what = QStringLiteral("The 1094-C information of this company could not be read.");
        s.Run("DELETE FROM Temp1094C;", {}, QStringLiteral("Delete Temp1094C"));
        if (key.isEmpty())
            return Finish(work, s, kTitle1094C, what);
        long long id = 0;
        if (!KeyNumber(key, id, s))
            return Finish(work, s, kTitle1094C, what);
        s.Run("INSERT INTO Temp1094C SELECT * FROM [1094C] WHERE COMPFEDID = ? AND CORRECTED = ?;", {id, mark},
              QStringLiteral("Insert Temp1094c"));
        CleanNulls1094C(s);
        hasRow = !s.Scalar("SELECT COMPFEDID FROM Temp1094C;", {}).isNull();
        if (!Finish(work, s, kTitle1094C, what))
            return false;
    }

    Screen1094C* screen = OpenScreen1094C();
    if (hasRow) {
        if (screen)
            screen->SetLineObj1094C();
        return true;
    }
    // The screen is cleared before the message, so that nothing chosen while the message shows
    // is cleared afterwards.
    if (screen) {
        screen->Clear1094C();
        if (corrected)
            if (frm1094C* f = ui::Forms::Find<frm1094C>())
                f->txtCorrected->SetText(QStringLiteral("X"));
    }
    if (frmDataList* list = ui::Forms::Find<frmDataList>())
        list->lstFinishedW2->Clear();
    ui::MsgBox(QStringLiteral("No 1094-C information for this employer."), ui::vbInformation, kTitle1094C);
    return true;
}

// Derives the 1094-B work row for the key (the first steps of the build and of the open).
void Fill1094B(Steps& s, long long id)
{
    s.Run(kFill1094B, {id}, QStringLiteral("Insert Temp1094B"));
    SetFilerAddress(s, QStringLiteral("Temp1094B"), id, false);
    EmptyUnprintedFilerValues(s, QStringLiteral("Temp1094B"));
}

void ResetEmail(Steps& s)
{
    // Upkeep of the stored companies: a file that can only be read keeps them as they are.
    if (gDatabase().IsReadOnly())
        return;
    s.Run("UPDATE COMPANY SET EMAIL = '' WHERE EMAIL IS NULL;", {}, QStringLiteral("Update EMAIL"));
}

} // namespace

bool Build1094C() { return Build1094CKind(DataListKey(), false); }

bool Build1094CForCompany(const QString& key) { return Build1094CKind(key, false); }

bool Build1094CCorrected() { return Build1094CKind(DataListKey(), true); }

bool Build1094B()
{
    // As Build1094CKind: nothing saved since the stored one was built.
    if (gDatabase().IsReadOnly())
        return true;
    const QString key = DataListKey();
    db::Transaction work(gDatabase().GetDBHandle());
    Steps s;
    const QString what = QStringLiteral("The 1094-B information of this company could not be updated; it was left as it was.");
    s.Run("DELETE FROM Temp1094B;", {}, QStringLiteral("Delete Temp1094B"));
    ResetEmail(s);
    if (key.isEmpty())
        return Finish(work, s, kTitle1094B, what);
    long long id = 0;
    if (!KeyNumber(key, id, s))
        return Finish(work, s, kTitle1094B, what);
    Fill1094B(s, id);

    const bool counted = !s.Scalar("SELECT DISTINCT COMPFEDID FROM Temp1094B;", {}).isNull();
    const bool stored = !s.Scalar("SELECT DISTINCT COMPFEDID FROM [1094B] WHERE COMPFEDID = ?;", {id}).isNull();
    if (s.Ok()) {
        if (counted && stored) {
            SetUpdatePanel(QStringLiteral("Update 1094-B info"));
            s.Run(RefreshStatement("[1094B]", "Temp1094B", kFilerRefreshed + kCounted1094B, kOwnContact, {}, QString()), {},
                  QStringLiteral("Update 1094B"));
        } else if (counted) {
            SetUpdatePanel(QStringLiteral("Create 1094-B info"));
            s.Run("INSERT INTO [1094B] SELECT Temp1094B.* FROM Temp1094B;", {}, QStringLiteral("Create 1094B record"));
        } else if (stored) {
            s.Run("DELETE FROM [1094B] WHERE COMPFEDID = ?;", {id}, QStringLiteral("Delete 1094B record"));
        }
    }
    s.Run("DELETE FROM Temp1094B;", {}, QStringLiteral("Delete Temp1094B"));
    const bool done = Finish(work, s, kTitle1094B, what);
    SetUpdatePanel(QString());
    return done;
}

bool Open1094C() { return Open1094CKind(false); }

bool Open1094CCorrected() { return Open1094CKind(true); }

bool Open1094B()
{
    Screen1094B* screen = OpenScreen1094B();
    if (!screen)
        return true;
    const QString key = DataListKey();
    bool hasRow = false;
    {
        db::Transaction work(gDatabase().GetDBHandle());
        Steps s;
        const QString what = QStringLiteral("The 1094-B information of this company could not be read.");
        s.Run("DELETE FROM Temp1094B;", {}, QStringLiteral("Delete Temp1094B"));
        ResetEmail(s);
        if (key.isEmpty())
            return Finish(work, s, kTitle1094B, what);
        long long id = 0;
        if (!KeyNumber(key, id, s))
            return Finish(work, s, kTitle1094B, what);
        Fill1094B(s, id);
        hasRow = !s.Scalar("SELECT COMPFEDID FROM Temp1094B;", {}).isNull();
        // Without counting forms the company keeps no 1094-B (a file that can only be read keeps
        // the one it has).
        if (s.Ok() && !hasRow && !gDatabase().IsReadOnly())
            s.Run("DELETE FROM [1094B] WHERE COMPFEDID = ?;", {id}, QStringLiteral("Delete 1094B record"));
        if (!Finish(work, s, kTitle1094B, what))
            return false;
    }
    if (hasRow) {
        screen->SetLineObj1094B();
        return true;
    }
    screen->Clear1094B();
    if (frmDataList* list = ui::Forms::Find<frmDataList>()) {
        list->txtCompany->SetText(QStringLiteral("Select Payer"));
        list->txtCompID->SetText(QString());
    }
    ui::MsgBox(QStringLiteral("No 1094-B information for this company."), ui::vbInformation, kTitle1094B);
    return true;
}

void InstallTransmittalEntries()
{
    EntryScreens& e = entryScreens();
    e.build1094C = [] { Build1094C(); };
    e.build1094CCorrected = [] { Build1094CCorrected(); };
    e.build1094B = [] { Build1094B(); };
    e.open1094B = [] { Open1094B(); };
    // The data list opens the company's transmittal on the screen beside it; the main window's
    // 1094-C command comes here right after showing the data list, before the screen is open.
    e.open1094C = [] {
        const bool opening = ui::Forms::Find<frm1094C>() == nullptr;
        if (opening)
            Show1094CScreen();
        Open1094C();
        if (opening) {
            if (Screen1094C* s = OpenScreen1094C())
                s->SearchEmployee1094C();
            ShowEfile1094CNotice();
        }
    };
}
