// The forms data list under test: a program folder with the delivered database, small tax-form
// screens that stand in for the 1095-C, 1095-B, 1094-C and 1094-B screens and record every call
// the data list makes on them, and a recorder of the transmittal rebuilds.
#pragma once
#include "data/DBObj.h"
#include "employees/OpenScreen.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "platform/ui/Ui.h"
#include "app/Notices.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace datalist_test {

// Every call on a stand-in screen and every transmittal rebuild, in order.
inline QStringList& Calls()
{
    // The function-local static in an inline function gives all test sources one shared list that
    // outlives each test, so SetUp empties it and Open empties it again once the screens are up.
    static QStringList calls;
    return calls;
}
inline void Record(const QString& call) { Calls() << call; }
// The last selection handed to the print screen.
inline QString& PrintSelection()
{
    // Each hand-over replaces the text before it. SetUp clears it, so an empty string means
    // nothing was handed over in the current test.
    static QString selection;
    return selection;
}

// The question a form screen with unsaved entries asks before they are dropped.
inline const QString kUnsaved = QStringLiteral("You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving.");

// Dereferences the handle without a check, so it may be used only between the OpenProgramDatabase
// call in SetUp and the CloseDB call in TearDown.
inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline db::Value Scalar(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params); }

// What both stand-in 1095 screens do alike: the boxes the data list reads, and saves that store
// the few columns the lists show.
template <class Base>
class Stand1095 : public ui::Form, public Base {
public:
    // The form part is listed first among the bases, so it is already built when Base receives the
    // pointer to it. The code, such as "1095C", later yields both the table names and the names of
    // the recorded calls.
    Stand1095(const QString& name, const QString& code) : ui::Form(name), Base(this), code_(code)
    {
        SetClientSize(9000, 9000);
        // Rows are placed 360 apart and a box is 285 high, so neighbours do not overlap. A new box
        // should keep to that step.
        auto box = [this](const char* n, int top) {
            auto* b = new ui::TextBox(this, QString::fromLatin1(n));
            b->Move(240, top, 3000, 285);
            return b;
        };
        // Base is a template parameter, so its members are found only through this->; a bare
        // txt_SSN would not compile here.
        this->txt_SSN = box("txt_SSN", 240);
        this->txt_FName = box("txt_FName", 600);
        this->txtCompName = box("txtCompName", 960);
        this->txtCorrected = box("txtCorrected", 1320);
        this->txtVoid = box("txtVoid", 1680);
        this->txtCompanyID = box("txtCompanyID", 2040);
        this->txtPersID = box("txtPersID", 2400);
        this->lblIDClient = box("lblIDClient", 2760);
        // The last-name box is held under this template's own name so that the shared code can use
        // it for both screens; Test1095B also hands it to its txt_LName.
        txtLast = box("txt_LName", 3120);
        // Buttons are 1200 wide and start 1320 apart, which leaves a gap of 120. No OnClick is
        // attached here, so a test that needs the button to act assigns its own handler.
        auto button = [this](const char* n, const char* caption, int left) {
            auto* b = new ui::CommandButton(this, QString::fromLatin1(n), QString::fromLatin1(caption));
            b->Move(left, 8000, 1200, 400);
            return b;
        };
        this->cmdNew = button("cmdNew", "&New", 240);
        this->cmdSave = button("cmdSave", "&Save", 1560);
        this->cmdDelete = button("cmdDelete", "&Delete", 2880);
        this->cmdCompPrint = button("cmdCompPrint", "&Print", 4200);
    }

    // The brackets are needed because the name starts with a digit: 1095C becomes [1095C]. Update
    // also uses the result as a column name in PERSON.
    QString Table() const { return QLatin1Char('[') + code_ + QLatin1Char(']'); }

    // Answers of the checks and the unsaved-data question.
    bool verifyPasses = true;
    // Counts only together with bChange == -1; with no pending change the DataEditted overrides
    // answer false whatever this holds.
    bool staysForUnsaved = false;
    ui::TextBox* txtLast;
    // Keeps the last number passed to SetSSN1095C or SetSSN1095B. Those calls do not write it into
    // txt_SSN.
    QString ssnGiven;

protected:
    // Only leaves a trace. The answer comes from verifyPasses in the override, so a test can make
    // the check fail without entering bad data.
    void Verify() { Record("Verify" + code_); }
    void Insert()
    {
        Record("Insert" + code_);
        // The row starts unfinished, with client id '1', under the numbers in the two id boxes. An
        // empty id box converts to 0 instead of stopping the insert.
        Db().Execute("INSERT INTO " + Table() + " (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED) "
                     "VALUES (?, ?, '1', ?, ?, ?, 0)",
                     {this->txtCompanyID->Text().toLongLong(), this->txtPersID->Text().toLongLong(), this->txt_SSN->Text(),
                      this->txt_FName->Text(), txtLast->Text()});
        // The continuation row carries the same three-part key as the main row, just as AddForm
        // writes its pairs.
        Db().Execute("INSERT INTO [" + code_ + "2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, '1')",
                     {this->txtCompanyID->Text().toLongLong(), this->txtPersID->Text().toLongLong()});
    }
    void Update()
    {
        Record("Update" + code_);
        // Reset first and set to -1 only after the last statement, so -1 tells the data list that
        // the whole save ran.
        gFormSaved = 0;
        // Unlike Insert, which writes a fixed '1', the client id is read from lblIDClient here.
        // That box must therefore match the stored row, or the UPDATE below changes nothing.
        const std::vector<db::Value> key{this->txtCompanyID->Text().toLongLong(), this->txtPersID->Text().toLongLong(),
                                         this->lblIDClient->Text()};
        // Only the finished mark, VOID and CORRECTED are written. A changed name or SSN in the
        // boxes is not stored by this save.
        Db().Execute("UPDATE " + Table() + " SET FINISHED = -1, VOID = ?, CORRECTED = ? WHERE COMPFEDID = ? AND PERSID = ? "
                     "AND ID_CLIENT = ?",
                     {this->txtVoid->Text(), this->txtCorrected->Text(), key[0], key[1], key[2]});
        // The bracketed code serves as a column here: saving a 1095C form sets PERSON.[1095C] to
        // -1 for that company and person.
        Db().Execute("UPDATE PERSON SET " + Table() + " = -1 WHERE COMPANYID = ? AND PERSID = ?", {key[0], key[1]});
        // A form voided with X is first marked finished and then removed. The PERSON mark set
        // above stays, and the save still ends with gFormSaved at -1.
        if (this->txtVoid->Text() == "X")
            Db().Execute("DELETE FROM " + Table() + " WHERE VOID = 'X'");
        gFormSaved = -1;
    }
    void SaveNew()
    {
        Record("SaveNewEmp");
        const long long company = this->txtCompanyID->Text().toLongLong();
        // The data list's button caption tells the two cases apart. With "&Delete" showing, the
        // person is new and gets a PERSON row; with another caption, such as "&Cancel" after New,
        // the number already in txtPersID is used.
        if (frmDataListForm()->cmdDelete->Caption() == "&Delete") {
            // Numbers run per company: with persons 1 and 2 on file the next is 3, and for a
            // company with nobody COALESCE turns the missing maximum into 0, giving 1.
            const long long pers = Scalar("SELECT COALESCE(MAX(PERSID), 0) + 1 FROM PERSON WHERE COMPANYID = ?", {company}).toLongLong();
            this->txtPersID->SetText(QString::number(pers));
            Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2) VALUES (?, ?, ?, ?, ?, '')",
                         {pers, company, this->txt_SSN->Text(), this->txt_FName->Text(), txtLast->Text()});
        }
        gNewFormAdded = -1;
        // Must come before Update, which looks the row up by this box, while Insert stores a
        // literal '1'. Left empty, the new row would stay unfinished.
        this->lblIDClient->SetText("1");
        // Insert creates the row with FINISHED 0 and Update turns it to -1, so the order matters.
        // For a 1095C the trace reads SaveNewEmp, Insert1095C, Update1095C.
        Insert();
        Update();
    }
    void ClearAll(const char* what)
    {
        Record(what);
        for (ui::TextBox* b : {this->txt_SSN, this->txt_FName, this->txtCompName, this->txtCorrected, this->txtVoid,
                               this->txtCompanyID, this->txtPersID, this->lblIDClient, txtLast})
            b->SetText(QString());
        // Emptying the whole form also drops the pending-change mark, so DataEditted answers false
        // afterwards. ClearPerson leaves the mark as it is.
        this->bChange = 0;
    }
    void ClearPerson(const char* what)
    {
        // The company name and company id boxes are left out on purpose of the list below, so
        // another person's form can follow for the same company.
        Record(what);
        for (ui::TextBox* b : {this->txt_SSN, this->txt_FName, this->txtCorrected, this->txtVoid, this->txtPersID,
                               this->lblIDClient, txtLast})
            b->SetText(QString());
    }
    // Fills the boxes from TempInfo, as a new form starts.
    void FromTempInfo(bool person)
    {
        Record(person ? "SetInfo" : "SetCompInfo");
        auto rs = Db().OpenRecordset("SELECT * FROM TempInfo", db::dbOpenSnapshot);
        // With no TempInfo row the boxes keep what they held; nothing is cleared here.
        if (rs->Eof())
            return;
        this->txtCompName->SetText(rs->Fields("Name").toString());
        this->txtCompanyID->SetText(rs->Fields("CompanyID").toString());
        // SetCompInfo passes false and stops at the company's two boxes, so a person already
        // entered stays. SetInfo passes true and replaces the person too.
        if (person) {
            this->txt_SSN->SetText(rs->Fields("SSN").toString());
            this->txt_FName->SetText(rs->Fields("FName").toString());
            txtLast->SetText(rs->Fields("LName").toString());
            this->txtPersID->SetText(rs->Fields("PersID").toString());
        }
    }
    // Loads page 1 keyed by the data list's labels, as the screen's loaders do.
    void LoadPage1()
    {
        Record("SetLineObj" + code_);
        frmDataList* list = frmDataListForm();
        // The key comes from the data list's labels and company box, not from this screen's own
        // boxes, so the list must have set them before it calls the loader. The parameters follow
        // the order of the WHERE clause: person, client, company.
        auto rs = Db().OpenRecordset("SELECT * FROM " + Table() + " WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?",
                                     {list->lblPersID->Caption().toLongLong(), list->lblclientID->Caption(),
                                      list->txtCompID->Text().toLongLong()});
        // When no row matches, the call is still recorded but the boxes keep their earlier text.
        if (rs->Eof())
            return;
        this->txt_SSN->SetText(rs->Fields("R_SSN").toString());
        this->txt_FName->SetText(rs->Fields("R_FNAME").toString());
        txtLast->SetText(rs->Fields("R_LNAME").toString());
        this->txtCompName->SetText(rs->Fields("P_NAME").toString());
        this->txtCorrected->SetText(rs->Fields("CORRECTED").toString());
        this->txtCompanyID->SetText(rs->Fields("COMPFEDID").toString());
        this->txtPersID->SetText(rs->Fields("PERSID").toString());
        this->lblIDClient->SetText(rs->Fields("ID_CLIENT").toString());
    }

private:
    QString code_;
};

// Ties the shared behaviour to the 1095-C interface. Most overrides forward to the template, which
// adds the code to the trace, so Update1095C is recorded as "Update1095C".
class Test1095C : public Stand1095<Screen1095C> {
public:
    Test1095C() : Stand1095("frm1095C", "1095C") {}
    bool Verify1095C() override { Verify(); return verifyPasses; }
    void Insert1095C() override { Insert(); }
    void Update1095C() override { Update(); }
    void SaveNewEmp() override { SaveNew(); }
    void Clear1095Cform() override { ClearAll("Clear1095Cform"); }
    void Clear1095Cemployee() override { ClearPerson("Clear1095Cemployee"); }
    void SetCompInfo() override { FromTempInfo(false); }
    void SetSSN1095C(const QString& ssn) override { Record("SetSSN1095C " + ssn); ssnGiven = ssn; }
    void SetInfo() override { FromTempInfo(true); }
    void SetLineObj1095C() override { LoadPage1(); }
    void SetLineObj1095C2() override { Record("SetLineObj1095C2"); }
    bool DataEditted1095C() override
    {
        Record("DataEditted1095C");
        // True, meaning the user goes back to save, needs both a pending change and a test that
        // chose that answer. The call is recorded either way.
        return bChange == -1 && staysForUnsaved;
    }
};

class Test1095B : public Stand1095<Screen1095B> {
public:
    Test1095B() : Stand1095("frm1095B", "1095B")
    {
        // Both names point to the same box, so what the data list reads through txt_LName is what
        // the shared load and clear code writes through txtLast.
        txt_LName = txtLast;
        txtIssuerName = new ui::TextBox(this, "txtIssuerName");
        // Continues the template's column at the same step of 360, below the last-name box at
        // 3120.
        txtIssuerName->Move(240, 3480, 3000, 285);
        txt28 = new ui::TextBox(this, "txt28");
        txt28->Move(240, 3840, 3000, 285);
    }
    bool Verify1095B() override { Verify(); return verifyPasses; }
    // Reports success in every case; the 1095-B interface expects an answer where the 1095-C one
    // expects none.
    bool Insert1095B() override { Insert(); return true; }
    // Asks CountEmployeeTIN about the SSN now in the box instead of giving a preset answer, and
    // leaves no entry in Calls().
    bool HolderOnFile() override { return CountEmployeeTIN(txt_SSN->Text()); }
    void Update1095B() override { Update(); }
    void SaveNewEmp() override { SaveNew(); }
    void Clear1095Bform() override { ClearAll("Clear1095Bform"); }
    void Clear1095Bholder() override { ClearPerson("Clear1095Bholder"); }
    // The part-by-part clears only leave a trace and change no box, so tests check that they were
    // called, not their effect.
    void Clear1095B_Part2() override { Record("Clear1095B_Part2"); }
    void Clear1095B_Part3() override { Record("Clear1095B_Part3"); }
    void Clear1095B_Part234() override { Record("Clear1095B_Part234"); }
    void SetSSN1095B(const QString& ssn) override { Record("SetSSN1095B " + ssn); ssnGiven = ssn; }
    void SetInfo() override { FromTempInfo(true); }
    void SetLineObj1095B() override { LoadPage1(); }
    void SetLineObj1095B2() override { Record("SetLineObj1095B2"); }
    bool DataEditted1095B() override
    {
        Record("DataEditted1095B");
        return bChange == -1 && staysForUnsaved;
    }
    void PopulatePayerInPartIII() override { Record("PopulatePayerInPartIII"); }
};

// What the transmittal screens put in the data list's bottom window: the company's forms.
inline void FillFinished(int n)
{
    frmDataList* list = frmDataListForm();
    // Both lists are emptied first, so repeated searches do not pile up entries.
    list->lstEmployee->Clear();
    list->lstFinishedW2->Clear();
    // One arg call fills both %1 places: the first entry reads "  111-22-0001 :  HOLDER, H1". The
    // numbers keep the shape of an SSN up to n = 9. No database rows stand behind these entries.
    for (int i = 1; i <= n; ++i)
        list->lstFinishedW2->AddItem(QString("  111-22-000%1 :  HOLDER, H%1").arg(i));
}

// Works without tables: calls are recorded, and only SearchEmployee1094C has a visible effect, on
// the data list's windows.
class Test1094C : public ui::Form, public Screen1094C {
public:
    Test1094C() : ui::Form("frm1094C"), Screen1094C(this) {}
    bool verifyPasses = true;
    void Clear1094C() override { Record("Clear1094C"); }
    // Four characters are enough to tell the test companies apart and keep the expected trace
    // short: "ACME" stays whole, "SEVEN CO" becomes "SEVE".
    void SetName1094C(const QString& name) override { Record("SetName1094C " + name.left(4)); }
    void SetLineObj1094C() override { Record("SetLineObj1094C"); }
    void SearchEmployee1094C() override
    {
        Record("SearchEmployee1094C");
        FillFinished(finishedEntries);
    }
    // Set this before the search runs; 0 leaves the bottom window empty, as for a company without
    // forms.
    int finishedEntries = 2;
    bool Verify1094C() override { Record("Verify1094C"); return verifyPasses; }
    void Update1094C() override { Record("Update1094C"); }
};

class Test1094B : public ui::Form, public Screen1094B {
public:
    Test1094B() : ui::Form("frm1094B"), Screen1094B(this) {}
    void Clear1094B() override { Record("Clear1094B"); }
    void SetName1094B(const QString& name) override { Record("SetName1094B " + name.left(4)); }
    void SetLineObj1094B() override { Record("SetLineObj1094B"); }
    void SearchEmployee1094B() override
    {
        Record("SearchEmployee1094B");
        FillFinished(finishedEntries);
    }
    int finishedEntries = 2;
    void Update1094B() override { Record("Update1094B"); }
};

// A test adds its companies, people and forms first, then calls Open and ChooseCompany, and then
// drives the list. Rows are written straight to the database, so those added after the list has
// loaded are not announced to it.
class DataListTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        // The delivered database, built once per build, copied into each test's folder.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file("w2015.mdb")));
        // Has to follow the copy, since the file opened is the one just placed in this test's
        // folder.
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("UPDATE LogFile SET Tutorials = '0'");
        // These globals outlive a single test, so each is put back to a known start; otherwise a
        // company or form picked in one test could leak into the next.
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gCompanyPicked = 0;
        gTutorialClosed = -1;
        gSelectedCompany.clear();
        gSelectedForm.clear();
        gSelectedFormLink.clear();
        gTransmittalCompany.clear();
        gFormSaved = 0;
        gNewFormAdded = 0;
        Calls().clear();
        PrintSelection().clear();
        // The hooks replace the real rebuilds and screens with entries in Calls(), so a test can
        // check that the data list asked for them without running them.
        EntryScreens& entries = entryScreens();
        entries.build1094B = [] { Record("Build1094B"); };
        entries.build1094C = [] { Record("Build1094C"); };
        entries.build1094CCorrected = [] { Record("Build1094CCorrected"); };
        entries.open1094B = [] { Record("Open1094B"); };
        entries.open1094C = [] { Record("Open1094C"); };
        entries.setPrintSelection = [](const QString& payee, const QString& payer, const QString& form, const QString& link) {
            // Joins the four values with bars and cuts the payer to four characters, giving the
            // shape payee|ACME|1095C|link.
            PrintSelection() = payee + "|" + payer.left(4) + "|" + form + "|" + link;
        };
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        // The database is closed while the folder member holding its file still exists, as members
        // are destroyed only after TearDown.
        gDatabase().CloseDB();
        // Drops the recording hooks so that they do not stay in the shared object for later tests.
        entryScreens() = EntryScreens();
    }

    static void AddCompany(int id, const QString& name, const QString& ein = "20-1234567", const QString& office = "0001")
    {
        // Exactly one of the two tax numbers is filled: a company with an empty ein gets the SSN
        // 123-45-6780 instead, and one with an ein gets an empty E_SSN.
        Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, "
                     "TELEPHONE) VALUES (?, ?, ?, ?, '', ?, '1 Main St', 'Albany', 'NY', '12207', '(518) 555-0100')",
                     {id, ein, ein.isEmpty() ? QString("123-45-6780") : QString(), name, office});
    }
    static void AddEmployee(int company, int pers, const QString& ssn, const QString& first, const QString& last)
    {
        // Person numbers are per company, so person 1 may exist under both company 7 and company
        // 40000.
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES (?, ?, ?, ?, ?, '', -1)",
                     {pers, company, ssn, first, last});
    }
    static void AddPayee(int tempId, const QString& ssn, const QString& first, const QString& last)
    {
        Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName) VALUES (?, ?, ?, ?)", {tempId, ssn, first, last});
    }
    // A form row (and its continuation row) of the code's table.
    static void AddForm(const QString& code, int company, int pers, const QString& client, const QString& ssn,
                        const QString& first, const QString& last, bool finished, const QString& corrected = "")
    {
        // A finished form has its recipient's address and its employer's, which every save requires.
        Db().Execute("INSERT INTO [" + code + "] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, "
                     "CORRECTED, P_NAME, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, FEDERALID, P_ADDRLN1, P_CITY, P_STATE, P_POSTALCODE) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, -1, ?, 'ACME', '1 Elm St', 'Troy', 'NY', '12180', '20-1234567', '1 Main St', 'Albany', 'NY', '12207')",
                     {company, pers, client, ssn, first, last, finished ? -1 : 0, corrected});
        Db().Execute("INSERT INTO [" + code + "2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?)", {company, pers, client});
        // Sets the same PERSON mark that Update sets on a save. The employee must already have
        // been added, or this matches no row and the person does not count as having a finished
        // form.
        if (finished)
            Db().Execute("UPDATE PERSON SET [" + code + "] = -1 WHERE COMPANYID = ? AND PERSID = ?", {company, pers});
    }
    static long long Count(const QString& sql, const std::vector<db::Value>& params = {})
    {
        return Scalar(sql, params).toLongLong();
    }

    // The data list for a form code with its stand-in screen beside it, as the form menus open them.
    template <class Screen>
    Screen* Open(const QString& code)
    {
        frmDataList* list = frmDataListForm();
        // The code must be in the label before the list is shown, and it must fit the Screen type,
        // as in Open<Test1095C>("1095C").
        list->lblForm->SetCaption(code);
        ShowDataList();
        testing_support::Settle();
        auto* screen = ui::Forms::Get<Screen>();
        testing_support::ShowForm(screen);
        ShowDataList(); // the list back in front: its activation follows the form code
        testing_support::Settle();
        // Opening and activating the screens makes calls of its own; dropping them leaves a test
        // with only what its own actions cause.
        Calls().clear();
        return screen;
    }
    // Chooses the company whose entry ends with the id.
    static void ChooseCompany(int id)
    {
        frmDataList* list = frmDataListForm();
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == id) {
                // Picks through the control as a user would, so the list's own handling of the
                // choice runs.
                testing_support::Pick(list->cboCompany, i);
                return;
            }
        // Marks the test as failed but does not stop it; the lines after the call still run with
        // the earlier company chosen.
        ADD_FAILURE() << "no company " << id;
    }
    static QStringList Entries(ui::ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }
    // The SSNs of a list's entries, in order.
    static QStringList Ssns(ui::ListBox* list)
    {
        QStringList out;
        // "  222-33-0002 :  FORTY, CID" is trimmed, cut at the first colon and trimmed again to
        // "222-33-0002". An entry without a colon comes back whole.
        for (const QString& e : Entries(list))
            out << e.trimmed().section(':', 0, 0).trimmed();
        return out;
    }
    // Gives -1 when the SSN is not in the list, and the first position when it appears more than
    // once.
    static int IndexOfSsn(ui::ListBox* list, const QString& ssn) { return int(Ssns(list).indexOf(ssn)); }

    testing_support::ProgramFolder folder;
};

} // namespace datalist_test
