// The 1095-B screen's boxes that hold a value of a kind of the value table, over the shared list
// of good and bad values (support/ValueCases.h): typed and saved without leaving the box, or
// pasted through the box's menu (no key filter) and left. A value the table takes is stored in its
// layout ("oh" as OH, "2134" as 02134); one it refuses shows the box's own message, puts the cursor
// back in the box and is never stored.
#include "Form1095BFixture.h"
#include "app/CoveredRowCases.h"
#include "data/TextRoutines.h"
#include "employees/EmployeeRules.h"
#include "forms/1095b/mod1095B.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace f1095b_test;
using namespace value_cases;
using testing_support::Leave;
using testing_support::PasteByMenu;
using testing_support::Type;

namespace {

const QString kHolderSsn = "234-56-7891";
const QString kSaved = "Tax form has been saved.";

struct BoxOfKind {
    ValueKind kind;
    ui::TextBox* frm1095B::*box;
    const char* column;
    QString message;
};

TEST_F(Form1095BTest, EachBoxOfAKindStoresTheTablesLayoutOrRefusesWithItsMessage)
{
    namespace er = employee_rules;
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const std::vector<BoxOfKind> boxes = {
        {ValueKind::State, &frm1095B::txt_State, "R_STATE", er::kStateUnknown},
        {ValueKind::Zip, &frm1095B::txt_Postal, "R_POSTALCODE", er::kZipMissing},
        {ValueKind::Street, &frm1095B::txt_Address, "R_ADDR", er::kStreetMissing},
        {ValueKind::State, &frm1095B::txtCompState, "EMPLOYER_STATE", f1095b::kEmployerStateWrong},
        {ValueKind::Zip, &frm1095B::txtCompPostal, "EMPLOYER_POSTAL", f1095b::kEmployerZipWrong},
    };
    const auto stored = [](const char* column) { return Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(column)); };
    for (const BoxOfKind& b : boxes) {
        std::vector<ReadCase> cases = CasesOf(b.kind);
        if (b.kind == ValueKind::Street)
            cases.push_back({ValueKind::Street, "", kRefused});   // a finished form has a street
        for (const ReadCase& c : cases) {
            for (const bool pasted : {false, true}) {
                if (!pasted && (c.text.contains('\t') || c.text.contains(QChar(0x202E))))
                    continue;
                if (pasted && c.text.isEmpty())
                    continue;   // nothing to paste
                // Part II's boxes refuse punctuation keys; a pasted text reaches them whole.
                if (!pasted && b.column == QLatin1String("EMPLOYER_POSTAL") && c.text.contains(' '))
                    continue;
                SCOPED_TRACE((QString(b.column) + " \"" + c.text + (pasted ? "\" pasted, left" : "\" typed, not left"))
                                 .toStdString());
                ui::TextBox* box = f->*b.box;
                const QString before = stored(b.column);
                box->SetText(QString());
                // A row of cells pasted gives the box its first cell.
                const QString expected = pasted ? StoredWhenPasted(c) : c.stored;
                const bool refused = expected == kRefused;
                if (pasted) {
                    PasteByMenu(box, c.text);
                    if (refused)
                        dialogs.ExpectMsgBox(b.message, ui::vbOK, QString("1095-B"));
                    Leave(box, f->txt_SSN);
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(box->HasFocus(), refused) << "the cursor goes back into a refused box";
                } else {
                    Type(box, c.text);
                }
                // The box takes an empty state (an address abroad may have none), but the holder's
                // address is in the United States: the save refuses it as the print and the e-file
                // do, in the same words. Part II's employer address may be left out.
                const bool judgedEmpty = !refused && expected.isEmpty() && b.column == QLatin1String("R_STATE");
                dialogs.ExpectMsgBox(refused        ? b.message
                                     : judgedEmpty ? QString("The policy holder's state is empty. Please enter it on the "
                                                             "employee screen (Edit Employee), which Enter in the policy "
                                                             "holder's boxes of this form opens, then save the form again.")
                                                   : kSaved,
                                     ui::vbOK, QString("1095-B"));
                Save();
                dialogs.VerifyAndClear();
                if (refused || judgedEmpty) {
                    EXPECT_EQ(stored(b.column), before) << "nothing of a refused value is stored";
                    EXPECT_TRUE(box->HasFocus());
                    box->SetText(before);
                    f->bChange = 0;
                } else {
                    // (the database keeps an apostrophe as its double quote)
                    EXPECT_EQ(stored(b.column), ApostropheToQuote(expected));
                    EXPECT_EQ(box->Text(), expected) << "the box shows what was stored";
                }
            }
        }
    }
}

// A holder's first or last name of symbols alone ("?", "$$") is no name, and one holding a
// writing-direction mark inside is named for it: pasted and left, or saved, the box's message says
// so, the cursor stays with the text, and nothing is stored.
TEST_F(Form1095BTest, AHoldersNameOfSymbolsAloneOrHoldingADirectionMarkIsRefusedWhenLeftAndAtTheSave)
{
    namespace er = employee_rules;
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const auto stored = [] { return Text("SELECT R_FNAME || '|' || R_LNAME FROM [1095B] WHERE PERSID = 1"); };
    const QString before = stored();
    const struct {
        ui::TextBox* frm1095B::*box;
        QString text;
        QString message;
    } cases[] = {
        {&frm1095B::txt_FName, "?", er::kFirstNameMissing},
        {&frm1095B::txt_LName, "$$", er::kFullNameMissing},
        {&frm1095B::txt_FName, QStringLiteral("Ann\u200FMarie"),
         er::kNameNotPrinted + "\n\n\"AnnMarie\" holds a writing-direction mark (after \"Ann\"), a character that cannot be "
                                 "printed or e-filed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ui::TextBox* box = f->*c.box;
        const QString name = box->Text();
        box->SetText(QString());
        PasteByMenu(box, c.text);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-B"));
        Leave(box, f->txt_SSN);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(box->HasFocus());
        EXPECT_EQ(box->Text(), c.text);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(stored(), before);
        box->SetText(name);
        f->bChange = 0;
    }
}

// The holder's street box holds the employee's two stored lines joined, which the e-file sends
// apart; any other street goes whole as one line of at most 40 characters. A longer one is refused
// when left and at the save, naming the e-file's limit; the employee's own lines (61 characters
// joined) make a new form, and an unchanged save of it changes nothing.
TEST_F(Form1095BTest, AStreetLongerThanTheEfileLineIsRefusedUnlessItIsTheHoldersOwnLines)
{
    const QString line1 = "4100 North Meadowbrook Industrial Pkwy A";   // 40
    const QString line2 = "Building 7 Suite 120";                       // 20
    const QString own = line1 + " " + line2;
    const QString tooLong = "1234 North Meadowbrook Industrial Park Way #";   // 44
    AddEmployee(1, kHolderSsn, "Ann", "Lee");
    AddEmployee(2, "234-56-7892", "Bob", "Ray");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE PERSID = 1", {line1, line2});
    frm1095B* f = Open();
    for (const QString& ssn : {kHolderSsn, QString("234-56-7892")}) {
        PickEmployee(ssn);
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
        Save();
        dialogs.VerifyAndClear();
    }
    const auto street = [](int pers) { return Text("SELECT R_ADDR FROM [1095B] WHERE PERSID = ?", {pers}); };
    ASSERT_EQ(street(1), own);
    ASSERT_EQ(street(2), "5 Elm St Apt 2");

    const auto rows = [] { return testing_support::SnapshotRows(Db(), "SELECT * FROM [1095B] WHERE PERSID = 1"); };
    PickFinished(kHolderSsn);
    ASSERT_EQ(f->txt_Address->Text(), own);
    const auto before = rows();
    f->txt_Address->SetFocus();
    Leave(f->txt_Address, f->txt_SSN);
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(testing_support::ChangedColumns(before, rows()), "");

    const struct {
        int pers;
        QString typed;
        bool refused;
    } cases[] = {
        {1, tooLong, true},
        {1, QString(40, QLatin1Char('x')), false},
        {1, own.toUpper(), false},   // the own lines, letter case aside
        {2, own, true},              // another employee's lines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.pers) + " \"" + c.typed + "\"").toStdString());
        PickFinished(c.pers == 1 ? kHolderSsn : QString("234-56-7892"));
        const QString stored = street(c.pers);
        f->txt_Address->SetText(QString());
        f->txt_Address->SetFocus();
        Type(f->txt_Address, c.typed);
        if (c.refused) {
            const auto limit = testing_support::Containing("characters long; the e-file takes at most 40");
            dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-B"));
            Leave(f->txt_Address, f->txt_SSN);
            dialogs.VerifyAndClear();
            EXPECT_TRUE(dialogs.Shown().back().text.startsWith(employee_rules::kStreetTooLong));
            EXPECT_TRUE(f->txt_Address->HasFocus());
            dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(street(c.pers), stored) << "nothing of a refused street is stored";
            f->txt_Address->SetText(stored);
            f->bChange = 0;
        } else {
            Leave(f->txt_Address, f->txt_SSN);
            dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(street(c.pers), c.typed);
        }
    }
}

// Part II's employer street and Part III's issuer street go to the e-file as one line of at most
// 40 characters, or as the company's own two lines apart where they are them. The boxes take 41
// characters typed (a paste goes in whole), and such a street was stored for the e-file to refuse; it is now
// refused when left and at the save. The company's lines joined (as a new form's Part III and an
// imported Part II hold them) are taken and saved unchanged.
TEST_F(Form1095BTest, PartTwoAndThreeStreetsLongerThanTheEfileLineAreRefusedUnlessTheCompanysOwnLines)
{
    const QString line1 = "4100 North Meadowbrook Industrial Pkwy A";   // 40
    const QString line2 = "Building 7 Suite 120";                       // 20
    const QString own = line1 + " " + line2;
    const QString tooLong = "1234 North Meadowbrook Industrial Park Way #";   // 44, the boxes take 41
    Db().Execute("UPDATE COMPANY SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = ?", {line1, line2, kCompany});
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    const auto stored = [](const char* column) { return Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(column)); };
    ASSERT_EQ(stored("P_ADDRLN1"), own) << "a new form's Part III holds the company's lines";
    Db().Execute("UPDATE [1095B] SET EMPLOYER_ADDRESS = ? WHERE PERSID = 1", {own.toUpper()});
    PickFinished(kHolderSsn);
    ASSERT_EQ(f->txtCompAddress->Text(), own.toUpper());
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(stored("EMPLOYER_ADDRESS"), own.toUpper());
    EXPECT_EQ(stored("P_ADDRLN1"), own);

    const struct {
        ui::TextBox* box;
        const char* column;
    } boxes[] = {{f->txtCompAddress, "EMPLOYER_ADDRESS"}, {f->txtIssuerAddress, "P_ADDRLN1"}};
    for (const auto& b : boxes) {
        for (const bool pasted : {true, false}) {
            SCOPED_TRACE(std::string(b.column) + (pasted ? " pasted" : " typed"));
            const QString before = stored(b.column);
            b.box->SetText(QString());
            b.box->SetFocus();
            if (pasted)
                PasteByMenu(b.box, tooLong);
            else
                Type(b.box, tooLong);
            // Typing stops at the box's 41; a paste goes in whole, for the rule to refuse as given.
            const auto limit = testing_support::Containing(QString("%1 characters long; the e-file takes at most 40")
                                                               .arg(pasted ? tooLong.size() : 41));
            dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-B"));
            Leave(b.box, f->txt_SSN);
            dialogs.VerifyAndClear();
            EXPECT_TRUE(b.box->HasFocus());
            dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(stored(b.column), before) << "nothing of a refused street is stored";
        }
        b.box->SetText(QString());
        Type(b.box, tooLong.left(40));
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(stored(b.column), tooLong.left(40));
    }
}

// Part II's employer street and city typed key by key keep what the street rule keeps: a house
// number's fraction and unit and an apostrophe, stored as typed ("12 1/2 Main St #4" never becomes
// "12 12 Main St 4"). The employer's name keeps the signs of a written name.
TEST_F(Form1095BTest, PartTwoStreetAndCityTypedKeepWhatTheStreetRuleKeeps)
{
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    const auto stored = [](const char* column) { return Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(column)); };
    PickFinished(kHolderSsn);
    f->tab1095B->SetTab(0);
    f->txtCompEIN->SetText("20-1234567");   // an employer named in Part II goes with its EIN
    const struct {
        ui::TextBox* box;
        const char* column;
        QString typed;
        QString kept;
    } boxes[] = {{f->txtCompAddress, "EMPLOYER_ADDRESS", "12 1/2 Main St #4", "12 1/2 Main St #4"},
                 {f->txtCompCity, "EMPLOYER_CITY", "Coeur d'Alene", "Coeur d\"Alene"},
                 {f->txtCompName, "EMPLOYERNAME", "O'Day-Lee, Inc. #2", "O\"Day-Lee, Inc. 2"}};
    for (const auto& b : boxes) {
        b.box->SetText(QString());
        Type(b.box, b.typed);
    }
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    for (const auto& b : boxes)
        EXPECT_EQ(stored(b.column), b.kept) << b.column;
}

// The covered individuals' SSN and date-of-birth boxes over the value table's SSN and date cases:
// typed or pasted (Ctrl+V), left or saved without leaving, on line 24 of Part IV and on line 29 of
// its continuation (stored in its own table).
TEST_F(Form1095BTest, CoveredSsnAndBirthDateTypedOrPastedAreReadByTheirReaders)
{
    AddEmployee(2, "345-67-8902", "Bo", "Ray");
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    f->Covered(24, 0)->SetText("Kid Lee");
    f->Covered(24, 1)->SetText("345-67-8901");
    f->Covered(24, 3)->SetText("X");
    f->Covered(29, 0)->SetText("Kid Two");
    f->Covered(29, 1)->SetText("456-78-9012");
    f->Covered(29, 3)->SetText("X");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    ASSERT_EQ(Text("SELECT PART4_29B FROM [1095B2] WHERE PERSID = 1"), "456-78-9012");

    covered_row_cases::Screen screen;
    screen.reload = [f] {
        f->bChange = 0;
        PickEmployee("345-67-8902");   // the form shown, picked again, would not load afresh
        f->bChange = 0;
        PickFinished(kHolderSsn);
    };
    screen.save = [] { Save(); };
    screen.stored = [](const QString& table, const QString& column) {
        return Text(QString("SELECT %1 FROM [%2] WHERE PERSID = 1").arg(column, table));
    };
    screen.row = [f](int line) -> app::CoveredRow& {
        f->tab1095B->SetTab(line <= 28 ? 1 : 2);
        return f->Line(line);
    };
    screen.title = "1095-B";
    covered_row_cases::RunValueCases(screen, dialogs, 24, true);
    covered_row_cases::RunValueCases(screen, dialogs, 29, false);
}

// The holder's date of birth typed "1/2/1980" is January 2, 1980, as every import reads it (the
// box's typing layout made it 12/19/1980); year first it is refused, and the message says the date
// is written month first.
TEST_F(Form1095BTest, HolderDateOfBirthIsReadMonthFirst)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    f->txt_DOB->SetText(QString());
    Type(f->txt_DOB, "1/2/1980");
    EXPECT_EQ(f->txt_DOB->Text(), "01/02/1980");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_DOB FROM [1095B] WHERE PERSID = 1"), "01/02/1980");

    f->txt_DOB->SetText(QString());
    PasteByMenu(f->txt_DOB, "1980-01-02");
    const auto monthFirst = testing_support::Containing("month first (mm/dd/yyyy)");
    dialogs.ExpectMsgBox(monthFirst, ui::vbOK, QString("1095-B"));
    Leave(f->txt_DOB, f->txt_SSN);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txt_DOB->HasFocus());
    EXPECT_TRUE(dialogs.Shown().back().text.startsWith(f1095b::kHolderDobMissing)) << "the box's own message first";
    dialogs.ExpectMsgBox(monthFirst, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_DOB FROM [1095B] WHERE PERSID = 1"), "01/02/1980") << "the refused date is not stored";
}

// Ctrl+V pastes a whole value into the holder's date of birth and the employer's EIN (their typing
// rules pass the clipboard keys), and a save without leaving the box stores it read by its kind:
// the pasted date is never dropped from the saved form.
TEST_F(Form1095BTest, CtrlVPastesTheDateOfBirthAndTheEinWhole)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const struct {
        ui::TextBox* box;
        const char* column;
        QString pasted, stored;
    } cases[] = {
        {f->txt_DOB, "R_DOB", "1/2/1980", "01/02/1980"},
        {f->txt_DOB, "R_DOB", "12/31/1979", "12/31/1979"},
        {f->txtCompEIN, "EMPLOYER_EIN", "12-3456789", "12-3456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString(c.column) + " " + c.pasted).toStdString());
        c.box->SetText(QString());
        testing_support::Paste(c.box, c.pasted);
        EXPECT_EQ(c.box->Text(), c.pasted) << "the paste goes in whole";
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
        Save();   // on the data list: the box is not left
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(c.column)), c.stored);
    }
}

// Box 11, the employer's EIN, over the shared EIN rows: typed (where its typing rule keeps the
// text) and saved without leaving, or pasted and left. Taken, it is stored in the EIN layout; a
// wrong count of digits or a letter has the box's own message, a prefix the IRS never gives the
// EIN message; the cursor goes back into the box and nothing is stored.
TEST_F(Form1095BTest, Box11StoresTheEinReadersLayoutOrRefusesWithItsMessage)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const QString length = "You have entered an invalid EIN in Box 11. Please enter a valid EIN.";
    const auto stored = [] { return Text("SELECT EMPLOYER_EIN FROM [1095B] WHERE PERSID = 1"); };
    std::vector<ReadCase> cases = CasesOf(ValueKind::Ein);
    // What the old check let through or cut: hyphens alone, a tenth digit.
    cases.push_back({ValueKind::Ein, "---", kRefused});
    cases.push_back({ValueKind::Ein, "2076543210", kRefused});
    for (const ReadCase& c : cases) {
        if (c.text.isEmpty())
            continue;
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(("\"" + c.text + (pasted ? "\" pasted, left" : "\" typed, not left")).toStdString());
            const QString before = stored();
            f->txtCompEIN->SetText(QString());
            if (pasted) {
                PasteByMenu(f->txtCompEIN, c.text);
            } else {
                Type(f->txtCompEIN, c.text);
                if (f->txtCompEIN->Text() != c.text)
                    continue;   // the typing rule shaped it: not this row's text
            }
            const bool refused = c.stored == kRefused;
            const bool prefix = ReadValue(ValueKind::Ein, c.text).refusal == ValueRefusal::NotIssued;
            const QString message = prefix ? QString("Please enter a valid EIN.") : length;
            const QString title = prefix ? QString("Invalid EIN") : QString("1095-B");
            if (pasted) {
                if (refused)
                    dialogs.ExpectMsgBox(message, ui::vbOK, title);
                Leave(f->txtCompEIN, f->txtCompAddress);
                dialogs.VerifyAndClear();
                EXPECT_EQ(f->txtCompEIN->HasFocus(), refused) << "the cursor goes back into a refused box";
                if (!refused) {
                    EXPECT_EQ(f->txtCompEIN->Text(), c.stored) << "laid out when left";
                }
            }
            dialogs.ExpectMsgBox(refused ? message : kSaved, ui::vbOK, refused ? title : QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            if (refused) {
                EXPECT_EQ(stored(), before) << "nothing of a refused EIN is stored";
                EXPECT_TRUE(f->txtCompEIN->HasFocus());
                EXPECT_EQ(f->txtCompEIN->Text(), c.text) << "kept as given, for the user to mend";
                f->txtCompEIN->SetText(before);
                f->bChange = 0;
            } else {
                EXPECT_EQ(stored(), c.stored);
                EXPECT_EQ(f->txtCompEIN->Text(), c.stored);
            }
        }
    }
}

} // namespace

// The boxes of text with no kind of their own (the holder's first and last name, the employer's
// name and city, the issuer's name and city) read what is pasted through the entry step, left or
// saved without leaving: what they show is what is stored, never a copied line break, the next
// cell of a row, white space or a zero-width space at an end, nor a curly apostrophe for the
// apostrophe.
TEST_F(Form1095BTest, ATextPastedIntoABoxOfNoKindIsStoredAsTheUserSawIt)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const struct {
        ui::TextBox* frm1095B::*box;
        const char* column;
    } boxes[] = {{&frm1095B::txt_FName, "R_FNAME"},        {&frm1095B::txt_LName, "R_LNAME"},
                 {&frm1095B::txtCompName, "EMPLOYERNAME"}, {&frm1095B::txtCompCity, "EMPLOYER_CITY"},
                 {&frm1095B::txtIssuerName, "P_NAME"},     {&frm1095B::txtIssuerCity, "P_CITY"}};
    const auto stored = [](const char* column) { return Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(column)); };
    f->txtCompEIN->SetText("20-1234567");   // an employer named in Part II goes with its EIN
    for (const auto& b : boxes) {
        for (const EnteredCase& c : EnteredCases()) {
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(b.column) + " \"" + c.text.toStdString() + (leave ? "\" pasted, left" : "\" pasted, saved"));
                ui::TextBox* box = f->*b.box;
                box->SetText(QString());
                PasteByMenu(box, c.text);
                const QString shown = c.pasted.isNull() ? c.entered : c.pasted;
                if (leave) {
                    Leave(box, f->txt_SSN);
                    EXPECT_EQ(box->Text(), shown) << "shown as it will be stored once left";
                }
                // A holder's name joined by "&" is no name the print or the e-file takes: the save
                // refuses it in the words of the name's rule and stores nothing.
                const bool personName = b.box == &frm1095B::txt_FName || b.box == &frm1095B::txt_LName;
                const bool refused = personName && shown.contains('&');
                const QString before = stored(b.column);
                if (refused)
                    dialogs.ExpectMsgBox(testing_support::Containing(
                                             QString("name is refused: \"%1\" is not a name as the program stores it").arg(shown)),
                                         ui::vbOK, QString("1095-B"));
                else
                    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
                Save();
                dialogs.VerifyAndClear();
                EXPECT_EQ(box->Text(), shown);
                EXPECT_EQ(stored(b.column), refused ? before : ApostropheToQuote(shown));
                if (refused) {
                    EXPECT_TRUE(box->HasFocus());
                    box->SetText(QuoteToApostrophe(before));
                    f->bChange = 0;
                }
            }
        }
    }
}
