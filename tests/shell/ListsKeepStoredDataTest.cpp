// Opening a list of the Forms menu changes nothing stored: for a company whose employees keep
// account numbers and whose forms are printed, e-filed or neither, each list opened from the main
// window, its company chosen and the list closed again, leaves every stored table as it was; the
// transmittal lists order their recipients by those account numbers, and the report that prints
// them still shows them.
#include "DataListMainWindowFixture.h"
#include "forms/1094c/frm1094C.h"
#include "forms/1095b/frm1094B.h"
#include "printing/modReportQueries.h"
#include "shell/frmMain.h"
#include "support/RowSnapshot.h"
#include "platform/ui/Forms.h"
#include <functional>

using namespace datalist_test;
using namespace testing_support;

namespace {

struct ListRoute {
    const char* name;
    std::function<ui::MenuItem*(frmMain*)> menu;
    // The SSNs the transmittal's recipient list shows, in order; empty for a 1095 list.
    QStringList recipients;
};

void PrintTo(const ListRoute& r, std::ostream* os) { *os << r.name; }

class ListsKeepStoredData : public DataListMainWindowTest, public ::testing::WithParamInterface<ListRoute> {
protected:
    void SetUp() override
    {
        DataListMainWindowTest::SetUp();
        AddCompany(1, "ACME MANUFACTURING");
        Db().Execute("UPDATE COMPANY SET CONTACTNAME = 'PAT LEE' WHERE COMPANYID = 1");
        // Account numbers that order the employees otherwise than their SSNs do, as the employee
        // list import and the roll-over store them.
        const char* const people[][4] = {{"111-22-3331", "ANN", "SMITH", "Z-900"},
                                         {"111-22-3332", "BOB", "JONES", "A-100"},
                                         {"111-22-3333", "CAL", "BLACK", "M-500"},
                                         {"111-22-3334", "DEE", "GRAY", "B-200"}};
        int pers = 0;
        for (const auto& p : people) {
            AddEmployee(1, ++pers, p[0], p[1], p[2]);
            Db().Execute("UPDATE PERSON SET ControlID = ? WHERE COMPANYID = 1 AND PERSID = ?", {QString(p[3]), pers});
        }
        // Ann's 1095-C printed, Bob's e-filed, Cal's neither; Ann's and Cal's 1095-B printed and not.
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        AddForm("1095C", 1, 2, "1", "111-22-3332", "BOB", "JONES", true);
        AddForm("1095C", 1, 3, "1", "111-22-3333", "CAL", "BLACK", true);
        AddForm("1095B", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        AddForm("1095B", 1, 3, "1", "111-22-3333", "CAL", "BLACK", true);
        Db().Execute("UPDATE [1095C] SET YEAR = 'C94' WHERE PERSID = 1");
        Db().Execute("UPDATE [1095C] SET PRINTED = 0, EFILE = 'Y' WHERE PERSID = 2");
        Db().Execute("UPDATE [1095C] SET PRINTED = 0 WHERE PERSID = 3");
        Db().Execute("UPDATE [1095B] SET YEAR = 'B94' WHERE PERSID = 1");
        Db().Execute("UPDATE [1095B] SET PRINTED = 0 WHERE PERSID = 3");
        Db().Execute("UPDATE PERSON SET [1095C] = 0 WHERE PERSID = 4");
        Db().Execute("UPDATE PERSON SET [1095B] = 0 WHERE PERSID IN (2, 4)");
        // The transmittals as their screens saved them, with a contact of their own.
        Db().Execute("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_ADDRLN1, P_CITY, P_STATE, P_POSTALCODE, "
                     "P_CONTACT, P_PHONE, TOTAL1095C, BOX20, TITLE) VALUES (1, '', '20-1234567', 'ACME MANUFACTURING', "
                     "'1 Main St', 'Albany', 'NY', '12207', 'RIA O\"NEIL', '(518) 555-0199', 3, 3, 'CFO')");
        Db().Execute("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, P_ADDRLN1, P_CITY, P_STATE, P_POSTALCODE, P_CONTACT, "
                     "P_PHONE, totCount, TITLE) VALUES (1, '20-1234567', 'ACME MANUFACTURING', '1 Main St', 'Albany', 'NY', "
                     "'12207', 'RIA O\"NEIL', '(518) 555-0199', 2, 'CFO')");
        Db().Execute("UPDATE LogFile SET Efile1094C = '0'"); // the 1094-C's e-file notice is not under test
        gDatabase().CloseDB(); // the main window opens it

        dialogs.SetLenient(true); // the main window's own notices are not under test here
        main = frmMainForm();
        main->Show();
        Settle();
        dialogs.SetLenient(false);
        ASSERT_TRUE(gDatabase().IsOpen());
    }

    // Every stored table but the work tables the lists and the transmittal screens refill.
    static QStringList Stored()
    {
        QStringList tables = StoredTables(Db());
        for (const char* work : {"Temp1094C", "Temp1094B"})
            tables.removeAll(QLatin1String(work));
        return tables;
    }
    // The account numbers the company/employee report prints, by SSN.
    static QStringList ReportedAccountNumbers()
    {
        reports::ReportChoice choice;
        choice.kind = reports::kCompanyEmployeeReport;
        choice.allCompanies = false;
        choice.companyId = 1;
        choice.sort = "TIN";
        QStringList shown;
        for (const auto& row : SnapshotRows(Db(), reports::SysInfoSql(choice)))
            shown << row.at("SSN") + " " + row.at("ControlID");
        shown.sort();
        return shown;
    }

    frmMain* main = nullptr;
};

TEST_P(ListsKeepStoredData, OpeningTheListForTheCompanyAndClosingItChangesNothingStored)
{
    const ListRoute& route = GetParam();
    const RowSnapshot before = SnapshotTables(Db(), Stored());
    const QStringList reported = ReportedAccountNumbers();
    ASSERT_EQ(reported, QStringList({"111-22-3331 Z-900", "111-22-3332 A-100", "111-22-3333 M-500", "111-22-3334 B-200"}));

    ChooseMenu(route.menu(main));
    Settle();
    ChooseCompany(1);
    Settle();
    frmDataList* list = frmDataListForm();
    if (!route.recipients.isEmpty()) {
        EXPECT_EQ(Ssns(list->lstFinishedW2), route.recipients) << "by account number";
        // The transmittal's screen shows the contact stored with it.
        auto* c = ui::Forms::Find<frm1094C>();
        auto* b = ui::Forms::Find<frm1094B>();
        const ui::TextBox* contact = c ? c->txt_ALE_Contact : b ? b->txtFilerContact : nullptr;
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->Text(), "RIA O'NEIL");
    }
    EXPECT_EQ(ChangedColumns(before, SnapshotTables(Db(), Stored())), "") << "the list open";

    // Chosen again, then closed.
    ChooseCompany(1);
    Settle();
    list->Unload();
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(ChangedColumns(before, SnapshotTables(Db(), Stored())), "") << "the list closed";
    EXPECT_EQ(ReportedAccountNumbers(), reported);
}

const ListRoute kListRoutes[] = {
    {"List1095C", [](frmMain* m) { return m->mnu1095C; }, {}},
    {"List1095B", [](frmMain* m) { return m->mnu1095B; }, {}},
    {"List1094C", [](frmMain* m) { return m->mnu1094C; }, {"111-22-3332", "111-22-3333", "111-22-3331"}},
    {"List1094B", [](frmMain* m) { return m->mnu1094B; }, {"111-22-3333", "111-22-3331"}},
};

INSTANTIATE_TEST_SUITE_P(Routes, ListsKeepStoredData, ::testing::ValuesIn(kListRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
