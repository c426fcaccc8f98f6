// The "E-file My Forms" screen under test: the e-file data fixture (companies 5 and 123456, their
// employees and 1095-C forms in every state, their EfileLog rows), the screen opened as the
// log-in opens it, a main window that records the partner menus, and a shell recorder.
#pragma once
#include "EfileFixture.h"
#include "efile/OpenTaxEfile.h"
#include "efile/frmEfileMsg.h"
#include "efile/frmEfileGuide.h"
#include "efile/frmEfileNotice.h"
#include "efile/frmEfiledList.h"
#include "efile/frmTaxEfile.h"
#include "efile/modWebService.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "employees/modDataList.h"
#include "printing/modDisplaypayees.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"

namespace efile_test {

// Stands in for the main window: its company index box and the partner menus.
class EfileMainWindow : public app::MainWindowParts {
public:
    EfileMainWindow()
    {
        // txtCompIndex is inherited from MainWindowParts, so it is set in the body. window_ is
        // already built by then, because member initializers run before the constructor body, and
        // the box can take it as parent.
        txtCompIndex = new ui::TextBox(&window_, QStringLiteral("txtCompIndex"));
    }
    ui::Form& Window() override { return window_; }
    // Counts the calls rather than setting a flag, so a test can tell one enabling from two and
    // can check that a failed run left the count where it was.
    void EnablePartnerSiteMenus() override { ++partnerMenus; }
    int partnerMenus = 0;

private:
    ui::Form window_{QStringLiteral("frmMain")};
};

// One employee of the fixture and the 1095-C form he has.
struct FixtureForm {
    int company;
    // Unique over both companies, not just within one. Entry() finds a form by this number alone,
    // and tests update forms with only PERSID in the WHERE clause.
    int persId;
    const char* ssn;
    const char* first;
    const char* last;
    // Stored as the database keeps a Boolean: -1 for finished, 0 for unfinished.
    int finished;
    const char* corrected;
    const char* efile;
};

// Company 5 "Acme Tools": forms to e-file (7, 8), unfinished (9), corrected (10), e-filed (11).
// Company 123456 "Zeta Works": five e-filed forms (100000 to 100004) and one to e-file (100005).
inline const std::vector<FixtureForm>& FixtureForms()
{
    // Tests spell out the state of these rows, such as "7=N" to "11=Y" for company 5, so a row
    // added or changed here changes what they must expect.
    static const std::vector<FixtureForm> forms = {
        {5, 7, "234-56-7890", "Ann", "Lee", -1, "", "N"},
        {5, 8, "111-22-3333", "Bob", "Ray", -1, "", "N"},
        {5, 9, "555-66-7777", "Cy", "Dee", 0, "", "N"},
        {5, 10, "444-55-6666", "Di", "Fox", -1, "X", "N"},
        {5, 11, "888-99-0000", "Ed", "Gao", -1, "", "Y"},
        {123456, 100000, "345-67-8901", "Dan", "Poe", -1, "", "Y"},
        {123456, 100001, "322-11-4444", "Eve", "Kim", -1, "", "Y"},
        {123456, 100002, "301-22-5555", "Fay", "Orr", -1, "", "Y"},
        {123456, 100003, "377-33-6666", "Gus", "Ng", -1, "", "Y"},
        {123456, 100004, "355-44-7777", "Hal", "Ito", -1, "", "Y"},
        {123456, 100005, "399-55-8888", "Ivy", "Roe", -1, "", "N"},
    };
    return forms;
}

// Base of the screen's tests. SetUp fills the tables before a test calls Open() or OpenFor(), so
// the screen's lists are read from the fixture rows.
class TaxEfileTest : public EfileTest {
protected:
    void SetUp() override
    {
        EfileTest::SetUp();
        // The tables are created only where the base set-up has not already made them.
        if (!gDatabase().TableExists(QStringLiteral("EfileAccount")))
            gDatabase().CreateEfileAccount();
        if (!gDatabase().TableExists(QStringLiteral("EfileLog")))
            gDatabase().CreateEfileLog();
        // The same user id that Open() passes to the screen. The partner address starts empty, so
        // any address found later was stored by the test's own run.
        Exec(QStringLiteral("INSERT INTO EfileAccount (UserID, PartnerWebAddress, AccountCreated) VALUES ('U-42', '', '-1')"));
        // These globals outlive a test, so values left by an earlier one are cleared here. The
        // token is given a known value, which tests look for as "&tok123" at the end of the page
        // opened.
        gSelectedFormLink.clear();
        gSelectedCompany.clear();
        gPartnerAddress.clear();
        gPartnerToken = QStringLiteral("tok123");
        AddFixture();
    }

    void TearDown() override
    {
        EfileTest::TearDown();
        gPartnerToken.clear();
    }

    static void AddFixture()
    {
        for (const auto& [id, name] : {std::pair{5, "Acme Tools"}, std::pair{123456, "Zeta Works"}}) {
            Exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, NAME2, TELEPHONE, COUNTRYCODE) "
                                "VALUES (?, '20-1234567', ?, '', '(518) 555-0100', 'US')"),
                 {id, QString::fromLatin1(name)});
            // PayerName deliberately differs from the company's name. Filed is a mark on the
            // company and not on its forms: 123456 starts at -1 although form 100005 is still "N",
            // and 5 starts at 0 although form 11 is "Y".
            Exec(QStringLiteral("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, FileIndicator, Agency, Pay_Year, Filed) "
                                "VALUES (?, ?, '1095C', 'OO', 'IRS', '2015', ?)"),
                 {id, QStringLiteral("old name"), id == 5 ? 0 : -1});
        }
        for (const FixtureForm& f : FixtureForms()) {
            Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, NAMELIST, COUNTRYCODE, [1095C]) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, 'US', -1)"),
                 {f.persId, f.company, QString::fromLatin1(f.ssn), QString::fromLatin1(f.first), QString::fromLatin1(f.last),
                  QStringLiteral("n2-%1").arg(f.persId), NameList(f)});
            // Add1095C takes the company first, while the PERSON insert above binds PERSID first.
            // Both are ints, so a swap would compile and attach the form to the wrong key.
            Add1095C(f.company, f.persId, QStringLiteral("1"), f.finished, QString::fromLatin1(f.corrected),
                     QString::fromLatin1(f.efile));
        }
        // Runs after the loop because it updates only forms that already exist; each one gets the
        // name of the company its COMPFEDID points to.
        Exec(QStringLiteral("UPDATE [1095C] SET P_NAME = (SELECT NAME FROM COMPANY WHERE COMPANYID = COMPFEDID)"));
    }
    // Builds the text stored in PERSON.NAMELIST, for example "234-56-7890   Lee, Ann" for employee
    // 7, with three blanks after the SSN. Entry() starts from the same text, so the expected list
    // rows follow any change made here.
    static QString NameList(const FixtureForm& f)
    {
        return QString::fromLatin1(f.ssn) + QStringLiteral("   ") + QString::fromLatin1(f.last) + QStringLiteral(", ")
               + QString::fromLatin1(f.first);
    }
    // The list row expected for an employee, with "1" as the form's client id, as AddFixture
    // stores it. A number outside the fixture gives a null string.
    static QString Entry(int persId)
    {
        for (const FixtureForm& f : FixtureForms())
            if (f.persId == persId)
                return taxprint::RecipientEntry(NameList(f), persId, QStringLiteral("1"));
        return QString();
    }
    static QStringList Entries(const ui::ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }
    static QStringList Entries(const ui::ComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->ListCount(); ++i)
            out << combo->List(i);
        return out;
    }
    // EFILE of each form of a company, "PERSID=Y" in PERSID order.
    static QStringList Marks(int company)
    {
        // Sorted by number, so 10 follows 9. The result for company 5 before any run is 7=N, 8=N,
        // 9=N, 10=N, 11=Y.
        return Rows(QStringLiteral("SELECT PERSID || '=' || EFILE FROM [1095C] WHERE COMPFEDID = ? ORDER BY PERSID"), {company});
    }
    static long long Filed(int company)
    {
        // The TaxForm condition matters once a test adds a 1095B row for the same company, which
        // would otherwise be counted in.
        return Count(QStringLiteral("SELECT Filed FROM EfileLog WHERE CompanyID = ? AND TaxForm = '1095C'"), {company});
    }

    // The screen as the log-in opens it.
    frmTaxEfile* Open()
    {
        ShowTaxEfile(QStringLiteral("U-42"));
        // Lets pending events run before the form is looked up and handed to the test.
        testing_support::Settle();
        return ui::Forms::Find<frmTaxEfile>();
    }
    // Mode and form chosen as the user does; the 1095-C notice (and the several-companies one) answered.
    frmTaxEfile* OpenFor(bool multiple)
    {
        frmTaxEfile* f = Open();
        // Each box must be announced before the click or pick that raises it, since it is answered
        // while that action is still running. Only the multiple mode raises this first one.
        if (multiple)
            dialogs.ExpectMsgBox(testing_support::Containing("Multiple Companies option"), ui::vbOK,
                                 QStringLiteral("E-filing Multiple Companies Notice"));
        testing_support::Click(multiple ? f->optMultiple : f->optSingle);
        dialogs.ExpectMsgBox(testing_support::Containing("A 1094-C will be automatically created"), ui::vbOK,
                             QStringLiteral("Important Filing Notice"));
        // Picked after the mode: a test that switches mode later has to pick the form, and answer
        // its notice, again.
        testing_support::Pick(f->cboTaxForms, QStringLiteral("1095-C"));
        return f;
    }
    // Finds the row by the id held as item data, so a test does not depend on the sort order or
    // wording of the list. Returns -1 when the company is not listed.
    static int IndexOfCompany(const ui::ComboBox* combo, long long id)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == id)
                return i;
        return -1;
    }
    static int IndexOfCompany(const ui::ListBox* list, long long id)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == id)
                return i;
        return -1;
    }
    // Here the item data is the PERSID. An employee whose form is in the other list gives -1.
    static int IndexOfRecipient(const ui::ListBox* list, int persId)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == persId)
                return i;
        return -1;
    }

    // GoogleTest builds a new fixture object for each test, so the menu count starts at 0 and the
    // recorder starts afresh every time.
    EfileMainWindow main;
    testing_support::ShellRecorder shell;
};

} // namespace efile_test
