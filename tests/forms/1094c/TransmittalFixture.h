// The transmittal records and the 1094-C screen under test: a program folder with the delivered
// database, a few filers with their Forms 1095-C and 1095-B rows, and the data list with the
// 1094-C screen beside it as the Forms menu opens them.
#pragma once
#include "data/DBObj.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "forms/1094c/frm1094C.h"
#include "forms/1094c/modTransmittal.h"
#include "platform/ui/Ui.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace transmittal_test {

inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline db::Value Scalar(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params); }
inline long long Count(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toLongLong(); }

class TransmittalTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file("w2015.mdb")));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("UPDATE LogFile SET Tutorials = '0'");
        gEmptyText.clear();
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gCompanyPicked = 0;
        gTutorialClosed = -1;
        gTransmittalCompany.clear();
        InstallTransmittalEntries();
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
        entryScreens() = EntryScreens();
    }

    // A filer in the United States, or abroad when a country is given.
    static void AddCompany(int id, const QString& name, const QString& name2 = "", const QString& country = "UNITED STATES",
                           const QString& province = "", const QString& postal = "")
    {
        Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
                     "CONTACTNAME, TELEPHONE, PROVINCE, COUNTRYNAME, POSTALCODE) VALUES (?, '20-1234567', ?, ?, '0001', "
                     "'1 Main St', 'Suite 2', 'Albany', 'NY', '12207', 'PAT LEE', '(518) 555-0100', ?, ?, ?)",
                     {id, name, name2, province, country, postal});
    }
    static void AddEmployee(int company, int pers, const QString& ssn, const QString& first, const QString& last)
    {
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES (?, ?, ?, ?, ?, '', -1)",
                     {pers, company, ssn, first, last});
    }
    // A 1095-C or 1095-B row; corrected Null stands for a form whose CORRECTED holds no value.
    static void AddForm(const QString& code, int company, int pers, bool finished, const db::Value& corrected = QString(),
                        const QString& client = "1")
    {
        Db().Execute("INSERT INTO [" + code + "] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED) VALUES (?, ?, ?, ?, ?)",
                     {company, pers, client, finished ? -1 : 0, corrected});
        Db().Execute("UPDATE PERSON SET [" + code + "] = -1 WHERE COMPANYID = ? AND PERSID = ?", {company, pers});
    }
    // The stored 1094-C of a company, one column.
    static db::Value Stored(int company, const QString& corrected, const QString& column)
    {
        return Scalar("SELECT " + column + " FROM [1094C] WHERE COMPFEDID = ? AND CORRECTED = ?", {company, corrected});
    }
    static long long Rows1094C(int company, const QString& corrected)
    {
        return Count("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = ? AND CORRECTED = ?", {company, corrected});
    }

    // The data list without a screen beside it, its company key set as a choice sets it.
    static frmDataList* ListWithKey(const QString& key)
    {
        frmDataList* list = frmDataListForm();
        list->txtCompID->SetText(key);
        return list;
    }

    // The data list for the 1094-C with the screen beside it, as the Forms menu opens them.
    frm1094C* OpenScreen()
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1094C");
        ShowDataList();
        testing_support::Settle();
        frm1094C* screen = Show1094CScreen();
        testing_support::Settle();
        return screen;
    }
    // Chooses the company whose entry ends with the id.
    static void ChooseCompany(int id)
    {
        frmDataList* list = frmDataListForm();
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == id) {
                testing_support::Pick(list->cboCompany, i);
                return;
            }
        ADD_FAILURE() << "no company " << id;
    }

    testing_support::ProgramFolder folder;
};

} // namespace transmittal_test
