// The company screen as a user drives it: adding, changing and deleting filers, what reaches
// COMPANY and the tax-form rows, and the refusals on the way.
#include "CompanyFixture.h"
#include "support/SsnLayouts.h"
#include "app/DataListParts.h"
#include "app/Notices.h"
#include "data/TextRoutines.h"
#include "support/Screenshots.h"
#include "support/ValueCases.h"
#include <QRect>

using namespace testing_support;

namespace {

// Title expected on the company screen's own boxes. The foreign-company notice and the SSN
// reminder come under other titles, "Foreign Payer" and "Reminder", so those expectations spell
// theirs out.
const QString kTitle = QStringLiteral("Company Data");
// The wording the save uses for a clash: a blank, CR and LF stand between the two sentences. The
// check on leaving the box says the same on one line with two blanks, so the two texts cannot
// share one constant.
const QString kLocationTwoLines = QStringLiteral("This location code is associated with another company. \r\n"
                                                 "Please choose a different location code.");
// The lines are parted by a bare CR, not CR LF, and the expected text has to match that. This
// constant must stay above the one built from it: objects of one source file are initialized in
// the order they are defined.
const QString kDeleteQuestion = QStringLiteral("Do you want to DELETE this company?\r"
                                               "This action will delete ALL its employees' information \r"
                                               "as well as ALL tax forms.");
// The deletion fixture's company has one 1095-C, sent with the outcome not known: the question names it.
const QString kDeleteQuestionEfiled = kDeleteQuestion + QStringLiteral("\rThis company's 1095-C was e-filed.");

} // namespace

// Follows one Canadian company through the insert: what the boxes show while typing, what the
// COMPANY row then holds, and what a second opening shows. In the row an apostrophe of the name,
// street, city and contact is a double quote (O'Brien becomes O"Brien), while the e-mail address
// keeps its apostrophe. On the screen the conversion is undone, so the user never meets the double
// quote.
TEST_F(CompanyTest, CanadianCompanyWithApostrophesIsStoredConvertedAndReadsBackAsTyped)
{
    frmCompany* f = OpenBlankCompanyScreen();
    // The blank screen already shows the number the new company will get; with COMPANY empty that
    // is 1, and the queries below rely on it.
    const QString id = f->lblCo->Caption();
    EXPECT_EQ(id, QStringLiteral("1"));
    Type(f->txtTIN, QStringLiteral("201234567"));
    Type(f->txtCoName, QStringLiteral("O'Brien Farms"));
    // The layout is read after the name has been typed, when the cursor has left the TIN box: nine
    // digits 201234567 are then shown as an EIN, two digits, a dash and seven.
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("20-1234567"));
    Type(f->txtAddress1, QStringLiteral("12 King's Road"));
    // The country comes before the province, city and postal code because the pick rearranges the
    // address part: it enables the province list and changes the caption of Label8 to speak of a
    // postal code.
    Pick(f->cboCountry, CountryIndex(f->cboCountry, QStringLiteral("CANADA")));
    EXPECT_EQ(f->lblCountryCode->Caption(), QStringLiteral("CA"));
    EXPECT_EQ(f->lblCountryName->Caption(), QStringLiteral("CANADA"));
    EXPECT_TRUE(f->cboProvince->Enabled());
    EXPECT_EQ(f->Label8->Caption(), QStringLiteral("City, postal code:"));
    Pick(f->cboProvince, QStringLiteral("ON"));
    Type(f->txtCity, QStringLiteral("St. Mary's"));
    Type(f->txtPostal, QStringLiteral("m5v 2t6"));
    EXPECT_EQ(f->txtPostal->Text(), QStringLiteral("M5V 2T6"));
    Type(f->txtPhone, QStringLiteral("4165551234"));
    Type(f->txtContactName, QStringLiteral("Mary O'Neil"));
    Type(f->txtEmail, QStringLiteral("o'neil@example.com"));

    // The box comes up inside the click on Save, so its expectation, which also carries the
    // answer, has to be queued before the click.
    dialogs.ExpectMsgBox(QStringLiteral("You cannot e-file forms through the software for foreign companies."), ui::vbOK,
                         QStringLiteral("Foreign Payer"));
    Click(f->cmdSave);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());

    // Reads one column of company 1. The column name is put into the statement as text, because
    // SQL parameters can stand for values but not for names; the names passed are literals of this
    // test.
    auto col = [&](const char* c) { return Text(QStringLiteral("SELECT %1 FROM COMPANY WHERE COMPANYID = 1").arg(QLatin1String(c))); };
    EXPECT_EQ(col("NAME"), QStringLiteral("O\"Brien Farms"));
    EXPECT_EQ(col("ADDRESS1"), QStringLiteral("12 King\"s Road"));
    EXPECT_EQ(col("CITY"), QStringLiteral("St. Mary\"s"));
    EXPECT_EQ(col("CONTACTNAME"), QStringLiteral("Mary O\"Neil"));
    EXPECT_EQ(col("EMAIL"), QStringLiteral("o'neil@example.com"));
    EXPECT_EQ(col("COMP_ID"), QStringLiteral("20-1234567"));
    // This is an EIN company, so the number is in COMP_ID and E_SSN stays empty. In Qt a null
    // QString equals an empty one, so the comparison does not tell which of the two came back.
    EXPECT_EQ(col("E_SSN"), QString());
    EXPECT_EQ(col("PROVINCE"), QStringLiteral("ON"));
    EXPECT_EQ(col("POSTALCODE"), QStringLiteral("M5V 2T6"));
    // A Canadian address fills PROVINCE and POSTALCODE and leaves the American pair, STATE and
    // ZIP, empty.
    EXPECT_EQ(col("STATE"), QString());
    EXPECT_EQ(col("ZIP"), QString());
    EXPECT_EQ(col("COUNTRYCODE"), QStringLiteral("CA"));
    EXPECT_EQ(col("COUNTRYNAME"), QStringLiteral("CANADA"));
    EXPECT_EQ(col("TELEPHONE"), QStringLiteral("(416) 555-1234"));
    // No location code was typed; the save gave the first company of the TIN 0001 by itself.
    EXPECT_EQ(col("OFFICECODE"), QStringLiteral("0001"));

    frmCompany* again = OpenStoredCompanyScreen(1);
    EXPECT_EQ(again->txtCoName->Text(), QStringLiteral("O'Brien Farms"));
    EXPECT_EQ(again->txtAddress1->Text(), QStringLiteral("12 King's Road"));
    EXPECT_EQ(again->txtCity->Text(), QStringLiteral("St. Mary's"));
    EXPECT_EQ(again->txtContactName->Text(), QStringLiteral("Mary O'Neil"));
    EXPECT_EQ(again->txtEmail->Text(), QStringLiteral("o'neil@example.com"));
    EXPECT_EQ(again->cboProvince->Text(), QStringLiteral("ON"));
    EXPECT_EQ(again->txtPostal->Text(), QStringLiteral("M5V 2T6"));
    EXPECT_EQ(again->lblCountryName->Caption(), QStringLiteral("CANADA"));
    // In the Canadian layout the postal code box stands in the address rows, while the ZIP box is
    // moved down below the visible part of the form. Opening a stored company must therefore apply
    // the layout of its country, not just fill the boxes.
    EXPECT_EQ(again->txtPostal->Top(), 2640);
    EXPECT_EQ(again->txtZip->Top(), 6720);
    // chkChgMade is 1 as soon as a stored company is opened, though nothing was typed. It does not
    // tell whether the user changed anything; CompanyChanged() does, and it is false here.
    EXPECT_EQ(again->chkChgMade->Value(), 1);
    EXPECT_FALSE(again->CompanyChanged());
}

// The e-mail address is the field that is stored with its apostrophe as typed, and an apostrophe
// ends a text literal in SQL. The update has to carry it through unharmed, and the name read
// afterwards shows that the neighbouring column kept its value.
TEST_F(CompanyTest, StoredCompanyEmailWithApostropheSavesThroughTheUpdate)
{
    // An empty initializer stores the fixture's standard company, which many tests below count on:
    // number 1, Acme, EIN 20-1234567, location code 0001, contact Pat Lee, NY 12207, telephone
    // (518) 555-0100.
    AddCompany({});
    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtEmail, QStringLiteral("d'arcy@example.com"));
    EXPECT_TRUE(f->CompanyChanged());
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT EMAIL FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("d'arcy@example.com"));
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme"));
}

// The PROVINCE column is filled from two different boxes: the province list for Canada and the
// free text box txtLocale for other foreign countries. The test saves a region through the text
// box, then checks that the load puts it back there, since a save after an unrelated change writes
// the region again from that box.
TEST_F(CompanyTest, ForeignCompanyOtherThanCanadaKeepsItsRegion)
{
    frmCompany* f = OpenBlankCompanyScreen();
    Type(f->txtTIN, QStringLiteral("201234567"));
    Type(f->txtCoName, QStringLiteral("Kowloon Traders"));
    Type(f->txtAddress1, QStringLiteral("8 Nathan Rd"));
    Pick(f->cboCountry, CountryIndex(f->cboCountry, QStringLiteral("MEXICO")));
    // For Mexico the region box is in the address rows and the province list is moved away from
    // them, the reverse of what Canada gets.
    EXPECT_EQ(f->txtLocale->Top(), 2230);
    EXPECT_EQ(f->cboProvince->Top(), 5880);
    Type(f->txtLocale, QStringLiteral("Jalisco"));
    Type(f->txtCity, QStringLiteral("Guadalajara"));
    Type(f->txtPostal, QStringLiteral("44100"));
    Type(f->txtPhone, QStringLiteral("3315550100"));
    Type(f->txtContactName, QStringLiteral("Luis"));
    dialogs.ExpectMsgBox(QStringLiteral("You cannot e-file forms through the software for foreign companies."));
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT PROVINCE FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Jalisco"));
    EXPECT_EQ(Text(QStringLiteral("SELECT COUNTRYCODE FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("MX"));

    // Shown again, the region is back in its box, so an unrelated change does not lose it.
    frmCompany* again = OpenStoredCompanyScreen(1);
    EXPECT_EQ(again->txtLocale->Text(), QStringLiteral("Jalisco"));
    Type(again->txtContactName, QStringLiteral("Luis Ortega"));
    // The notice about foreign companies comes at each of the two saves, the insert and the later
    // update, so it has to be expected again.
    dialogs.ExpectMsgBox(QStringLiteral("You cannot e-file forms through the software for foreign companies."));
    // On a stored company cmdNew saves the changes as cmdSave does; the new contact name is read
    // from the row right after the click.
    Click(again->cmdNew);
    EXPECT_EQ(Text(QStringLiteral("SELECT PROVINCE FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Jalisco"));
    EXPECT_EQ(Text(QStringLiteral("SELECT CONTACTNAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Luis Ortega"));
}

// Company 1 already has location code 0001 under this TIN. The insert with the same code must be
// refused with nothing added, and the same screen must then be able to finish the job: emptied,
// the code is chosen by the save, which finds 0001 taken and gives 0002.
TEST_F(CompanyTest, LocationCodeClashOnInsertGivesTheTwoLineMessage)
{
    AddCompany({});
    frmCompany* f = OpenBlankCompanyScreen();
    EXPECT_EQ(f->lblCo->Caption(), QStringLiteral("2"));
    TypeUsCompany(f, QStringLiteral("Pat"));
    Type(f->txtOfficeCode, QStringLiteral("0001"));
    dialogs.ExpectMsgBox(kLocationTwoLines, ui::vbOK, kTitle);
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 1);
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    // The screen stays in its new-company mode after the refusal. The second Save needs that,
    // because an update would find no row of company 2 to change.
    EXPECT_EQ(f->chkNewRec->Value(), 1);

    // An empty location code gets the next one of the TIN.
    f->txtOfficeCode->SetText(QString());
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE COMPANYID = 2")), QStringLiteral("0002"));
}

// The location code is checked in two places. This is the earlier one, run when the cursor leaves
// the box; the tests of the two-line message cover the check at the save.
TEST_F(CompanyTest, LocationCodeOfAnotherBranchIsRefusedOnLeavingTheBox)
{
    // Gives companies 1 and 2 of the same EIN, with location codes 0001 and 0002; typing 0001 for
    // company 2 therefore clashes with its sister.
    AddTwoBranches();
    frmCompany* f = OpenStoredCompanyScreen(2);
    Type(f->txtOfficeCode, QStringLiteral("0001"));
    dialogs.ExpectMsgBox(QStringLiteral("This location code is associated with another company.  Please choose a "
                                        "different location code."),
                         ui::vbOK, kTitle);
    Focus(f->txtEmail);
    Settle();
    // The refusal puts the cursor back into the box and leaves the refused code standing there, so
    // that the user can correct it.
    EXPECT_TRUE(f->txtOfficeCode->HasFocus());
    EXPECT_EQ(f->txtOfficeCode->Text(), QStringLiteral("0001"));
}

// The same clash as on leaving the box, but met by the update. Company 2 keeps 0002 in the table,
// and the screen stays open with the change still to be saved.
TEST_F(CompanyTest, LocationCodeClashOnUpdateGivesTheTwoLineMessage)
{
    AddCompany({});
    Company b;
    b.id = 2;
    b.office = QStringLiteral("0002");
    AddCompany(b);
    frmCompany* f = OpenStoredCompanyScreen(2);
    Type(f->txtOfficeCode, QStringLiteral("0001"));
    // The two-line text shows which check spoke: the click on Save does not go through the box's
    // own check, so the save has to find the clash itself.
    dialogs.ExpectMsgBox(kLocationTwoLines, ui::vbOK, kTitle);
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE COMPANYID = 2")), QStringLiteral("0002"));
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(f->chkChgMade->Value(), 1);
}

// Companies that share a TIN must share the name. AddCompany writes the two clashing names
// straight into the table, a state the screen would refuse, and then just the contact is changed.
// The refusal shows that the rule is judged on the whole company at the save, not merely when the
// TIN or the name was edited.
TEST_F(CompanyTest, OneTinCarriesOneName)
{
    AddCompany({});
    Company b;
    b.id = 2;
    b.name = QStringLiteral("Other Name");
    b.office = QStringLiteral("0002");
    AddCompany(b);
    frmCompany* f = OpenStoredCompanyScreen(2);
    Type(f->txtContactName, QStringLiteral("Someone Else"));
    dialogs.ExpectMsgBox(QStringLiteral("Please enter correct Payer TIN and Name."), ui::vbOK, kTitle);
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT CONTACTNAME FROM COMPANY WHERE COMPANYID = 2")), QStringLiteral("Pat Lee"));
}

// A company kept under its owner's SSN is found by the one SSN rule: another company of the same
// SSN in any layout it is stored in (undashed, blanks, dots, full-width digits) is refused under
// another name, while an SSN that names nobody, or an EIN of the same digits, is no clash.
TEST_F(CompanyTest, OneOwnersSsnCarriesOneNameInEveryLayout)
{
    for (const auto& layout : ssn_layouts::All()) {
        if (layout.null)
            continue;
        SCOPED_TRACE(layout.name);
        // Both companies are inserted again with the same numbers in each round, so the rows of
        // the round before have to go first.
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));
        Company a;
        a.ein.clear();
        a.ssn = layout.text;
        AddCompany(a);
        Company b;
        b.id = 2;
        b.ein.clear();
        b.ssn = ssn_layouts::kPerson;
        b.name = QStringLiteral("Other Name");
        b.office = QStringLiteral("0002");
        AddCompany(b);
        frmCompany* f = OpenStoredCompanyScreen(2);
        Type(f->txtContactName, QStringLiteral("Someone Else"));
        // The reminder about the SSN comes whether or not there is a clash, and it comes before
        // the refusal, so it is queued first.
        dialogs.ExpectMsgBox(Containing(QStringLiteral("This Company is setup with an SSN")), ui::vbOK, QStringLiteral("Reminder"));
        if (layout.IsPerson())
            dialogs.ExpectMsgBox(QStringLiteral("Please enter correct Payer TIN and Name."), ui::vbOK, kTitle);
        // Lenient mode is on just for the layouts without a clash, and just during the click. In
        // the rounds with a clash every box has to be one that was expected.
        dialogs.SetLenient(!layout.IsPerson());   // a stored company's reminders are not this test's
        Click(f->cmdSave);
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        Settle();
        // A refused save leaves the fixture's contact, Pat Lee, in the row; a save that went
        // through has written Someone Else.
        EXPECT_EQ(Text(QStringLiteral("SELECT CONTACTNAME FROM COMPANY WHERE COMPANYID = 2")),
                  layout.IsPerson() ? QStringLiteral("Pat Lee") : QStringLiteral("Someone Else"));
        // A successful save has already closed the screen, while a refused one leaves it open. It
        // is looked up afresh here, since f may no longer point to a living form.
        if (ui::Forms::IsLoaded<frmCompany>())
            ui::Forms::Find<frmCompany>()->Unload();
        Settle();
    }
}

// The values the user changed reach the company's forms, which have not gone out, with the rest of
// the company; another company's forms are not touched.
TEST_F(CompanyTest, ACompanyChangeReachesItsTaxFormRows)
{
    AddCompany({});
    AddFormRows(1, 1);
    Company other;
    other.id = 2;
    other.ein = QStringLiteral("30-7654321");
    AddCompany(other);
    AddFormRows(2, 1);

    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtCoName, QStringLiteral("Acme-West Co."));
    Type(f->txtAddress1, QStringLiteral("10-12 Main St."));
    // The stored number is selected whole first, so that the typed digits replace it instead of
    // being added to it.
    f->txtPhone->SetSelStart(0);
    f->txtPhone->SetSelLength(f->txtPhone->Text().size());
    Type(f->txtPhone, QStringLiteral("2125550199"));
    Click(f->cmdSave);
    Settle();

    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme-West Co."));
    for (const char* table : {"1095C", "1094C"}) {
        // The table names begin with a digit, so SQL takes them only in brackets. The forms name
        // their company in COMPFEDID, which holds COMPANYID and not the federal number; that
        // number is in FEDERALID.
        const QString t = QString::fromLatin1(table);
        SCOPED_TRACE(table);
        EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [%1] WHERE COMPFEDID = 1").arg(t)), QStringLiteral("Acme-West Co."))
            << "the name as the company stores it, and no blank where the second name line is empty";
        EXPECT_EQ(Text(QStringLiteral("SELECT P_PHONE FROM [%1] WHERE COMPFEDID = 1").arg(t)), QStringLiteral("(212) 555-0199"))
            << "the one layout of a telephone the forms hold";
        EXPECT_EQ(Text(QStringLiteral("SELECT P_ADDRLN1 FROM [%1] WHERE COMPFEDID = 1").arg(t)),
                  QStringLiteral("10-12 Main St.")) << "the street as written, no blank where the second line is empty";
        // What the user left alone comes with it: the forms have not gone out.
        EXPECT_EQ(Text(QStringLiteral("SELECT P_STATE FROM [%1] WHERE COMPFEDID = 1").arg(t)), QStringLiteral("NY"));
        EXPECT_EQ(Text(QStringLiteral("SELECT P_POSTALCODE FROM [%1] WHERE COMPFEDID = 1").arg(t)), QStringLiteral("12207"));
        EXPECT_EQ(Text(QStringLiteral("SELECT FEDERALID FROM [%1] WHERE COMPFEDID = 1").arg(t)), QStringLiteral("20-1234567"));
        EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [%1] WHERE COMPFEDID = 2").arg(t)), QStringLiteral("old"));
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT P_CONTACT FROM [1094C] WHERE COMPFEDID = 1")), QStringLiteral("Pat Lee"));
}

// A save of the company (only its suite changed, or nothing at all) leaves the telephone of every
// stored form in the one layout the forms hold, "(ddd) ddd-dddd", and touches no other company's.
TEST_F(CompanyTest, ACompanySaveKeepsTheFormsTelephoneLayout)
{
    Company acme;
    acme.phone = QStringLiteral("(614) 555-0100");
    AddCompany(acme);
    Company other;
    other.id = 2;
    other.ein = QStringLiteral("30-7654321");
    other.office = QStringLiteral("0002");
    other.phone = QStringLiteral("(937) 555-0142");
    AddCompany(other);
    // Sixteen persons give company 1 many 1095-C rows, so that an update which reached just some
    // of them would be noticed.
    for (int pers = 1; pers <= 16; ++pers)
        AddFormRows(1, pers);
    AddFormRows(2, 1);
    // AddFormRows puts nothing into the 1095-B and 1094-B tables, so company 1 gets its rows there
    // by hand. Company 2 has none, which is why its list of telephones below has two entries and
    // not four.
    Db().Execute(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, P_NAME, P_PHONE) VALUES (1, 1, '1', 'old', "
                                "'(614) 555-0100')"));
    Db().Execute(QStringLiteral("INSERT INTO [1094B] (COMPFEDID, P_NAME, P_PHONE) VALUES (1, 'old', '(614) 555-0100')"));
    Db().Execute(QStringLiteral("UPDATE [1095C] SET P_PHONE = '(614) 555-0100' WHERE COMPFEDID = 1"));
    Db().Execute(QStringLiteral("UPDATE [1094C] SET P_PHONE = '(614) 555-0100' WHERE COMPFEDID = 1"));
    Db().Execute(QStringLiteral("UPDATE [1095C] SET P_PHONE = '(937) 555-0142' WHERE COMPFEDID = 2"));
    Db().Execute(QStringLiteral("UPDATE [1094C] SET P_PHONE = '(937) 555-0142' WHERE COMPFEDID = 2"));
    // Returns one entry for each form table in which the company has rows. GROUP_CONCAT(DISTINCT
    // ...) joins the different telephones of a table with commas, so an entry equal to a single
    // number means that the rows agree. A table without rows is passed over, or it would add an
    // empty entry and upset the expected length.
    const auto phones = [this](int company) {
        QStringList out;
        for (const char* table : {"1095C", "1095B", "1094C", "1094B"}) {
            const QString t = QString::fromLatin1(table);
            if (Count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE COMPFEDID = ?").arg(t), {company}) == 0)
                continue;
            out << Text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT P_PHONE) FROM [%1] WHERE COMPFEDID = ?").arg(t), {company});
        }
        return out;
    };

    // Only the suite changed.
    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtAddress2, QStringLiteral("Suite 200"));
    Click(f->cmdSave);
    Settle();
    // Counted separately because GROUP_CONCAT skips NULL: a row that lost its telephone would not
    // show in phones(), but it would bring this count below 16.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 1 AND P_PHONE = '(614) 555-0100'")), 16);
    EXPECT_EQ(phones(1), QStringList(4, QStringLiteral("(614) 555-0100")));
    // The forms have one street column for the company's two lines, joined with a single blank: "1
    // Main St" and "Suite 200". Person 7 is simply one of the sixteen.
    EXPECT_EQ(Text(QStringLiteral("SELECT P_ADDRLN1 FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 7")),
              QStringLiteral("1 Main St Suite 200"));
    EXPECT_EQ(phones(2), QStringList(2, QStringLiteral("(937) 555-0142"))) << "another company's forms stay";
    EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1095C] WHERE COMPFEDID = 2")), QStringLiteral("old"));

    // Nothing changed at all: the forms keep the layout too.
    f = OpenStoredCompanyScreen(1);
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(phones(1), QStringList(4, QStringLiteral("(614) 555-0100")));
    EXPECT_EQ(phones(2), QStringList(2, QStringLiteral("(937) 555-0142")));
}

// A form that has not gone out and holds another name than its company takes the company's
// through a save that changes nothing.
TEST_F(CompanyTest, SaveOnAnUnchangedCompanyCopiesItIntoItsFormsAndCloses)
{
    AddCompany({});
    AddFormRows(1, 1);
    frmCompany* f = OpenStoredCompanyScreen(1);
    EXPECT_FALSE(f->CompanyChanged());
    Click(f->cmdSave);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1094C] WHERE COMPFEDID = 1")), QStringLiteral("Acme"));
    EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1095C] WHERE COMPFEDID = 1")), QStringLiteral("Acme"));
    // The manager chose the company again by its name.
    frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("1"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Acme"));
}

// The trigger lets the change of COMPANY through and fails the later update of the 1094-C. In
// SQLite, RAISE(ABORT) takes back the failing statement alone and leaves earlier ones of the
// transaction in force, so the old name in COMPANY shows that the save rolled back the rest
// itself. The 1095-C must be back at "old" too.
TEST_F(CompanyTest, ARefusedFormUpdateUndoesTheCompanyUpdateAndKeepsTheScreen)
{
    AddCompany({});
    AddFormRows(1, 1);
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_1094c BEFORE UPDATE ON [1094C] BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtCoName, QStringLiteral("Renamed"));
    dialogs.ExpectMsgBox(Containing(QStringLiteral("nothing was changed")), ui::vbOK, kTitle);
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme"));
    EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1095C] WHERE COMPFEDID = 1")), QStringLiteral("old"));
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    // The screen keeps both the typed name and its changed state, so the user can press Save again
    // without typing anything anew.
    EXPECT_EQ(f->chkChgMade->Value(), 1);
    EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("Renamed"));
}

// The insert fails in the database, after the screen's own checks have passed.
// Save-and-add-another must then not blank the boxes, announce success or leave the new-company
// mode; otherwise the typed company would be lost.
TEST_F(CompanyTest, ARefusedInsertSaysSoAndKeepsTheNewCompanyMode)
{
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_company BEFORE INSERT ON COMPANY BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmCompany* f = OpenBlankCompanyScreen();
    TypeUsCompany(f, QStringLiteral("Pat"));
    dialogs.ExpectMsgBox(Containing(QStringLiteral("could not be added")), ui::vbOK, kTitle);
    Click(f->cmdNew);
    Settle();
    EXPECT_EQ(f->chkNewRec->Value(), 1);
    EXPECT_NE(f->pnlStatus->Caption(), QStringLiteral("New Company added."));
    EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("Acme"));
}

TEST_F(CompanyTest, SaveAndAddAnotherStoresAndBlanksForTheNextCompany)
{
    frmCompany* f = OpenBlankCompanyScreen();
    Type(f->txtTIN, QStringLiteral("234567890"));
    // The digits were typed while the screen stood at EIN. Choosing SSN lays the same nine out as
    // three, two and four, 234-56-7890. No question is expected for the click, unlike for a key
    // pressed on the options.
    Click(f->optSSN);
    EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("234-56-7890"));
    Type(f->txtCoName, QStringLiteral("Sole Trader"));
    Type(f->txtAddress1, QStringLiteral("1 Main St"));
    Type(f->txtCity, QStringLiteral("Albany"));
    Type(f->cboState, QStringLiteral("NY"));
    Type(f->txtZip, QStringLiteral("12207"));
    Type(f->txtPhone, QStringLiteral("5185550100"));
    Type(f->txtContactName, QStringLiteral("Sam"));
    dialogs.ExpectMsgBox(QStringLiteral("This Payer is setup with an SSN and Form W-2 cannot be filed with an SSN; a "
                                        "company EIN is required to file Form W-2."),
                         ui::vbOK, QStringLiteral("Reminder"));
    Click(f->cmdNew);
    Settle();
    // The mirror of an EIN company: the number goes to E_SSN, and COMP_ID stays empty.
    EXPECT_EQ(Text(QStringLiteral("SELECT E_SSN FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("234-56-7890"));
    EXPECT_EQ(Text(QStringLiteral("SELECT COMP_ID FROM COMPANY WHERE COMPANYID = 1")), QString());
    EXPECT_EQ(Text(QStringLiteral("SELECT TYPE FROM COMPANY WHERE COMPANYID = 1")), QString());
    // The screen waits for the next company.
    EXPECT_EQ(f->lblCo->Caption(), QStringLiteral("2"));
    EXPECT_EQ(f->chkNewRec->Value(), 1);
    EXPECT_EQ(f->txtCoName->Text(), QString());
    // The empty city box really contains the word "City" as its text. Code that reads the box has
    // to treat that word as nothing entered, which the refusal of the city placeholder in the next
    // test relies on.
    EXPECT_EQ(f->txtCity->Text(), QStringLiteral("City"));
    // Save is disabled on a freshly blanked screen; the refusal test below has to enable it by
    // hand for the same reason.
    EXPECT_FALSE(f->cmdSave->Enabled());
}

// The save stops at the first thing that is missing, so each case fills the boxes up to the one it
// is about: name, street, city, state, ZIP code. A change in the order of the checks would bring
// up another message and fail the case. No case types a TIN, so none of them gets as far as a
// refusal over it.
TEST_F(CompanyTest, NewCompanyRefusalsNameTheMissingField)
{
    struct Case {
        const char* what;
        std::function<void(frmCompany*)> fill;
        QString message;
    };
    const std::vector<Case> cases{
        {"no name", [](frmCompany*) {}, QStringLiteral("Please enter a name for the company.")},
        {"no street", [](frmCompany* f) { Type(f->txtCoName, QStringLiteral("Acme")); },
         QStringLiteral("Please enter full address for the company.")},
        {"city placeholder",
         [](frmCompany* f) {
             Type(f->txtCoName, QStringLiteral("Acme"));
             Type(f->txtAddress1, QStringLiteral("1 Main St"));
         },
         QStringLiteral("Please enter a city for the company.")},
        {"state placeholder",
         [](frmCompany* f) {
             Type(f->txtCoName, QStringLiteral("Acme"));
             Type(f->txtAddress1, QStringLiteral("1 Main St"));
             Type(f->txtCity, QStringLiteral("Albany"));
         },
         QStringLiteral("Please select a valid State.")},
        // Four digits are a ZIP code that lost its leading zero (the value table pads them).
        {"three-digit zip",
         [](frmCompany* f) {
             Type(f->txtCoName, QStringLiteral("Acme"));
             Type(f->txtAddress1, QStringLiteral("1 Main St"));
             Type(f->txtCity, QStringLiteral("Albany"));
             Type(f->cboState, QStringLiteral("NY"));
             Type(f->txtZip, QStringLiteral("122"));
         },
         QStringLiteral("Please enter valid zip code for the company.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCompany* f = OpenBlankCompanyScreen();
        c.fill(f);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
        // In the first case nothing is typed, so the button is still disabled and a click would do
        // nothing. Enabling it lets the click reach the checks.
        f->cmdSave->SetEnabled(true);
        Click(f->cmdSave);
        Settle();
        EXPECT_TRUE(f->Timer1->Enabled());
        // Verified within the loop, so that a box that did not come is reported under the case it
        // belongs to and is not carried into the next.
        dialogs.VerifyAndClear();
        f->Unload();
        Settle();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 0);
}

// A stored company that lacks a required value is reported while the screen opens, before the user
// has done anything, and the screen then stands as it does after a refused save, with Timer1
// running.
TEST_F(CompanyTest, StoredCompanyWithoutPhoneIsIncompleteOnOpening)
{
    Company c;
    c.phone.clear();
    AddCompany(c);
    // The company screen learns which company to load from the manager's lblPayerID, so setting
    // that caption is enough to choose company 1. The box appears while frmCompanyForm() loads the
    // screen, so the expectation has to stand between these two steps.
    OpenManager()->lblPayerID->SetCaption(QStringLiteral("1"));
    dialogs.ExpectMsgBox(QStringLiteral("Incomplete Information."), ui::vbOK, kTitle);
    frmCompany* f = frmCompanyForm();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(f->Timer1->Enabled());
    EXPECT_EQ(f->chkChgMade->Value(), 1);
}

// Cancel saves nothing of the company, yet it does write to PERSON: an employee with no street
// loses city, state and ZIP. The two employees differ in nothing but the street, so the second
// shows that a full address is left alone.
TEST_F(CompanyTest, CancelBlanksCityStateAndZipOfEmployeesWithoutAStreet)
{
    AddCompany({});
    Db().Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, ADDRESS1, CITY, STATE, ZIP) VALUES "
                                "(1, 1, '', 'Troy', 'NY', '12180'), (2, 1, '5 Oak St', 'Troy', 'NY', '12180')"));
    frmCompany* f = OpenStoredCompanyScreen(1);
    Click(f->cmdClose);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    // The three columns are joined into one text, so a single comparison covers them; for the
    // untouched employee it reads TroyNY12180.
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY || STATE || ZIP FROM PERSON WHERE PERSID = 1")), QString());
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY || STATE || ZIP FROM PERSON WHERE PERSID = 2")), QStringLiteral("TroyNY12180"));
}

// ---- deletion --------------------------------------------------------------------------------------

class CompanyDeleteTest : public CompanyTest {
protected:
    // Companies 1 and 2 share an EIN and get the same set of rows, so that after one is deleted
    // the other shows whether a statement reached too far. The StateID table hangs on the TIN and
    // not on a company: its first row belongs to both companies, and the second, with an empty
    // TIN, belongs to neither.
    void SetUp() override
    {
        CompanyTest::SetUp();
        AddTwoBranches();
        for (int id : {1, 2}) {
            AddFormRows(id, 1);
            Db().Execute(QStringLiteral("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm, CLIENTID, AccountNumber) "
                                        "VALUES (?, 1, '1095C', '1', 'A1')"),
                         {id});
            Db().Execute(QStringLiteral("INSERT INTO CompanyNotes (CompanyID, Notes) VALUES (?, 'note')"), {id});
            Db().Execute(QStringLiteral("INSERT INTO EfileLog (COMPANYID) VALUES (?)"), {id});
            // The e-file's record that the company's 1095-C went out with the outcome not known.
            Db().Execute(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', ?, 1, '1', 'U')"),
                         {id});
        }
        Db().Execute(QStringLiteral("INSERT INTO StateID (Comp_ID, CompName, State, StateID) VALUES "
                                    "('20-1234567', 'Acme', 'NY', '111'), ('', 'Nobody', 'NJ', '222')"));
    }

    // Adds up the company's rows over the nine tables a deletion has to clear. After SetUp the sum
    // is 9, one row in each table, and after a complete deletion it is 0. The statements are
    // written out because the tables name the company differently, COMPANYID in some and COMPFEDID
    // in the forms. A table added to the deletion belongs in this list too, and the 9 in the tests
    // then grows with it.
    long long RowsOf(int id)
    {
        long long n = 0;
        for (const char* sql : {"SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = ?",
                                "SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ?",
                                "SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = ?",
                                "SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = ?",
                                "SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = ?",
                                "SELECT COUNT(*) FROM ControlID WHERE COMPANYID = ?",
                                "SELECT COUNT(*) FROM CompanyNotes WHERE CompanyID = ?",
                                "SELECT COUNT(*) FROM EfileLog WHERE COMPANYID = ?",
                                "SELECT COUNT(*) FROM EfileSending WHERE COMPANYID = ?"})
            n += Count(QString::fromLatin1(sql), {id});
        return n;
    }
};

// Deletes the two companies one after the other. With the first the shared state ID number has to
// stay, because the sister still uses the EIN; with the second nobody uses it any more and it
// goes. The row with an empty TIN outlives both: an SSN company has an empty COMP_ID, and a plain
// comparison of the two would sweep such rows away.
TEST_F(CompanyDeleteTest, DeletingOneOfTwoCompaniesOfAnEinKeepsTheOthersRowsAndStateIds)
{
    frmCompany* f = OpenStoredCompanyScreen(2);
    dialogs.ExpectMsgBox(kDeleteQuestionEfiled, ui::vbYes, kTitle);
    Click(f->cmdDelete);
    Settle();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.Shown().back().defaultButton, 1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(RowsOf(2), 0);
    EXPECT_EQ(RowsOf(1), 9);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM StateID")), 2);
    // The deletion leaves one line in LogDeleted with the company's name, location code and
    // number, which can no longer be read from COMPANY.
    EXPECT_EQ(Text(QStringLiteral("SELECT CompanyName || '/' || OfficeCode || '/' || CompanyID FROM LogDeleted")),
              QStringLiteral("Acme/0002/2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DateDeleted FROM LogDeleted")).toDateTime().date(), QDate::currentDate());
    // The manager forgot the company and lists the one left.
    frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cboCompany->ListCount(), 1);
    EXPECT_EQ(m->lblPayerID->Caption(), QString());

    // The last company of the EIN takes its state ID numbers along; rows without a TIN stay.
    frmCompany* g = OpenStoredCompanyScreen(1);
    dialogs.ExpectMsgBox(kDeleteQuestionEfiled, ui::vbYes, kTitle);
    Click(g->cmdDelete);
    Settle();
    EXPECT_EQ(RowsOf(1), 0);
    // group_concat names the rows that are left: 111, the number of the deleted EIN, is gone and
    // 222 remains.
    EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(StateID) FROM StateID")), QStringLiteral("222"));
}

TEST_F(CompanyDeleteTest, AnsweringNoDeletesNothing)
{
    frmCompany* f = OpenStoredCompanyScreen(2);
    dialogs.ExpectMsgBox(kDeleteQuestionEfiled, ui::vbNo, kTitle);
    Click(f->cmdDelete);
    Settle();
    EXPECT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(RowsOf(2), 9);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LogDeleted")), 0);
}

// The trigger fails the deletion at CompanyNotes, one table among the nine. A count of 9
// afterwards means that whatever had been deleted from other tables before that point was put
// back, and the empty LogDeleted means that the log line is part of the same undoing.
TEST_F(CompanyDeleteTest, ARefusedStatementLeavesEveryRowInPlace)
{
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_notes BEFORE DELETE ON CompanyNotes BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmCompany* f = OpenStoredCompanyScreen(2);
    dialogs.ExpectMsgBox(kDeleteQuestionEfiled, ui::vbYes, kTitle);
    // Two boxes come from one click, in this order: the question, answered Yes, and then the
    // report of the failure.
    dialogs.ExpectMsgBox(Containing(QStringLiteral("nothing was deleted")), ui::vbOK, kTitle);
    Click(f->cmdDelete);
    Settle();
    EXPECT_EQ(RowsOf(2), 9);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LogDeleted")), 0);
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("Acme"));
    // The blank at the start belongs to the caption. Without it this comparison would hold even
    // after a deletion had been announced.
    EXPECT_NE(f->pnlStatus->Caption(), QStringLiteral(" Record deleted."));
}

// ---- layouts ---------------------------------------------------------------------------------------

TEST_F(CompanyTest, EachAddressLayoutShowsItsBoxesInTheirRowsWithoutOverlap)
{
    frmCompany* f = OpenBlankCompanyScreen();
    struct Layout {
        const char* country;
        const char* shot;
        std::vector<ui::Control*> inRows;
        std::vector<ui::Control*> parked;
    };
    // The American layout keeps the province list in the rows next to the state; it goes down with
    // the countries that have a region box instead.
    const std::vector<Layout> layouts{
        {"UNITED STATES", "frmCompany-US", {f->cboProvince, f->txtZip, f->cboState}, {f->txtLocale, f->txtPostal}},
        {"CANADA", "frmCompany-Canada", {f->cboProvince, f->txtPostal}, {f->txtLocale, f->txtZip}},
        {"GERMANY", "frmCompany-Other", {f->txtLocale, f->txtPostal}, {f->cboProvince, f->txtZip}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.country);
        Pick(f->cboCountry, CountryIndex(f->cboCountry, QString::fromLatin1(l.country)));
        // Lets the rearranging finish before positions and widget rectangles are read.
        Settle();
        for (ui::Control* c : l.inRows)
            EXPECT_LT(c->Top(), f->ScaleHeight()) << c->Name().toStdString();
        for (ui::Control* c : l.parked)
            EXPECT_GE(c->Top(), f->ScaleHeight()) << c->Name().toStdString();
        // Nothing that shows within the inner area overlaps anything else there.
        std::vector<std::pair<QString, QRect>> shown;
        for (ui::Control* c : f->Controls()) {
            // Leaves out what cannot be seen, what lies outside the inner area, and what sits in
            // another container. A widget's rectangle is relative to its parent, so the rectangle
            // of a nested control could not be compared with those of the form's own controls.
            if (!c->Visible() || c->Parent() != f || c->Left() >= f->ScaleWidth() || c->Top() >= f->ScaleHeight())
                continue;
            const QRect r = c->Widget()->geometry();
            if (r.isEmpty())
                continue;
            // Compares the control with those collected so far and adds it afterwards, so each
            // pair is looked at once and no control is held against itself.
            for (const auto& [name, other] : shown)
                EXPECT_FALSE(r.intersects(other)) << c->Name().toStdString() << " overlaps " << name.toStdString();
            shown.emplace_back(c->Name(), r);
        }
        SaveScreenshot(f, QString::fromLatin1(l.shot));
    }
}

// ---- opened for the filer of a tax form --------------------------------------------------------------

namespace {

// The forms data list as the company screen sees it: the chosen company, and the notice it
// listens to after a save.
class DataListStandIn : public ui::Form, public app::DataListParts {
public:
    // The form goes by the name frmDataList, and its box txtCompID is the place where the company
    // screen looks for the number of the company to load.
    DataListStandIn() : ui::Form(QStringLiteral("frmDataList"))
    {
        txtCompID = new ui::TextBox(this, QStringLiteral("txtCompID"));
    }
    ui::Form& Window() override { return *this; }
    int refreshes = 0;
    // Counts the notices of a company saved from the forms. It is declared after the counter it
    // increments: members are destroyed in reverse order, so the subscription ends while the
    // counter still exists.
    app::Subscription saved{app::Change::CompanySavedFromForms, [this](const QString&) { ++refreshes; }};
};

} // namespace

TEST_F(CompanyTest, OpenedForAFormsFilerItLoadsTheDataListsCompanyAndRefreshesTheFormsAfterSaving)
{
    Company c;
    c.id = 40000; // beyond the old 16-bit range
    AddCompany(c);
    AddFormRows(40000, 1);
    // The form goes over to ui::Forms with the unique_ptr. The plain pointer kept here is for
    // looking at it and must not be deleted.
    auto* list = static_cast<DataListStandIn*>(ui::Forms::LoadInstance(std::make_unique<DataListStandIn>()));
    list->txtCompID->SetText(QStringLiteral("40000"));

    // The screen opens modally, so OpenCompanyScreen() does not return until it is closed. The
    // work on the screen is therefore done in this handler, which runs while the form is up, and
    // its click on Save closes the form and ends the wait.
    dialogs.ExpectModal(QStringLiteral("frmCompany"), [this](ui::Form& form) {
        auto& f = static_cast<frmCompany&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("Edit Company"));
        EXPECT_EQ(f.lblCo->Caption(), QStringLiteral("40000"));
        EXPECT_EQ(f.txtCoName->Text(), QStringLiteral("Acme"));
        // Opened for one filer, the screen may neither start another company nor delete this one.
        EXPECT_FALSE(f.cmdNew->Enabled());
        EXPECT_FALSE(f.cmdDelete->Enabled());
        Type(f.txtContactName, QStringLiteral("Jo Ann"));
        dialogs.ExpectMsgBox(QStringLiteral("Your changes have been saved and all company information will now be "
                                            "updated in the tax form."),
                             ui::vbOK, QStringLiteral("Company Data"));
        Click(f.cmdSave);
    });
    OpenCompanyScreen();
    Settle();

    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(Text(QStringLiteral("SELECT CONTACTNAME FROM COMPANY WHERE COMPANYID = 40000")), QStringLiteral("Jo Ann"));
    EXPECT_EQ(Text(QStringLiteral("SELECT P_CONTACT FROM [1094C] WHERE COMPFEDID = 40000")), QStringLiteral("Jo Ann"));
    EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1095C] WHERE COMPFEDID = 40000")), QStringLiteral("Acme"))
        << "the company with its contact, into a form that has not gone out";
    // Exactly one notice for one save: with none the data list would go on showing old values, and
    // a second would refresh it needlessly.
    EXPECT_EQ(list->refreshes, 1);
}

// A second click on Save while the save pauses (the pause lets the user's clicks through) is
// ignored: one company is stored and no refusal follows the successful save.
TEST_F(CompanyTest, ASecondClickOnSaveDuringTheSaveRunsNoSecondSave)
{
    frmCompany* f = OpenBlankCompanyScreen();
    TypeUsCompany(f, QStringLiteral("Sam"));

    // Returns how many of the clicks arrived while the save was running. Were that 0, the second
    // click would have come too late and the checks below would prove nothing, so the count is
    // checked as well.
    const int clicksDuringSave = ClickTwiceQuickly(f, f->cmdSave);
    Settle();
    EXPECT_EQ(clicksDuringSave, 1) << "the second click came while the save ran";
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme"));
}

// A company opened with Edit and closed at once with the close box: nothing was typed, so it
// closes without the unsaved-data question.
TEST_F(CompanyTest, ACompanyOpenedAndClosedAtOnceClosesWithoutAQuestion)
{
    AddCompany({});
    frmMasterPayers* m = OpenManager();
    // An entry of the list ends with the company's number. The blank in " 1" keeps a number such
    // as 11 from matching, and the trimming takes off white space that may follow the number.
    for (int i = 0; i < m->cboCompany->ListCount(); ++i)
        if (m->cboCompany->List(i).trimmed().endsWith(QStringLiteral(" 1")))
            Pick(m->cboCompany, i);
    ASSERT_EQ(m->lblPayerID->Caption(), QStringLiteral("1"));
    // Set inside the handler, while the form can still be asked. It stays false if the screen
    // never opens, so the last check covers that case too.
    bool closed = false;
    dialogs.ExpectModal(QStringLiteral("frmCompany"), [&](ui::Form& form) {
        auto& f = static_cast<frmCompany&>(form);
        Settle();
        EXPECT_FALSE(f.CompanyChanged());
        KitAccess::CloseByUser(f);
        closed = f.IsUnloaded();
    });
    Click(m->cmdPayerEdit);
    EXPECT_TRUE(closed);
}

// The company's state, ZIP code and telephone number are judged by the rule every address and
// telephone of the program is judged by, on the new company's save and the stored company's: a
// value pasted into its box and saved at once (Save is pressed without the box's own check) is
// refused with the screen's message and nothing is stored; the state is stored in capitals.
TEST_F(CompanyTest, StateZipAndTelephoneAreJudgedByTheRuleOfEveryRouteAtTheSave)
{
    struct Case {
        const char* what;
        std::function<void(frmCompany*)> paste;
        QString newMessage;      // the new company's save; empty: stored
        QString storedMessage;   // the stored company's save
        int icon;
    };
    const QString badState = QStringLiteral("Please select a valid State.");
    const QString badPhone = QStringLiteral("Please complete company's telephone number.");
    const std::vector<Case> cases{
        {"a state not on the list", [](frmCompany* f) { f->cboState->SetText(QStringLiteral("ZZ")); }, badState, badState,
         ui::vbQuestion},
        {"a state spelled out", [](frmCompany* f) { f->cboState->SetText(QStringLiteral("New York")); }, badState, badState,
         ui::vbQuestion},
        {"a ZIP code of seven digits", [](frmCompany* f) { f->txtZip->SetText(QStringLiteral("12207-12")); },
         QStringLiteral("Please enter valid zip code for the company."),
         QStringLiteral("Please enter a vaild zip code for the company."), ui::vbQuestion},
        {"a ZIP code with a letter", [](frmCompany* f) { f->txtZip->SetText(QStringLiteral("1220A")); },
         QStringLiteral("Please enter valid zip code for the company."),
         QStringLiteral("Please enter a vaild zip code for the company."), ui::vbQuestion},
        {"a telephone of fourteen characters that is no number",
         [](frmCompany* f) { f->txtPhone->SetText(QStringLiteral("(abc) def-ghij")); }, badPhone, badPhone, ui::vbCritical},
        {"a telephone of seven digits", [](frmCompany* f) { f->txtPhone->SetText(QStringLiteral("555-0100")); }, badPhone,
         badPhone, ui::vbCritical},
        {"a state in small letters", [](frmCompany* f) { f->cboState->SetText(QStringLiteral("ny")); }, "", "", 0},
        {"a ZIP code of nine digits", [](frmCompany* f) { f->txtZip->SetText(QStringLiteral("12207-1234")); }, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new company.
        frmCompany* f = OpenBlankCompanyScreen();
        TypeUsCompany(f, QStringLiteral("Pat"));
        c.paste(f);
        if (!c.newMessage.isEmpty())
            dialogs.ExpectMsgBox(c.newMessage, ui::vbOK, kTitle);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        if (!c.newMessage.isEmpty()) {
            // The last box shown is the refusal; its icon differs by field, a question mark for
            // state and ZIP code and the critical sign for the telephone.
            EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 0);
            // A refused screen stays open and has to be unloaded before the next part; a
            // successful save closes it by itself.
            f->Unload();
            Settle();
        } else {
            // Comparing with a std::string compares the characters; two plain literals would be
            // compared by address. The small-letters case leaves the ZIP code at 12207, and the
            // nine-digit case leaves the state at NY.
            EXPECT_EQ(Text(QStringLiteral("SELECT STATE || ' ' || ZIP FROM COMPANY")),
                      c.what == std::string("a state in small letters") ? QStringLiteral("NY 12207") : QStringLiteral("NY 12207-1234"));
        }
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));

        // A stored company, changed on the screen.
        AddCompany({});
        AddFormRows(1, 1);
        f = OpenStoredCompanyScreen(1);
        // The contact is changed along with the pasted value, so the old contact found in the row
        // after a refusal shows that no part of the company was written.
        Type(f->txtContactName, QStringLiteral(" Lee"));
        c.paste(f);
        if (!c.storedMessage.isEmpty())
            dialogs.ExpectMsgBox(c.storedMessage, ui::vbOK, kTitle);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        if (!c.storedMessage.isEmpty()) {
            EXPECT_EQ(Text(QStringLiteral("SELECT STATE || ' ' || ZIP || ' ' || TELEPHONE || ' ' || CONTACTNAME FROM COMPANY")),
                      QStringLiteral("NY 12207 (518) 555-0100 Pat Lee")) << "nothing is stored";
            EXPECT_EQ(Text(QStringLiteral("SELECT P_NAME FROM [1095C] WHERE COMPFEDID = 1")), QStringLiteral("old"));
            ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
            f->Unload();
            Settle();
        } else {
            EXPECT_EQ(Text(QStringLiteral("SELECT STATE FROM COMPANY")), QStringLiteral("NY"));
            // The form, which has not gone out, takes the company as stored.
            EXPECT_EQ(Text(QStringLiteral("SELECT P_STATE || '|' || P_POSTALCODE FROM [1095C] WHERE COMPFEDID = 1")),
                      c.what == std::string("a state in small letters") ? QStringLiteral("NY|12207") : QStringLiteral("NY|12207-1234"));
        }
        // The stored company is number 1 again in the next case, so its rows go from COMPANY,
        // PERSON and the form tables alike.
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));
        Db().Execute(QStringLiteral("DELETE FROM PERSON"));
        Db().Execute(QStringLiteral("DELETE FROM [1095C]"));
        Db().Execute(QStringLiteral("DELETE FROM [1095C2]"));
        Db().Execute(QStringLiteral("DELETE FROM [1094C]"));
        // Opening a stored company brought up the manager, which would otherwise stay open with
        // its list from this round.
        if (frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>())
            m->Unload();
        Settle();
    }
}

// The state box judges a code by the program's list, not by the States table a database brought
// with it: an older table's odd row is refused, and a code the table lacks is taken.
TEST_F(CompanyTest, TheStateBoxJudgesByTheProgramsListWhateverTheStoredTableHolds)
{
    Db().Execute(QStringLiteral("INSERT INTO States (State) VALUES ('XX')"));
    Db().Execute(QStringLiteral("DELETE FROM States WHERE State = 'GU'"));
    frmCompany* f = OpenBlankCompanyScreen();
    // The cursor goes into the box first, because the check runs when the cursor leaves it; a text
    // set without that would not be looked at here.
    Focus(f->cboState);
    f->cboState->SetText(QStringLiteral("XX"));
    dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, kTitle);
    Focus(f->txtZip);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->cboState->HasFocus());
    f->cboState->SetText(QStringLiteral("GU"));
    Focus(f->txtZip);
    Settle();
    dialogs.VerifyAndClear();
    Settle();
    EXPECT_TRUE(f->txtZip->HasFocus()) << "GU is a state code of the program";
}

// Ctrl+V pastes a whole state, ZIP code and telephone number into a stored company; each is read
// by its kind when the box is left or at the save, and stored in its layout. A state written with
// a look-alike of a Latin letter (the Kelvin sign) is refused where it is entered.
TEST_F(CompanyTest, CtrlVPastesTheStateZipAndTelephoneWhole)
{
    AddCompany({});
    AddFormRows(1, 1);
    frmCompany* f = OpenStoredCompanyScreen(1);
    // Pastes into an emptied box and looks twice: before the cursor leaves, the text must be
    // exactly what was pasted, and moving on to the contact then sets off the reading. The
    // parameter is auto* because the state is a combo box and the other two are text boxes.
    const auto paste = [&](auto* box, const QString& pasted) {
        SCOPED_TRACE(pasted.toStdString());
        box->SetText(QString());
        Focus(box);
        Paste(box, pasted);
        EXPECT_EQ(box->Text(), pasted) << "the paste goes in whole";
        Focus(f->txtContactName);
        Settle();
    };
    paste(f->cboState, QStringLiteral("oh"));
    paste(f->txtZip, QStringLiteral("02134 1234"));
    paste(f->txtPhone, QStringLiteral("1-614-555-0100"));
    dialogs.VerifyAndClear();
    Click(f->cmdSave);
    Settle();
    dialogs.VerifyAndClear();
    // Read by its kind, "oh" became OH, "02134 1234" got the dash of a nine-digit ZIP code, and
    // the telephone lost the leading 1 and took the layout (614) 555-0100.
    EXPECT_EQ(Text(QStringLiteral("SELECT STATE || '|' || ZIP || '|' || TELEPHONE FROM COMPANY")),
              QStringLiteral("OH|02134-1234|(614) 555-0100"));
    if (frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>())
        m->Unload();
    Settle();

    f = OpenBlankCompanyScreen();
    Focus(f->cboState);
    // U+212A looks like a K and turns into a plain k when lower-cased, so a comparison that
    // ignores case could take this text for KS.
    Paste(f->cboState, QStringLiteral("\u212AS"));
    dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, kTitle);
    Focus(f->txtZip);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->cboState->HasFocus());
}

// Each street line goes to the e-file as the company stores it, 40 characters at most. The boxes
// take no more than 40, but a line stored longer (by an older version) was saved again as it
// stood and the e-file then refused every form of the company; the save now refuses it, naming
// the limit, and takes it once shortened.
TEST_F(CompanyTest, AStoredStreetLineLongerThanTheEfileTakesIsRefusedAtTheSaveUntilShortened)
{
    AddCompany({});
    const QString tooLong = QStringLiteral("Bldg 4 North Meadowbrook Industrial Park 7");   // 42
    for (const char* column : {"ADDRESS1", "ADDRESS2"}) {
        SCOPED_TRACE(column);
        const QString other = QLatin1String(column) == QLatin1String("ADDRESS1") ? QStringLiteral("ADDRESS2")
                                                                                   : QStringLiteral("ADDRESS1");
        // Written straight into the table, as a line from an older database would stand there. The
        // column names are put in as text and the value is bound; the other column is emptied, so
        // just one line is too long at a time.
        Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = ?, %2 = '' WHERE COMPANYID = 1").arg(QLatin1String(column), other),
                     {tooLong});
        // The statement above has just emptied the street, and a company without its first line
        // would be refused for that instead. It gets a short one, so the second line is all there
        // is to object to.
        if (QLatin1String(column) == QLatin1String("ADDRESS2"))
            Db().Execute(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = '1 Main St' WHERE COMPANYID = 1"));
        frmCompany* f = OpenStoredCompanyScreen(1);
        ui::TextBox* line = QLatin1String(column) == QLatin1String("ADDRESS1") ? f->txtAddress1 : f->txtAddress2;
        ASSERT_EQ(line->Text(), tooLong) << "the load shows what is stored";
        dialogs.ExpectMsgBox(Containing(QStringLiteral("42 characters long; the e-file takes at most 40")), ui::vbOK, kTitle);
        // Nothing was typed before this click, so the length is judged on an unchanged company
        // too.
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(ui::Forms::IsLoaded<frmCompany>()) << "the screen stays for the line to be shortened";
        EXPECT_TRUE(line->HasFocus());
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM COMPANY WHERE COMPANYID = 1").arg(QLatin1String(column))), tooLong);

        // Pasted again, the line goes in whole past the box's 40 and is refused when left, never
        // cut to 40 unseen.
        line->SetSelStart(0);
        line->SetSelLength(int(line->Text().size()));
        Paste(line, tooLong);
        EXPECT_EQ(line->Text(), tooLong);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("42 characters long; the e-file takes at most 40")), ui::vbOK, kTitle);
        Leave(line, f->txtCity);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(line->HasFocus());

        // Shortened to the 40 the e-file sends: left without a word and stored.
        line->SetSelStart(0);
        line->SetSelLength(int(line->Text().size()));
        // The first 40 characters end with "Park", so what is dropped is the blank and the 7. This
        // is exactly the limit and has to be accepted.
        Type(line, tooLong.left(40));
        Leave(line, f->txtCity);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM COMPANY WHERE COMPANYID = 1").arg(QLatin1String(column))), tooLong.left(40));
        if (ui::Forms::IsLoaded<frmCompany>())
            f->Unload();
        Settle();
    }
}

// The company's name, city and contact, texts of no kind of their own, and its state, each pasted
// as it was copied (the shared lists), are shown once left as they are stored and so reach its
// forms: a copied line break, the next cell of a row, white space or a zero-width space at an end
// go, a no-break space inside is a blank, a curly apostrophe the apostrophe ("MA\r\n" is MA).
TEST_F(CompanyTest, ANameCityContactOrStatePastedIsStoredAsTheUserSawIt)
{
    AddCompany({});
    struct Pasted {
        const char* column;
        QString text;
        QString stored;
    };
    std::vector<Pasted> cases;
    for (const char* column : {"NAME", "CITY", "CONTACTNAME"})
        for (const value_cases::EnteredCase& c : value_cases::EnteredCases())
            cases.push_back({column, c.text, c.pasted.isNull() ? c.entered : c.pasted});
    for (const value_cases::ReadCase& c : value_cases::CasesOf(ValueKind::State))
        if (const QString stored = value_cases::StoredWhenPasted(c); stored != value_cases::kRefused && !stored.isEmpty())
            cases.push_back({"STATE", c.text, stored});
    for (const Pasted& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " \"" + c.text.toStdString() + "\"");
        frmCompany* f = OpenStoredCompanyScreen(1);
        const QByteArray column(c.column);
        // The casts are needed because the two sides of ?: must agree on one type, and a text box
        // and a combo box have just the base class in common.
        ui::Control* box = column == "NAME" ? static_cast<ui::Control*>(f->txtCoName)
                           : column == "CITY" ? f->txtCity
                           : column == "STATE" ? static_cast<ui::Control*>(f->cboState)
                                               : f->txtContactName;
        if (auto* text = dynamic_cast<ui::TextBox*>(box))
            text->SetText(QString());
        else
            f->cboState->SetText(QString());
        Focus(box);
        Paste(box, c.text);
        Focus(f->txtZip);
        Settle();
        const QString shown = column == "STATE" ? f->cboState->Text() : dynamic_cast<ui::TextBox*>(box)->Text();
        EXPECT_EQ(shown, c.stored) << "shown once left as it is stored";
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        // The row holds double quotes where the box shows apostrophes, so the expected text is
        // converted in the same way before it is compared.
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM COMPANY WHERE COMPANYID = 1").arg(QLatin1String(c.column))),
                  ApostropheToQuote(c.stored));
        if (frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>())
            m->Unload();
        Settle();
    }
}
