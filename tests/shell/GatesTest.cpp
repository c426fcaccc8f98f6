// The e-file password rule and gate, and the one-time address update of the stored forms.
#include "ShellTest.h"
#include "shell/Globals.h"
#include "shell/frmProgress.h"
#include "efile/frmEfilePassMsg.h"
#include "platform/ui/Forms.h"

using namespace shell_test;

namespace {

class Gates : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        OpenDatabase();
    }
};

TEST(EfilePasswordRule, AcceptsAndRejectsAsTheRuleReads)
{
    struct Case {
        const char* password;
        bool strong;
    } cases[] = {
        {"abcdef1!", true},
        {"ABCDEF1!", true},     // capitals meet the letter condition, case being ignored
        {"abcdef1-", false},    // the hyphen is no special character of the rule
        {"abcde1!", false},     // seven characters
        {"abcdefg!", false},    // no digit
        {"1234567!", false},    // no letter
        {"abcdefg1", false},    // no special character
        {"abc*ef12", true},     // '*' lies in the range from ')' to '+'
        {"abc/ef12", true},
        {"abc?ef12", true},
        {"abc_ef12", true},
        {"abc.ef12", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStrongEfilePassword(QString::fromLatin1(c.password)), c.strong) << c.password;
}

TEST_F(Gates, TheStoredPasswordIsClearedWhetherItPassesOrNot)
{
    for (const char* pw : {"abcdef1!", "abcdef1-", "abcde1!"}) {
        Sql("DELETE FROM EfileAccount");
        Sql("INSERT INTO EfileAccount (UserID, Efile_PASSWORD) VALUES ('12345678-ABCD', ?)", {db::Value(pw)});
        Sql("INSERT INTO EfileAccount (UserID, Efile_PASSWORD) VALUES ('22345678-ABCD', 'second')");
        // A weak password brings up the password-change notice, which is handed the stored one.
        if (!IsStrongEfilePassword(QString::fromLatin1(pw)))
            dialogs.ExpectModal(QStringLiteral("frmEfilePassMsg"), [pw](ui::Form& f) {
                EXPECT_EQ(static_cast<frmEfilePassMsg&>(f).txtPassword->Text(), QString::fromLatin1(pw));
            });
        CheckEfilePasswordStrength();
        EXPECT_EQ(Text("SELECT COUNT(*) FROM EfileAccount WHERE Efile_PASSWORD <> ''"), "0") << pw;
    }
    EXPECT_EQ(Count("SQLErrors"), 0);
}

TEST_F(Gates, NoAccountOrNoPasswordRunsNothing)
{
    Sql("DELETE FROM EfileAccount");
    CheckEfilePasswordStrength();
    Sql("INSERT INTO EfileAccount (UserID, Efile_PASSWORD) VALUES ('12345678-ABCD', '')");
    CheckEfilePasswordStrength();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Count("SQLErrors"), 0);
}

// The address update.

class AddressUpdate : public Gates {
protected:
    void Company(int id, const char* city, const char* state, const char* zip, const char* province, const char* postal,
                 const char* code, const char* country)
    {
        Sql("INSERT INTO COMPANY (COMPANYID, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, city, state, zip, province, postal, code, country});
    }
    void Person(int company, int pers, const char* city, const char* state, const char* zip, const char* province,
                const char* postal, const char* code, const char* country)
    {
        Sql("INSERT INTO PERSON (COMPANYID, PERSID, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {company, pers, city, state, zip, province, postal, code, country});
    }
    void AddForms(int company, int pers)
    {
        for (const char* f : {"1095B", "1095C"})
            Sql(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, P_CITY, P_STATE, P_POSTALCODE, R_CITY, R_STATE, "
                               "R_POSTALCODE) VALUES (?, ?, '1', 'old', 'OS', '99999', 'old', 'OS', '99999')")
                    .arg(f),
                {company, pers});
    }
    QString Row(const char* form, int company, int pers, const char* side)
    {
        return Text(QStringLiteral("SELECT ifnull(%1_CITY, '') || '|' || ifnull(%1_STATE, '') || '|' || ifnull(%1_POSTALCODE, '') FROM [%2] WHERE COMPFEDID = %3 AND PERSID = %4")
                        .arg(side, form).arg(company).arg(pers));
    }
    void SetSwitch(const char* value)
    {
        Sql("UPDATE LogFile SET UpdateZipCode = ?", {value ? db::Value(value) : db::Value()});
    }
};

// The forms of an address abroad take its layout from the record: the province in the state
// column, the country's name before the postal code. Those of an address in a territory of the
// United States take its state (the territory's code where the record has none) and its ZIP code
// (the postal code it was kept with as an address abroad, where it has none). Every other column a
// form stores stays: the city, and the whole address of a form elsewhere in the United States
// (which the layout does not change), whatever the record holds now.
TEST_F(AddressUpdate, FormsOfAnAddressAbroadTakeItsLayoutAndOtherFormsKeepWhatTheyStore)
{
    Company(1, "Ottawa", "", "", "ON", "K1A 0B1", "CA", "CANADA");
    Company(2, "Austin", "TX", "78701", "", "", "US", "UNITED STATES");
    Company(3, "Houston", "TX", "77001", "Harris", "", "US", "UNITED STATES"); // a stray province of a US address
    Company(4, "Tijuana", "", "", "", "22000", "MX", "");                     // empty country name: the list's
    Company(5, "Dallas", "TX", "75201", "", "99", "us", "UNITED STATES");     // a code in any letter case
    Company(6, "Perth", "WA", "", "", "6000", "AU", "AUSTRALIA");            // no province: the state
    Company(7, "San Juan", "", "", "San Juan", "00901", "PR", "PUERTO RICO"); // a territory kept as abroad
    Person(1, 1, "Toronto", "", "", "ON", "M5V 2T6", "CA", "CANADA");
    Person(2, 1, "Dallas", "TX", "75201-1234", "", "", "US", "UNITED STATES"); // same PERSID, other company
    Person(4, 1, "Leeds", "", "", "", "LS1 4DY", "", "ENGLAND");               // a country the reader refuses is abroad
    Person(6, 1, "Hagatna", "", "96910", "", "", "GU", "GUAM");               // a territory without a state
    for (int c = 1; c <= 7; ++c)
        AddForms(c, 1);
    SetSwitch("");

    ASSERT_TRUE(RunAddressUpdate(nullptr, 0));

    for (const char* f : {"1095B", "1095C"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Row(f, 1, 1, "P"), "old|ON|CANADA K1A 0B1");
        EXPECT_EQ(Row(f, 2, 1, "P"), "old|OS|99999");
        EXPECT_EQ(Row(f, 3, 1, "P"), "old|OS|99999");
        EXPECT_EQ(Row(f, 4, 1, "P"), "old||MEXICO 22000");
        EXPECT_EQ(Row(f, 5, 1, "P"), "old|OS|99999");
        EXPECT_EQ(Row(f, 6, 1, "P"), "old|WA|AUSTRALIA 6000");
        EXPECT_EQ(Row(f, 7, 1, "P"), "old|PR|00901");
        EXPECT_EQ(Row(f, 6, 1, "R"), "old|GU|96910");
        EXPECT_EQ(Row(f, 1, 1, "R"), "old|ON|CANADA M5V 2T6");
        EXPECT_EQ(Row(f, 2, 1, "R"), "old|OS|99999");
        EXPECT_EQ(Row(f, 4, 1, "R"), "old||ENGLAND LS1 4DY");
        EXPECT_EQ(Row(f, 3, 1, "R"), "old|OS|99999"); // no employee row: the recipient's address stays
    }
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
}

// No step rewrites a form behind the user's back: a form already e-filed (or being sent, or sent
// with its outcome unknown) or printed keeps every column as it went out, and no form loses the
// four digits of its ZIP+4 to a record that holds the five-digit ZIP code alone.
TEST_F(AddressUpdate, FormsAlreadySentOutStayWholeAndNoZipPlus4IsCut)
{
    Person(1, 1, "San Juan", "", "00961", "", "", "PR", "PUERTO RICO");
    Person(1, 2, "San Juan", "", "00961", "", "", "PR", "PUERTO RICO");
    Person(1, 3, "Toronto", "", "", "ON", "M5V 2T6", "CA", "CANADA");
    Company(1, "Ottawa", "", "", "ON", "K1A 0B1", "CA", "CANADA");
    const struct {
        const char* marks;    // PRINTED, YEAR, EFILE
        const char* postal;   // the forms' R_POSTALCODE before
        int person;
        const char* after;    // R side after
    } cases[] = {
        {"0, '', 'N'", "00961-2345", 1, "old|PR|00961-2345"},   // not sent out: the state is laid out, the ZIP+4 kept
        {"0, '', 'N'", "99999", 2, "old|PR|00961"},
        {"-1, '', 'N'", "00961-2345", 1, "old|OS|00961-2345"},  // printed
        {"0, '94', 'N'", "00961-2345", 1, "old|OS|00961-2345"}, // the IRS copy printed
        {"0, '', 'Y'", "99999", 2, "old|OS|99999"},             // e-filed
        {"0, '', 'S'", "99999", 3, "old|OS|99999"},             // any other e-file mark
        {"0, '', ''", "99999", 3, "old|ON|CANADA M5V 2T6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marks << " " << c.postal << " " << c.person);
        Sql("DELETE FROM [1095B]");
        Sql("DELETE FROM [1095C]");
        for (const char* f : {"1095B", "1095C"})
            Sql(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, P_CITY, P_STATE, P_POSTALCODE, R_CITY, R_STATE, "
                               "R_POSTALCODE, PRINTED, YEAR, EFILE) VALUES (1, ?, '1', 'old', 'OS', '99999', 'old', 'OS', ?, %2)")
                    .arg(f, c.marks),
                {c.person, c.postal});
        SetSwitch("");
        ASSERT_TRUE(RunAddressUpdate(nullptr, 0));
        const bool sentOut = QByteArray(c.after).contains("|OS|");
        for (const char* f : {"1095B", "1095C"}) {
            EXPECT_EQ(Row(f, 1, c.person, "R"), c.after) << f;
            EXPECT_EQ(Row(f, 1, c.person, "P"), sentOut ? "old|OS|99999" : "old|ON|CANADA K1A 0B1") << f;
            EXPECT_EQ(Text(QStringLiteral("SELECT PRINTED || '|' || YEAR || '|' || EFILE FROM [%1]").arg(f)),
                      QString::fromLatin1(c.marks).remove(QLatin1Char('\'')).replace(QStringLiteral(", "), QStringLiteral("|")))
                << f;
        }
    }
}

TEST_F(AddressUpdate, StoredTextReachesTheRowsUnchangedWhateverItHolds)
{
    Company(1, "Ottawa", "", "", "O'N", "K1A 0B1", "CA", "CANADA");
    Person(1, 1, "Toronto", "", "", "ON", "M5V\"); DELETE FROM [1095C]; --", "CA", "CANADA");
    AddForms(1, 1);
    ASSERT_TRUE(RunAddressUpdate(nullptr, 0));
    EXPECT_EQ(Count("1095C"), 1);
    EXPECT_EQ(Row("1095C", 1, 1, "P"), "old|O'N|CANADA K1A 0B1");
    EXPECT_EQ(Row("1095C", 1, 1, "R"), "old|ON|CANADA M5V\"); DELETE FROM [1095C]; --");
}

TEST_F(AddressUpdate, WithoutCompaniesOnlyTheSwitchIsSet)
{
    SetSwitch("0");
    const QString before = Dump();
    ASSERT_TRUE(RunAddressUpdate(nullptr, 0));
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
    SetSwitch("0");
    EXPECT_EQ(Dump(), before);
}

TEST_F(AddressUpdate, AFailedStatementLeavesTheSwitchUnset)
{
    Company(1, "Ottawa", "", "", "ON", "K1A 0B1", "CA", "CANADA");
    AddForms(1, 1);
    SetSwitch("");
    // A 1095-B table of an older shape refuses the state.
    Sql("DROP TABLE [1095B]");
    Sql("CREATE TABLE [1095B] (COMPFEDID INTEGER, PERSID INTEGER, ID_CLIENT TEXT, P_CITY TEXT, P_POSTALCODE TEXT)");
    Sql("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, P_CITY) VALUES (1, 1, '1', 'old')");
    EXPECT_FALSE(RunAddressUpdate(nullptr, 0));
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "");
    // The other statements still ran.
    EXPECT_EQ(Row("1095C", 1, 1, "P"), "old|ON|CANADA K1A 0B1");
    EXPECT_EQ(Text("SELECT P_CITY || '|' || P_POSTALCODE FROM [1095B]"), "old|CANADA K1A 0B1");
}

TEST_F(AddressUpdate, OneRunAtATime)
{
    Company(1, "Austin", "TX", "78701", "", "", "US", "UNITED STATES");
    AddForms(1, 1);
    SetSwitch("");
    int nested = 0;
    bool nestedResult = true;
    ASSERT_TRUE(RunAddressUpdate(
        [&](int, int, const QString&) {
            if (nested++ == 0) {
                EXPECT_TRUE(AddressUpdateRunning());
                nestedResult = RunAddressUpdate(nullptr, 0);
            }
        },
        0));
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(AddressUpdateRunning());
}

TEST_F(AddressUpdate, RunsOnceWhenTheSwitchIsNotSetAndClosesItsWindow)
{
    Company(1, "Ottawa", "", "", "ON", "K1A 0B1", "CA", "CANADA");
    AddForms(1, 1);
    for (const char* value : {"", "0"}) {
        SetSwitch(value);
        Sql("UPDATE [1095C] SET P_STATE = 'x'");
        dialogs.ExpectModal("frmProgress");
        RunZipCodeUpdateOnce();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Row("1095C", 1, 1, "P"), "old|ON|CANADA K1A 0B1") << value;
        EXPECT_FALSE(ui::Forms::IsLoaded<frmProgress>());
    }
    // Done: the next start opens nothing.
    Sql("UPDATE [1095C] SET P_STATE = 'x'");
    const size_t shown = dialogs.Shown().size();
    RunZipCodeUpdateOnce();
    EXPECT_EQ(dialogs.Shown().size(), shown);
    EXPECT_EQ(Text("SELECT P_STATE FROM [1095C]"), "x");
}

TEST_F(AddressUpdate, AnUnreadableTableEndsTheRunAndClosesTheWindow)
{
    Sql("DROP TABLE PERSON");
    Sql("CREATE VIEW PERSON AS SELECT 1 AS PERSID, 1 AS COMPANYID");
    Company(1, "Austin", "TX", "78701", "", "", "US", "UNITED STATES");
    SetSwitch("");
    dialogs.SetLenient(true);
    dialogs.ExpectModal("frmProgress");
    RunZipCodeUpdateOnce();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmProgress>());
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "");
}

} // namespace
