// The list module's small services, and a picture of the data list beside its screen.
#include "DataListFixture.h"
#include "support/Screenshots.h"

using namespace datalist_test;

namespace {

TEST(DataListEntries, CompanyEntryKeepsTheIdInItsLastNineCharacters)
{
    const QString entry = CompanyEntry("0001", "ACME", "", 12);
    // Seven of the 116 blanks belong to the key: "12" stands right-aligned in a field of nine
    // characters, so the text before it can change without moving the id.
    EXPECT_EQ(entry, "0001   ACME " + QString(116, ' ') + "12");
    EXPECT_EQ(entry.right(9), "       12");
    EXPECT_EQ(CompanyIdOfEntry(entry), 12);
    // A second name line lengthens the text, not the key; stored double quotes show as apostrophes.
    const QString longer = CompanyEntry("", "O\"NEIL & SONS", "A VERY LONG SECOND NAME LINE OF THE COMPANY", 32767);
    EXPECT_TRUE(longer.startsWith("   O'NEIL & SONS A VERY LONG"));
    EXPECT_EQ(CompanyIdOfEntry(longer), 32767);
    // The prompt has no number in its last nine characters ("t Company"), and the lookup answers
    // -1 instead of an id.
    EXPECT_EQ(CompanyIdOfEntry("Select Company"), -1);
}

TEST(DataListEntries, ToggleBlinkAlternatesThePhase)
{
    gBlinkPhase = 0;
    QList<bool> results;
    for (int i = 0; i < 4; ++i)
        results << ToggleBlink(gBlinkPhase);
    EXPECT_EQ(results, QList<bool>({false, true, false, true}));
    // The phase lives in the argument, not in the global: a second variable starts its own cycle
    // at false and leaves gBlinkPhase as it was.
    short other = 5;
    const short before = gBlinkPhase;
    EXPECT_FALSE(ToggleBlink(other));
    EXPECT_EQ(gBlinkPhase, before);
}

class DataListModule : public DataListTest {};

int gNoticesShown = 0;

TEST_F(DataListModule, The1094CNoticeShowsOnlyWhileItsFlagIsOn)
{
    // The lambda captures nothing and counts in a namespace-scope variable, so the counter is
    // zeroed before the first check.
    entryScreens().showEfile1094cNotice = [] { ++gNoticesShown; };
    gNoticesShown = 0;
    Db().Execute("UPDATE LogFile SET Efile1094C = '-1'");
    ShowEfile1094CNotice();
    EXPECT_EQ(gNoticesShown, 1);
    Db().Execute("UPDATE LogFile SET Efile1094C = '0'");
    ShowEfile1094CNotice();
    EXPECT_EQ(gNoticesShown, 1);
    // With no row in LogFile there is no flag to read, which counts as off.
    Db().Execute("DELETE FROM LogFile");
    ShowEfile1094CNotice();
    EXPECT_EQ(gNoticesShown, 1);
    entryScreens().showEfile1094cNotice = nullptr;
}

TEST_F(DataListModule, FillersDoNothingWithoutACompany)
{
    AddCompany(1, "ACME");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    Open<Test1095C>("1095C");
    // Inserted after the screen is open, so that its survival tells about the three calls below
    // and not about the opening.
    Db().Execute("INSERT INTO RecipientTemp (SSN, FirstName) VALUES ('000-00-0001', 'KEPT')");
    FillEmployeeList();
    FillFinished1095CList();
    CollectCompanyInfo();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RecipientTemp"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TempInfo"), 0);
    EXPECT_TRUE(Calls().isEmpty()) << "the open screen is not cleared";
}

} // namespace
