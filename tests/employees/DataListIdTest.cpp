// Company ids beyond the 16-bit range: the data list reads them whole, and an id it cannot read
// never leaves the company chosen before in place.
#include "DataListFixture.h"
#include "data/TextRoutines.h"

using namespace datalist_test;
using testing_support::Pick;

namespace {

class DataListIds : public DataListTest {};

TEST_F(DataListIds, Company40000ShowsItsOwnEmployees)
{
    AddCompany(7, "SEVEN CO", "20-1111111", "0001");
    AddCompany(40000, "FORTY THOUSAND INC", "20-2222222", "0002");
    AddEmployee(7, 1, "111-22-0001", "ANN", "SEVEN");
    AddEmployee(40000, 1, "222-33-0001", "BOB", "FORTY");
    AddEmployee(40000, 2, "222-33-0002", "CID", "FORTY");
    AddForm("1095C", 40000, 2, "1", "222-33-0002", "CID", "FORTY", true);
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();

    ChooseCompany(7);
    ASSERT_EQ(list->txtCompID->Text(), "7");
    ChooseCompany(40000);
    EXPECT_EQ(list->txtCompID->Text(), "40000");
    EXPECT_EQ(Ssns(list->lstEmployee), QStringList({"222-33-0001"}));
    EXPECT_EQ(list->lstFinishedW2->ListCount(), 1);
    EXPECT_TRUE(list->lstFinishedW2->List(0).startsWith("  222-33-0002 :  FORTY, CID"));
    EXPECT_EQ(list->pnlCount1->Caption(), "1 employees");

    // The snapshot a new form starts from is the chosen company's.
    CollectCompanyInfo();
    EXPECT_EQ(Db().Scalar("SELECT CompanyID FROM TempInfo").toLongLong(), 40000);
}

TEST_F(DataListIds, AnEntryWithoutAReadableIdClearsTheChosenCompany)
{
    AddCompany(7, "SEVEN CO");
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();
    ChooseCompany(7);
    ASSERT_EQ(list->txtCompID->Text(), "7");

    // An entry whose last characters are no id.
    list->cboCompany->AddItem("0009   BROKEN CO" + QString(120, ' ') + "n/a");
    Pick(list->cboCompany, list->cboCompany->ListCount() - 1);
    EXPECT_EQ(list->txtCompID->Text(), "");
    EXPECT_EQ(list->lstEmployee->ListCount(), 0);
}

TEST(IdFromText, ReadsWhole32BitNumbersOnly)
{
    struct Case {
        const char* text;
        bool ok;
        qint32 id;
    };
    const Case cases[] = {
        {"40000", true, 40000},       {"  32768 ", true, 32768},      {"2147483647", true, 2147483647},
        {"-5", true, -5},             {"2147483648", false, 0},        {"", false, 0},
        {"12a", false, 0},            {"1.5", false, 0},               {"   ", false, 0},
    };
    for (const Case& c : cases) {
        qint32 id = 0;
        EXPECT_EQ(IdFromText(QString::fromLatin1(c.text), id), c.ok) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
    }
}

} // namespace
