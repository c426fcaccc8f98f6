// A form is printed only when the form's one judge (the one the e-file and the save ask) takes it:
// the employer's (a 1095-B's issuer's, a transmittal's filer's) EIN and, for a company in the
// United States, its state and ZIP code; a 1095-C also the employee's SSN and address. A value that
// is empty, blanks or direction marks alone, or that its reader refuses, keeps the form from the
// printer: it is named in the judge's words in the run's one account, nothing is recorded or sent
// for it, and the other forms of the run print. Mended on the
// company (its values pushed into its forms), the form prints and is marked.
#include "PrintScreenFixture.h"
#include "app/FormJudge.h"

using testing_support::Click;
using testing_support::Pick;

namespace {

const QString kLrmRlm = QString::fromUtf8("\u200E\u200F");
const QString kIsolates = QString::fromUtf8("\u2067\u2069");
const QString kZeroWidthSpace = QString::fromUtf8("\u200B");

class PrintEmployerValues : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        // Company 1 is in the United States: its state and ZIP code are required as well.
        Exec("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE COMPANYID = 1");
    }
    // Ann (5) and Bob (6) of company 1, each with a finished form of the table, not printed.
    static void AddAnnAndBob(const QString& table)
    {
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
        AddFinished(table, 1, 5, "1");
        AddFinished(table, 1, 6, "1");
        Exec(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Bob', R_SSN = '234-56-7891' WHERE PERSID = 6").arg(table));
    }
    // Every form of the company's top list printed on blank paper, the employee's copy; the run's
    // account, when one is expected, says account.
    void PrintAll(const QString& form, const QString& account = QString())
    {
        frmTaxPrint* f = OpenWith("Acme", form);
        ChooseLaserEmployeeLandscape(f);
        if (!account.isEmpty())
            dialogs.ExpectMsgBox(account, ui::vbOK, QString::fromLatin1(kAppTitle));
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
    }
    // The account of a run of two forms of which one did not print.
    static QString OneOfTwo(const QString& cause, const QString& label)
    {
        return QStringLiteral("1 of 2 forms printed; 1 did not.\r\n\r\n") + cause + QStringLiteral("\r\n    ") + label;
    }
    static QString Empty(const QString& whose, const QString& value)
    {
        return QStringLiteral("The %1's %2 is empty. Please enter it on the company screen (Edit Company), then print the form "
                              "again.")
            .arg(whose, value);
    }
    static long long Recorded(long long persId) { return Count("SELECT COUNT(*) FROM PrintJobs WHERE PERSID = ?", {persId}); }
};

TEST_F(PrintEmployerValues, A1095CWithoutAnEmployerValueIsNamedAndTheOthersPrint)
{
    const struct {
        const char* what;
        const char* column;
        db::Value value;
        QString cause;
    } cases[] = {
        {"EIN empty", "FEDERALID", QString(), Empty("employer", "EIN")},
        {"EIN Null", "FEDERALID", db::Value(), Empty("employer", "EIN")},
        {"EIN of direction marks", "FEDERALID", kLrmRlm, Empty("employer", "EIN")},
        {"state of isolates", "P_STATE", kIsolates, Empty("employer", "state")},
        {"state of blanks", "P_STATE", QStringLiteral("  "), Empty("employer", "state")},
        {"ZIP of a zero-width space", "P_POSTALCODE", kZeroWidthSpace, Empty("employer", "ZIP code")},
        {"EIN the reader refuses", "FEDERALID", QStringLiteral("12-345"),
         "The employer's EIN is refused: \"12-345\" is not an EIN of nine digits. Please correct it on the company screen "
         "(Edit Company), then print the form again."},
        {"EIN applied for", "FEDERALID", QStringLiteral("applied for"),
         "The employer's EIN is refused: \"APPLIED FOR\" is no EIN, and the form cannot go without the EIN the IRS issues. "
         "Please correct it on the company screen (Edit Company), then print the form again."},
        {"employee's SSN of direction marks", "R_SSN", kLrmRlm,
         "The employee's SSN is empty. Please enter it on the employee screen (Edit Employee), then print the form again."},
        {"employee's ZIP code with a letter", "R_POSTALCODE", QStringLiteral("121O8"), ""},
        {"employee's state of bold letters", "R_STATE", QString::fromUtf8("\U0001D40D\U0001D418"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM PERSON");
        AddAnnAndBob("1095C");
        Exec(QStringLiteral("UPDATE [1095C] SET %1 = ? WHERE PERSID = 6").arg(QLatin1String(c.column)), {c.value});
        hooked.jobs.clear();
        hooked.titles.clear();
        // The judge's words, where the case leaves them to it: the e-file names the value alike.
        QString cause = c.cause;
        if (cause.isEmpty()) {
            const app::Verdict v = app::JudgeStored(app::JudgedForm::F1095C, 1, 6, QStringLiteral("1"));
            ASSERT_TRUE(v.refused.has_value());
            EXPECT_EQ(v.refused->column, QLatin1String(c.column));
            cause = app::RefusalText(app::JudgedForm::F1095C, *v.refused, QStringLiteral("print the form again"));
            EXPECT_TRUE(cause.endsWith("Please correct it on the employee screen (Edit Employee), then print the form again."));
        }
        PrintAll("1095-C", OneOfTwo(cause, "Form 1095-C, Bob O'Neil"));
        // Ann's form went and is marked; Bob's neither went nor left a record of going.
        ASSERT_EQ(hooked.titles.size(), 1);
        EXPECT_TRUE(hooked.titles[0].startsWith("Form 1095-C, Ann O'Neil")) << hooked.titles[0].toStdString();
        EXPECT_EQ(Printed("1095C", 5, "1"), -1);
        EXPECT_EQ(Printed("1095C", 6, "1"), 0);
        EXPECT_EQ(Recorded(6), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 0);
    }
}

// Abroad, box 12 holds a province a country may not have: only the EIN is required.
TEST_F(PrintEmployerValues, AFormOfACompanyAbroadPrintsWithoutAStateOrZip)
{
    const struct {
        const char* what;
        const char* company;
        const char* form;
    } cases[] = {
        {"abroad without state or ZIP", "COUNTRYCODE = 'CA', COUNTRYNAME = 'CANADA'", "P_STATE = '', P_POSTALCODE = NULL"},
        {"abroad, state of marks alone", "COUNTRYCODE = 'GB', COUNTRYNAME = 'UNITED KINGDOM'",
         "P_STATE = char(8206, 8207), P_POSTALCODE = 'UNITED KINGDOM SW1A 1AA'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM PERSON");
        AddAnnAndBob("1095C");
        Exec(QStringLiteral("UPDATE COMPANY SET %1 WHERE COMPANYID = 1").arg(QLatin1String(c.company)));
        Exec(QStringLiteral("UPDATE [1095C] SET %1").arg(QLatin1String(c.form)));
        hooked.jobs.clear();
        PrintAll("1095-C");
        EXPECT_EQ(hooked.jobs.size(), 2);
        EXPECT_EQ(Printed("1095C", 5, "1"), -1);
        EXPECT_EQ(Printed("1095C", 6, "1"), -1);
    }
}

// A 1095-B's issuer and a transmittal's filer are held to the same values, named by their own boxes.
// The issuer is required where the form's save requires Part III: origins B to F; a form of origin
// A (SHOP) names the employer instead, and prints without the issuer's values.
TEST_F(PrintEmployerValues, A1095BWithAnIssuerEinOfMarksAloneIsNamedWhereItsOriginRequiresTheIssuer)
{
    for (const char* origin : {"B", "A"}) {
        SCOPED_TRACE(origin);
        Exec("DELETE FROM [1095B]");
        Exec("DELETE FROM [1095B2]");
        Exec("DELETE FROM PERSON");
        AddAnnAndBob("1095B");
        Exec("UPDATE [1095B] SET POLICY_ORIGIN = ?", {QString::fromLatin1(origin)});
        // SHOP coverage (A) names its employer in Part II, as its save requires.
        Exec("UPDATE [1095B] SET EMPLOYERNAME = 'Acme', EMPLOYER_EIN = '30-7654321'");
        Exec("UPDATE [1095B] SET FEDERALID = ? WHERE PERSID = 6", {kIsolates});
        hooked.jobs.clear();
        const bool required = QLatin1String(origin) == QLatin1String("B");
        PrintAll("1095-B", required ? OneOfTwo(Empty("issuer", "EIN"), "Form 1095-B, Bob O'Neil") : QString());
        EXPECT_EQ(hooked.jobs.size(), required ? 1 : 2);
        EXPECT_EQ(Printed("1095B", 5, "1"), -1);
        EXPECT_EQ(Printed("1095B", 6, "1"), required ? 0 : -1);
        if (required) {
            EXPECT_EQ(Recorded(6), 0);
        }
    }
}

// The 1094-C prints the filer's values of the company's saved 1094-C.
TEST_F(PrintEmployerValues, A1094CWithAFilerEinOfMarksAloneIsNamedAndCoversNothing)
{
    AddTwoPrinted1095C(QStringLiteral("94"));
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_STATE, P_POSTALCODE) VALUES (1, '', ?, 'Acme', 'NY', '12207')",
         {kLrmRlm});
    Exec("UPDATE COMPANY SET COMP_ID = ? WHERE COMPANYID = 1", {kLrmRlm});
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    Click(f->cmdSelectAllTop);
    Click(f->optA);
    hooked.jobs.clear();
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to print 1094-C form for 2 employee(s) only?"), ui::vbYes,
                         "Print Tax Form");
    // A run of one transmittal says its cause alone.
    dialogs.ExpectMsgBox(Empty("filer", "EIN"), ui::vbOK, QString::fromLatin1(kAppTitle));
    Click(f->cmdPrint);
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(hooked.jobs.isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    EXPECT_EQ(f->lstPayees->ListCount(), 2);
}

// The company mended, its values pushed into its forms as its save does: the form prints and is marked.
TEST_F(PrintEmployerValues, AFormPrintsOnceTheCompanyIsMended)
{
    AddAnnAndBob("1095C");
    Exec("UPDATE [1095C] SET P_POSTALCODE = ? WHERE PERSID = 6", {kZeroWidthSpace});
    PrintAll("1095-C", OneOfTwo(Empty("employer", "ZIP code"), "Form 1095-C, Bob O'Neil"));
    ASSERT_EQ(Printed("1095C", 6, "1"), 0);

    Exec("UPDATE [1095C] SET FEDERALID = '20-1234567', P_STATE = 'NY', P_POSTALCODE = '12207' WHERE COMPFEDID = 1 AND NOT "
         "(FEDERALID IS '20-1234567' AND P_STATE IS 'NY' AND P_POSTALCODE IS '12207')");
    hooked.jobs.clear();
    PrintAll("1095-C");
    EXPECT_EQ(hooked.jobs.size(), 1);
    EXPECT_EQ(Printed("1095C", 6, "1"), -1);
    EXPECT_EQ(Recorded(6), 0);   // the record of the send goes once it is marked
}

} // namespace
