// The transmittal print tables built from the company, the copied forms and the stored 1094-C.
#include "TaxPrintFixture.h"

// The same person can hold several forms under different numbers, so the count is of copied forms,
// not people. Company 2 gets one form of its own, to show that the build filters by company.
TEST_F(TaxPrintTest, The1094BRowIsOnePerCompanyWithTheWholeCount)
{
    AddCompany(1);
    AddCompany(2);
    // Forms that differ in number, correction and finish: all counted, in one row.
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    AddForm("1095B", 1, 1, "2", "234-56-7890");
    AddForm("1095B", 1, 2, "1", "234-56-7891", "X");
    AddForm("1095B", 1, 3, "1", "234-56-7892", QString(), 0);
    AddForm("1095B", 2, 1, "1", "234-56-7893");
    for (const auto& [p, c] : {std::pair{1, "1"}, {1, "2"}, {2, "1"}, {3, "1"}})
        ASSERT_TRUE(taxprint::CopyPrint1095B(Key(p, QString::fromLatin1(c)), false));
    ASSERT_TRUE(taxprint::CopyPrint1095BCorrected(Key(2)));
    ASSERT_TRUE(taxprint::CopyPrint1095B(Key(1, "1", "2"), false));
    // Five copy calls above name company 1, two of them for person 2, yet four rows must result:
    // one per form. The totCount of 4 expected below rests on this.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Print1095B WHERE COMPFEDID = 1"), 4);

    ASSERT_TRUE(taxprint::BuildTempPrint1094B("1"));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM TempPrint1094B"), 1);
    EXPECT_EQ(Count("SELECT totCount FROM TempPrint1094B"), 4);
    // Joining with || yields NULL as soon as one column is NULL, so this comparison also proves
    // that each of the five columns is filled.
    EXPECT_EQ(Text("SELECT COMPFEDID || '|' || FEDERALID || '|' || P_NAME || '|' || P_CITY || '|' || P_CONTACT FROM TempPrint1094B"),
              "1|20-1234567|Acme|Albany|Pat Lee");
    // A rebuild replaces the row; a company without copied forms gets none.
    ASSERT_TRUE(taxprint::BuildTempPrint1094B("2"));
    EXPECT_EQ(Text("SELECT COMPFEDID || ':' || totCount FROM TempPrint1094B"), "2:1");
    // Company 9 was never added. The build must still return true, and it must also remove the row
    // left by company 2.
    ASSERT_TRUE(taxprint::BuildTempPrint1094B("9"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TempPrint1094B"), 0);
}

TEST_F(TaxPrintTest, The1094CRowCountsFinishedFirstFormsOfItsKindAndCopiesTheStoredBoxes)
{
    AddCompany(1);
    AddForm("1095C", 1, 1, "1", "234-56-7890");
    AddForm("1095C", 1, 2, "1", "234-56-7891");
    AddForm("1095C", 1, 3, "2", "234-56-7892");                 // second form: not counted
    AddForm("1095C", 1, 4, "1", "234-56-7893", QString(), 0);   // unfinished: not counted
    AddForm("1095C", 1, 5, "1", "234-56-7894", "X");            // corrected
    // The two stored rows share a company and differ in CORRECTED, with distinct names and box
    // values, so a build that picks the wrong row shows up in the text compared.
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, BOX20, BOX23_YES, BOX65_EIN, GOV_NAME) VALUES "
         "(1, '', '20-1234567', 'Stored Name', '44', 'X', '98-7654321', 'Gov'), "
         "(1, 'X', '20-1234567', 'Corrected Name', '45', '', '', '')");
    for (int p : {1, 2, 4, 5})
        ASSERT_TRUE(taxprint::CopyPrint1095C(Key(p), false));
    ASSERT_TRUE(taxprint::CopyPrint1095C(Key(3, "2"), false));
    ASSERT_TRUE(taxprint::CopyPrint1095CCorrected(Key(5)));

    ASSERT_TRUE(taxprint::BuildTempPrint1094C("1"));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM TempPrint1094C"), 1);
    // Of the five forms only persons 1 and 2 count, hence 2. The name must be the stored one, not
    // the company's.
    EXPECT_EQ(Text("SELECT TOTAL1095C || '|' || P_NAME || '|' || BOX20 || '|' || BOX23_YES || '|' || BOX65_EIN || '|' || GOV_NAME "
                   "FROM TempPrint1094C"),
              "2|Stored Name|44|X|98-7654321|Gov");

    // The print tables are not cleared first, so the single row expected next shows that this
    // build replaces the plain one. Its total of 1 is person 5.
    ASSERT_TRUE(taxprint::BuildTempPrint1094CCorrected("1"));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM TempPrint1094C"), 1);
    EXPECT_EQ(Text("SELECT TOTAL1095C || '|' || CORRECTED || '|' || P_NAME || '|' || BOX20 || '|' || BOX23_YES FROM TempPrint1094C"),
              "1|X|Corrected Name|45|");
}

TEST_F(TaxPrintTest, TheCorrected1094CWithoutAStoredRowJoinsNameAndAddressWhateverIsMissing)
{
    // Null and empty second lines must give the same result, with no trailing blank; a filled one
    // is joined after a single blank.
    struct Case {
        db::Value name2, address2;
        const char* name;
        const char* address;
    } cases[] = {
        {db::Value(), db::Value(), "Acme", "1 Main St"},
        {QString(), QString(), "Acme", "1 Main St"},
        {QString("Holdings"), QString("Suite 5"), "Acme Holdings", "1 Main St Suite 5"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        AddCompany(id, c.name2, c.address2);
        AddForm("1095C", id, 1, "1", "234-56-7890", "X");
        // Drops what the previous company's pass copied, so each case starts from empty print
        // tables.
        ASSERT_TRUE(taxprint::ClearPrintTables());
        ASSERT_TRUE(taxprint::CopyPrint1095CCorrected(Key(1, "1", QString::number(id))));
        ASSERT_TRUE(taxprint::BuildTempPrint1094CCorrected(QString::number(id)));
        EXPECT_EQ(Text("SELECT P_NAME FROM TempPrint1094C"), QString::fromLatin1(c.name));
        EXPECT_EQ(Text("SELECT P_ADDRLN1 FROM TempPrint1094C"), QString::fromLatin1(c.address));
        // The second lines stay empty even for "Holdings" and "Suite 5", since both were already
        // joined into the first lines.
        EXPECT_EQ(Text("SELECT P_NAME2 || '|' || P_ADDRLN2 || '|' || GOV_CITY || '|' || GOV_STATE || '|' || GOV_POSTALCODE "
                       "FROM TempPrint1094C"),
                  "||ON|CANADA|K1A");
    }
}
