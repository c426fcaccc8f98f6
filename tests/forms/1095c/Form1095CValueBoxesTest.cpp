// The 1095-C screen's boxes that hold a value of a kind of the value table, over the shared list
// of good and bad values (support/ValueCases.h): typed and saved without leaving the box, pasted
// through the box's menu (no key filter) and left before Save. A value the table takes is stored in
// its layout; one it refuses shows the box's own message, puts the cursor back in the box and is
// never stored. Also the line 15 amounts the key filter used to reshape, and the codes' layout.
#include "Form1095CFixture.h"
#include "app/CoveredRowCases.h"
#include "app/FormJudge.h"
#include "data/TextRoutines.h"
#include "employees/EmployeeRules.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using namespace f1095c_test;
using namespace value_cases;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::PasteByMenu;
using testing_support::Pick;
using testing_support::Type;

namespace {

const QString kSaved = QStringLiteral("Tax form has been saved.");

class Form1095CValueBoxes : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddCompany(2, "OTHER CO", "30-7654321", "0002");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                     "P_PHONE = '(937) 555-0142', MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', "
                     "CODE_16_ALL = '2C'");
        f = OpenScreen();
        ChooseCompany(1);
        LoadForm();
    }
    void LoadForm()
    {
        frmDataList* list = frmDataListForm();
        Pick(list->lstFinishedW2, FinishedEntry(1, "1"));
    }
    QString Stored(const QString& column) { return Column("1095C", column, 1, 1, "1"); }

    frm1095C* f = nullptr;
};

struct BoxOfKind {
    ValueKind kind;
    ui::TextBox* frm1095C::*box;
    const char* column;
    QString message;
};

TEST_F(Form1095CValueBoxes, EachBoxOfAKindStoresTheTablesLayoutOrRefusesWithItsMessage)
{
    namespace er = employee_rules;
    const std::vector<BoxOfKind> boxes = {
        {ValueKind::State, &frm1095C::txt_State, "R_STATE", er::kStateUnknown},
        {ValueKind::Zip, &frm1095C::txt_Postal, "R_POSTALCODE", er::kZipMissing},
        {ValueKind::Street, &frm1095C::txt_Address, "R_ADDR", er::kStreetMissing},
        {ValueKind::City, &frm1095C::txt_City, "R_CITY", er::kCityMissing},
        {ValueKind::Phone, &frm1095C::txtCompContact, "P_PHONE", "Please complete company's telephone number."},
    };
    frmDataList* list = frmDataListForm();
    for (const BoxOfKind& b : boxes) {
        std::vector<ReadCase> cases = CasesOf(b.kind);
        if (b.kind == ValueKind::Street)
            cases.push_back({ValueKind::Street, "", kRefused});   // a finished form has a street
        for (const ReadCase& c : cases) {
            for (const bool pasted : {false, true}) {
                // Keys that move the cursor or that no keyboard types are pasted only.
                if (!pasted && (c.text.contains('\t') || c.text.contains(QChar(0x202E))))
                    continue;
                if (pasted && c.text.isEmpty())
                    continue;   // nothing to paste
                SCOPED_TRACE((QString(b.column) + " \"" + c.text + (pasted ? "\" pasted, left" : "\" typed, not left"))
                                 .toStdString());
                LoadForm();
                ui::TextBox* box = f->*b.box;
                const QString before = Stored(b.column);
                box->SetText(QString());
                // A row of cells pasted gives the box its first cell.
                const QString expected = pasted ? StoredWhenPasted(c) : c.stored;
                const bool refused = expected == kRefused;
                if (pasted) {
                    PasteByMenu(box, c.text);
                    if (refused)
                        dialogs.ExpectMsgBox(b.message, ui::vbOK, QString("1095-C"));
                    Leave(box, f->txtMonthStart);
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(box->HasFocus(), refused) << "the cursor goes back into a refused box";
                } else {
                    Type(box, c.text);
                }
                // The box takes an empty state or city (an address abroad may have none), but this
                // form's address is in the United States: the save refuses it as the print and the
                // e-file do, in the same words.
                const bool judgedEmpty = !refused && expected.isEmpty()
                                         && (b.kind == ValueKind::State || b.kind == ValueKind::City);
                const QString judged = QString("The employee's %1 is empty. Please enter it on the employee screen (Edit "
                                               "Employee), which Enter in the employee's boxes of this form opens, then "
                                               "save the form again.")
                                           .arg(b.kind == ValueKind::State ? "state" : "city");
                dialogs.ExpectMsgBox(refused ? b.message : judgedEmpty ? judged : kSaved, ui::vbOK, QString("1095-C"));
                Click(list->cmdSave);
                dialogs.VerifyAndClear();
                if (refused || judgedEmpty) {
                    EXPECT_EQ(Stored(b.column), before) << "nothing of a refused value is stored";
                    EXPECT_TRUE(box->HasFocus());
                    box->SetText(before);
                    f->bChange = 0;
                } else {
                    // (the database keeps an apostrophe as its double quote)
                    EXPECT_EQ(Stored(b.column), ApostropheToQuote(expected));
                    EXPECT_EQ(box->Text(), expected) << "the box shows what was stored";
                }
                // The next form starts from the stored one.
                Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', "
                             "R_POSTALCODE = '12180', P_PHONE = '(937) 555-0142'");
            }
        }
    }
}

// An employee's first or last name of symbols alone ("?", "$$") is no name, and one holding a
// writing-direction mark inside is named for it: pasted and left, or saved, the box's message says
// so, the cursor stays with the text, and nothing is stored.
TEST_F(Form1095CValueBoxes, ANameOfSymbolsAloneOrHoldingADirectionMarkIsRefusedWhenLeftAndAtTheSave)
{
    namespace er = employee_rules;
    frmDataList* list = frmDataListForm();
    const struct {
        ui::TextBox* frm1095C::*box;
        const char* column;
        QString text;
        QString message;
    } cases[] = {
        {&frm1095C::txt_FName, "R_FNAME", "?", er::kFirstNameMissing},
        {&frm1095C::txt_FName, "R_FNAME", "$$", er::kFirstNameMissing},
        {&frm1095C::txt_LName, "R_LNAME", "#", er::kFullNameMissing},
        {&frm1095C::txt_FName, "R_FNAME", QStringLiteral("Ann\u200FMarie"),
         er::kNameNotPrinted + "\n\n\"AnnMarie\" holds a writing-direction mark (after \"Ann\"), a character that cannot be "
                                 "printed or e-filed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        LoadForm();
        ui::TextBox* box = f->*c.box;
        const QString before = Stored(c.column);
        box->SetText(QString());
        PasteByMenu(box, c.text);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-C"));
        Leave(box, f->txtMonthStart);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(box->HasFocus());
        EXPECT_EQ(box->Text(), c.text);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-C"));
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Stored(c.column), before) << "nothing stored";
        box->SetText(before);
        f->bChange = 0;
    }
}

// The street box holds the employee's two stored lines joined, which the e-file sends apart; any
// other street goes to the e-file whole as one line of at most 40 characters. A longer one typed
// was stored and the e-file then refused the form at send time; now the box refuses it when left
// and at the save, naming the e-file's limit, while the employee's own lines (however long joined,
// written in another letter case or without blanks) are taken and an unchanged save changes nothing.
TEST_F(Form1095CValueBoxes, AStreetLongerThanTheEfileLineIsRefusedUnlessItIsTheEmployeesOwnLines)
{
    const QString line1 = "4100 North Meadowbrook Industrial Pkwy A";   // 40
    const QString line2 = "Building 7 Suite 120";                       // 20
    const QString own = line1 + " " + line2;
    const QString tooLong = "1234 North Meadowbrook Industrial Park Way #";   // 44
    Db().Execute("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 1 AND PERSID = 1", {line1, line2});
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '9 Oak Ave' WHERE COMPANYID = 1 AND PERSID = 2");
    AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
    Db().Execute("UPDATE [1095C] SET R_ADDR = ?, R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', MONTH_START = '01', "
                 "CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'",
                 {own});
    Db().Execute("UPDATE [1095C] SET R_ADDR = '9 Oak Ave' WHERE PERSID = 2");
    frmDataList* list = frmDataListForm();
    const auto rows = [] { return testing_support::SnapshotRows(Db(), "SELECT * FROM [1095C] WHERE PERSID = 1"); };

    // Stored as the employee's own lines: shown, left and saved unchanged without a word.
    ChooseCompany(2);   // the lists read the new form again
    ChooseCompany(1);
    LoadForm();
    ASSERT_EQ(f->txt_Address->Text(), own);
    const auto before = rows();
    f->txt_Address->SetFocus();
    Leave(f->txt_Address, f->txtMonthStart);
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(testing_support::ChangedColumns(before, rows()), "");

    const struct {
        int pers;
        QString typed;
        bool refused;
    } cases[] = {
        {1, tooLong, true},                                 // another street of the same employee
        {1, QString(41, QLatin1Char('x')), true},
        {1, QString(40, QLatin1Char('x')), false},          // the e-file's line at most
        {1, own.toLower(), false},                          // the own lines, as the e-file compares them
        {1, QString(own).remove(' '), false},
        {2, own, true},                                     // the lines of another employee
        {2, tooLong, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.pers) + " \"" + c.typed + "\"").toStdString());
        Pick(list->lstFinishedW2, FinishedEntry(c.pers, "1"));
        const QString stored = Column("1095C", "R_ADDR", 1, c.pers, "1");
        f->txt_Address->SetText(QString());
        f->txt_Address->SetFocus();
        Type(f->txt_Address, c.typed);
        if (c.refused) {
            dialogs.ExpectMsgBox(testing_support::Containing("characters long; the e-file takes at most 40"), ui::vbOK, QString("1095-C"));
            Leave(f->txt_Address, f->txtMonthStart);
            dialogs.VerifyAndClear();
            EXPECT_TRUE(dialogs.Shown().back().text.startsWith(employee_rules::kStreetTooLong));
            EXPECT_TRUE(f->txt_Address->HasFocus());
            dialogs.ExpectMsgBox(testing_support::Containing("the e-file takes at most 40"), ui::vbOK, QString("1095-C"));
            Click(list->cmdSave);
            dialogs.VerifyAndClear();
            EXPECT_EQ(Column("1095C", "R_ADDR", 1, c.pers, "1"), stored) << "nothing of a refused street is stored";
            f->txt_Address->SetText(stored);
            f->bChange = 0;
        } else {
            Leave(f->txt_Address, f->txtMonthStart);
            dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
            Click(list->cmdSave);
            dialogs.VerifyAndClear();
            EXPECT_EQ(Column("1095C", "R_ADDR", 1, c.pers, "1"), c.typed);
        }
    }
}

// Box 9 holds the company's two lines joined, which the e-file sends apart; any other street goes
// whole as one line of at most 40. The box takes 41 characters, and such a street is now refused
// when left and at the save, while the company's own lines are saved unchanged.
TEST_F(Form1095CValueBoxes, BoxNineLongerThanTheEfileLineIsRefusedUnlessItIsTheCompanysOwnLines)
{
    const QString own = "4100 North Meadowbrook Industrial Pkwy A Building 7 Suite 120";
    Db().Execute("UPDATE COMPANY SET ADDRESS1 = '4100 North Meadowbrook Industrial Pkwy A', ADDRESS2 = 'Building 7 Suite 120' "
                 "WHERE COMPANYID = 1");
    Db().Execute("UPDATE [1095C] SET P_ADDRLN1 = ? WHERE COMPFEDID = 1", {own});
    ChooseCompany(2);   // the form is read again
    ChooseCompany(1);
    LoadForm();
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(f->txtCompAddress->Text(), own);
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored("P_ADDRLN1"), own);

    f->txtCompAddress->SetText(QString());
    f->txtCompAddress->SetFocus();
    Type(f->txtCompAddress, "1234 North Meadowbrook Industrial Park Way #");   // the box takes 41
    const auto limit = testing_support::Containing("41 characters long; the e-file takes at most 40");
    dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-C"));
    Leave(f->txtCompAddress, f->txtMonthStart);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txtCompAddress->HasFocus());
    dialogs.ExpectMsgBox(limit, ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored("P_ADDRLN1"), own) << "nothing of a refused street is stored";
}

// The amount box took only digits and a point, so "-1" became 1.00, "1e5" 15.00 and "9999.995"
// 9,999.99. Every key now reaches the text and the table refuses them with the box's messages.
TEST_F(Form1095CValueBoxes, Line15RefusesNegativeTooLargeAndNonAmountsAsTyped)
{
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"-1", kLine15AmountNegative},
        {"1e5", kLine15NotAnAmount},
        {"9999.995", kLine15AmountTooLarge},
    };
    frmDataList* list = frmDataListForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LoadForm();
        f->txtCostAll->SetText(QString());
        Type(f->txtCostAll, c.typed);
        EXPECT_EQ(f->txtCostAll->Text(), c.typed) << "typed as it is";
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-C"));
        Leave(f->txtCostAll, f->txtMonthStart);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->txtCostAll->HasFocus());
        EXPECT_EQ(f->txtCostAll->Text(), c.typed) << "never reshaped into another amount";
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString("1095-C"));
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Stored("AMT_15_ALL"), "100.00");
    }
    // A good amount typed with its thousands comma and dollar sign is still taken.
    LoadForm();
    f->txtCostAll->SetText(QString());
    Type(f->txtCostAll, "$1,234.5");
    Leave(f->txtCostAll, f->txtMonthStart);
    EXPECT_EQ(f->txtCostAll->Text(), "1,234.50");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
    Click(list->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored("AMT_15_ALL"), "1234.50");
}

// The covered individuals' SSN and date-of-birth boxes over the value table's SSN and date cases:
// typed or pasted (Ctrl+V), left or saved without leaving, on line 17 of the first page and on
// line 23 of the continuation page (stored in its own table).
TEST_F(Form1095CValueBoxes, CoveredSsnAndBirthDateTypedOrPastedAreReadByTheirReaders)
{
    Db().Execute("UPDATE [1095C] SET PART3_COVERAGE = 'X', PART3_17A = 'KID', PART3_17B = '345-67-8901', PART3_17D = 'X'");
    Db().Execute("UPDATE [1095C2] SET PART3_23A = 'KID TWO', PART3_23B = '456-78-9012', PART3_23D = 'X'");
    frmDataList* list = frmDataListForm();
    covered_row_cases::Screen screen;
    screen.reload = [this] {
        f->bChange = 0;
        ChooseCompany(2);   // the form shown, picked again, would not load afresh
        ChooseCompany(1);
        LoadForm();
    };
    screen.save = [list] { Click(list->cmdSave); };
    screen.stored = [](const QString& table, const QString& column) { return Column(table, column, 1, 1, "1"); };
    screen.row = [this](int line) -> app::CoveredRow& {
        f->tab1095C->SetTab(line <= 22 ? 1 : 2);
        return f->Line(line);
    };
    screen.title = "1095-C";
    covered_row_cases::RunValueCases(screen, dialogs, 17, true);
    covered_row_cases::RunValueCases(screen, dialogs, 23, false);
}

// The covered individuals' names typed key by key on every line of both pages keep their
// apostrophes, hyphens, periods and commas, as pasted ones do: "Kid O'Brien" is stored so.
TEST_F(Form1095CValueBoxes, CoveredNamesTypedKeepWhatTheNameRuleKeeps)
{
    Db().Execute("UPDATE [1095C] SET PART3_COVERAGE = 'X'");
    frmDataList* list = frmDataListForm();
    covered_row_cases::Screen screen;
    screen.reload = [this] {
        f->bChange = 0;
        ChooseCompany(2);
        ChooseCompany(1);
        LoadForm();
    };
    screen.save = [list] { Click(list->cmdSave); };
    screen.stored = [](const QString& table, const QString& column) { return Column(table, column, 1, 1, "1"); };
    screen.row = [this](int line) -> app::CoveredRow& {
        f->tab1095C->SetTab(line <= 22 ? 1 : 2);
        return f->Line(line);
    };
    screen.title = "1095-C";
    std::vector<int> lines;
    for (int line = 17; line <= 34; ++line)
        lines.push_back(line);
    covered_row_cases::RunTypedNames(screen, dialogs, lines);
}

// "&" typed into a covered name is refused as the name rule refuses it, never dropped unseen.
TEST_F(Form1095CValueBoxes, ACoveredNameTypedWithAnAmpersandIsRefusedNotDropped)
{
    Db().Execute("UPDATE [1095C] SET PART3_COVERAGE = 'X'");
    frmDataList* list = frmDataListForm();
    covered_row_cases::Screen screen;
    screen.reload = [this] {
        f->bChange = 0;
        ChooseCompany(2);
        ChooseCompany(1);
        LoadForm();
    };
    screen.save = [list] { Click(list->cmdSave); };
    screen.stored = [](const QString& table, const QString& column) { return Column(table, column, 1, 1, "1"); };
    screen.row = [this](int line) -> app::CoveredRow& {
        f->tab1095C->SetTab(line <= 22 ? 1 : 2);
        return f->Line(line);
    };
    screen.title = "1095-C";
    covered_row_cases::RunTypedJoiningSigns(screen, dialogs, 18);
}

// A covered individual's date of birth typed "1/2/1980" is January 2, 1980, as every import reads
// it; typed year first it is refused with a message that says the date is month first.
TEST_F(Form1095CValueBoxes, CoveredDateOfBirthIsReadMonthFirst)
{
    f->tab1095C->SetTab(1);
    Click(f->txtSelfInsured);
    app::CoveredRow& line = f->Line(17);
    Type(line[0], "BOB SMITH");
    Type(line[2], "1/2/1980");
    EXPECT_EQ(line[2]->Text(), "01/02/1980");
    Leave(line[2], line[3]);
    EXPECT_EQ(line[2]->Text(), "01/02/1980");

    line[2]->SetText(QString());
    PasteByMenu(line[2], "1980-01-02");
    dialogs.ExpectMsgBox(testing_support::Containing("month first (mm/dd/yyyy)"), ui::vbOK, QString("1095-C"));
    Leave(line[2], line[3]);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(line[2]->HasFocus());
}

} // namespace

// The boxes of text with no kind of their own (the employee's first name and last name, the
// employer's name and city) read what is pasted through the entry step, left or saved without
// leaving: what they show is what is stored, never a copied line break, the next cell of a row,
// white space or a zero-width space at an end, nor a curly apostrophe for the apostrophe.
TEST_F(Form1095CValueBoxes, ATextPastedIntoABoxOfNoKindIsStoredAsTheUserSawIt)
{
    const struct {
        ui::TextBox* frm1095C::*box;
        const char* column;
    } boxes[] = {{&frm1095C::txt_FName, "R_FNAME"}, {&frm1095C::txt_LName, "R_LNAME"},
                 {&frm1095C::txtCompName, "P_NAME"}, {&frm1095C::txtCompCity, "P_CITY"}};
    frmDataList* list = frmDataListForm();
    for (const auto& b : boxes) {
        for (const EnteredCase& c : EnteredCases()) {
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(b.column) + " \"" + c.text.toStdString() + (leave ? "\" pasted, left" : "\" pasted, saved"));
                LoadForm();
                ui::TextBox* box = f->*b.box;
                box->SetText(QString());
                PasteByMenu(box, c.text);
                const QString shown = c.pasted.isNull() ? c.entered : c.pasted;
                if (leave) {
                    Leave(box, f->txtMonthStart);
                    EXPECT_EQ(box->Text(), shown) << "shown as it will be stored once left";
                }
                // A person's name joined by "&" is no name the print or the e-file takes: the save
                // refuses it in the words of the name's rule and stores nothing.
                const bool personName = b.box == &frm1095C::txt_FName || b.box == &frm1095C::txt_LName;
                const bool refused = personName && shown.contains('&');
                const QString before = Stored(b.column);
                if (refused)
                    dialogs.ExpectMsgBox(Containing(QString("name is refused: \"%1\" is not a name as the program stores it").arg(shown)),
                                         ui::vbOK, QString("1095-C"));
                else
                    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
                Click(list->cmdSave);
                dialogs.VerifyAndClear();
                EXPECT_EQ(box->Text(), shown);
                EXPECT_EQ(Stored(b.column), refused ? before : ApostropheToQuote(shown));
                if (refused) {
                    EXPECT_TRUE(box->HasFocus());
                    f->bChange = 0;
                }
                Db().Execute("UPDATE [1095C] SET R_FNAME = 'ANN', R_LNAME = 'SMITH', P_NAME = 'ACME', P_CITY = 'Dayton'");
            }
        }
    }
}

// The save asks the judge the print and the e-file ask: a finished form whose stored value an
// older version or another tool left, opened and saved unchanged, is refused exactly when the
// judge refuses it and in its words, with nothing stored; one the judge reads is saved, and
// stays byte for byte as it was.
TEST_F(Form1095CValueBoxes, AnUnchangedSaveGivesTheJudgesVerdictOnEachStoredValue)
{
    const QString bold = QString::fromUtf8("\U0001D40D\U0001D418");                                   // bold "NY"
    const QString boldZip = QString::fromUtf8("\U0001D7CF\U0001D7D0\U0001D7CF\U0001D7D6\U0001D7CE");   // bold 12180
    const QString arabicZip = QString::fromUtf8("\u0661\u0662\u0661\u0668\u0660");
    // boxSays: the box's own check, which speaks first, in the box's words.
    const QString state = "Please select a proper state.";
    const QString zip = "Please complete employee's ZIP code.";
    const struct {
        const char* column;
        QString stored;
        QString boxSays;
    } cases[] = {
        {"R_STATE", "T0", state},           {"R_STATE", bold, state},      {"R_STATE", QStringLiteral("\u200E\u200F"), {}},
        {"R_STATE", "ny", {}},              {"R_POSTALCODE", "1218", {}},   {"R_POSTALCODE", boldZip, zip},
        {"R_POSTALCODE", arabicZip, zip},   {"R_POSTALCODE", "12180", {}},  {"R_SSN", "applied for", {}},
        {"R_SSN", "111-22-333I", {}},       {"R_CITY", "  ", {}},          {"R_STATE", QStringLiteral("\uFF2E\uFF39"), {}},
        {"R_POSTALCODE", QStringLiteral("\uFF11\uFF12\uFF11\uFF18\uFF10"), {}},
        {"R_MNAME", QString(), {}},   // Null
    };
    frmDataList* list = frmDataListForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " \"" + c.stored.toStdString() + "\"");
        Db().Execute("UPDATE [1095C] SET R_SSN = '111-22-3331', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                     "R_MNAME = '', YEAR = ''");
        Db().Execute(QString("UPDATE [1095C] SET %1 = ?").arg(c.column), {c.stored});
        const app::Verdict verdict = app::JudgeStored(app::JudgedForm::F1095C, 1, 1, "1");
        ASSERT_TRUE(verdict.found);
        dialogs.SetLenient(true);   // a value the form cannot show as stored is named as it opens
        ChooseCompany(2);           // the lists read the form again
        ChooseCompany(1);
        LoadForm();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        const auto before = testing_support::SnapshotRows(Db(), "SELECT * FROM [1095C] WHERE PERSID = 1");
        if (verdict.refused && !c.boxSays.isEmpty())
            dialogs.ExpectMsgBox(c.boxSays, ui::vbOK, QString("1095-C"));
        else if (verdict.refused)
            dialogs.ExpectMsgBox(app::RefusalText(app::JudgedForm::F1095C, *verdict.refused, "save the form again",
                                                  app::ShownOn::FormScreen), ui::vbOK,
                                 QString("1095-C"));
        else
            dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
        Click(list->cmdSave);
        dialogs.VerifyAndClear();
        // Refused, nothing is stored; saved unchanged, nothing changes (a Null stays Null).
        EXPECT_EQ(testing_support::ChangedColumns(before, testing_support::SnapshotRows(
                                                              Db(), "SELECT * FROM [1095C] WHERE PERSID = 1")),
                  "");
        EXPECT_EQ(f->bChange, 0) << "a save stopped on a value the user never touched leaves nothing unsaved";
        f->bChange = 0;
    }
}

namespace {

// A value typed over one that reads alike is the user's: stored as typed, while the untouched box
// beside it keeps its bytes.
TEST_F(Form1095CValueBoxes, AValueTypedOverOneThatReadsAlikeIsStoredAsTyped)
{
    Db().Execute("UPDATE [1095C] SET R_POSTALCODE = '2134', R_STATE = 'ma', YEAR = ''");
    ChooseCompany(2);   // the lists read the form again
    ChooseCompany(1);
    LoadForm();
    f->txt_Postal->SetText(QString());
    Type(f->txt_Postal, "02134");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-C"));
    Click(frmDataListForm()->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored("R_POSTALCODE"), "02134");
    EXPECT_EQ(Stored("R_STATE"), "ma");
}

} // namespace
