// The shared routines that read the database: the next ids and the EIN prefix check.
#include "DataFixture.h"
#include "data/DataTables.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"

using data_tests::OpenDatabaseTest;

// The next id is the largest stored COMPANYID plus one: 41 and 7 give 42, so neither the number of
// rows nor the last one added decides. An empty table and one whose largest id is 0 both give 1.
TEST_F(OpenDatabaseTest, NextCompanyIdIsOneMoreThanTheLargest)
{
    handle().Execute("CREATE TABLE COMPANY (COMPANYID INTEGER, NAME TEXT)");
    EXPECT_EQ(NextCompanyId(), "1");
    handle().Execute("INSERT INTO COMPANY VALUES (41, 'A'); INSERT INTO COMPANY VALUES (7, 'B')");
    EXPECT_EQ(NextCompanyId(), "42");
    handle().Execute("DELETE FROM COMPANY; INSERT INTO COMPANY VALUES (0, 'Z')");
    EXPECT_EQ(NextCompanyId(), "1");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OpenDatabaseTest, NextClientIdNeverHandsOutAStoredFormNumber)
{
    for (const char* t : {"1095B", "1095C"})
        handle().Execute(QStringLiteral("CREATE TABLE [%1] (COMPFEDID INTEGER, PersID INTEGER, ID_Client TEXT)").arg(t));
    // Takes the company before the person, as the columns stand, while the NextClientId routines
    // take the person first: rows added with 3, 5 are asked for as "5", "3".
    auto add = [&](const char* table, int company, int pers, const char* id) {
        handle().Execute(QStringLiteral("INSERT INTO [%1] VALUES (?, ?, ?)").arg(table), {company, pers, id});
    };
    EXPECT_EQ(NextClientId1095C("5", "3"), "1");

    add("1095C", 3, 5, "1");
    add("1095C", 3, 5, "2");
    add("1095C", 3, 6, "9");      // another employee
    add("1095C", 4, 5, "8");      // another company
    EXPECT_EQ(NextClientId1095C("5", "3"), "3");

    // A form number that is no number no longer sends the count back to "1".
    add("1095C", 3, 5, "X1");
    EXPECT_EQ(NextClientId1095C("5", "3"), "3");
    add("1095B", 3, 5, "abc");
    EXPECT_EQ(NextClientId1095B("5", "3"), "1");
    add("1095B", 3, 5, "1");
    EXPECT_EQ(NextClientId1095B("5", "3"), "2");
    // The text counts by its number: the blank and the leading zero fall away, 4 is then the
    // largest beside 1 and "abc", and the next is 5.
    add("1095B", 3, 5, " 04");
    EXPECT_EQ(NextClientId1095B("5", "3"), "5");

    // Boxes that hold no number look nothing up.
    EXPECT_EQ(NextClientId1095C("", "3"), "1");
    // Rows 1 and 2 would give 3 if the leading 3 were taken as the company, so the answer 1 shows
    // that the whole text is refused.
    EXPECT_EQ(NextClientId1095C("5", "3 OR 1=1"), "1");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OpenDatabaseTest, EinPrefixIsLookedUpWithTheValueBound)
{
    // SetUp lays only the failure log, so the prefix table has to be made and filled here.
    handle().CreateTable(data::EINValidationLayout());
    for (const auto& e : data::EinPrefixes())
        handle().Execute("INSERT INTO EIN_Validation (Location, Prefixes) VALUES (?, ?)", {e.location, e.prefix});

    EXPECT_TRUE(IsValidEinPrefix("12-3456789"));
    EXPECT_TRUE(IsValidEinPrefix("99-1234567"));
    EXPECT_FALSE(IsValidEinPrefix("07-1234567"));
    EXPECT_FALSE(IsValidEinPrefix(" 1-2345678")) << "a blank and a digit look up the digit alone";
    EXPECT_FALSE(IsValidEinPrefix(""));
    EXPECT_FALSE(IsValidEinPrefix("1'-2345678")) << "an apostrophe is a value, not SQL";
    // Pasted between quotes into a condition, this text would close the value and add ''='', which
    // is true for every row.
    EXPECT_FALSE(IsValidEinPrefix("' OR ''='"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(TinMessages, InvalidSsnAndEinMessagesExactly)
{
    testing_support::ScriptedDialogs boxes;
    boxes.ExpectMsgBox("Please enter a valid SSN.\r\n\r\n"
                       "- SSN could not be: \r\n"
                       "  * First 3-digit: 666.\r\n"
                       "  * 000-XX-XXXX,  XXX-00-XXXX,  XXX-XX-0000.\r\n"
                       "  * 123-45-6789,  219-09-9999,  078-05-1120.\r\n"
                       "  * 111-11-1111,  222-22-2222,  333-33-3333, etc.\r\n",
                       ui::vbOK, "Invalid SSN");
    boxes.ExpectMsgBox("Please enter a valid EIN.", ui::vbOK, "Invalid EIN");
    ShowInvalidSsnMessage();
    ShowInvalidEinMessage();
    boxes.VerifyAndClear();
    // The expectations name text, answer and title; icon and buttons are read from the record of
    // what was shown.
    for (const auto& b : boxes.Shown()) {
        EXPECT_EQ(b.icon, ui::vbCritical);
        EXPECT_EQ(b.buttons, ui::vbOKOnly);
    }
}
