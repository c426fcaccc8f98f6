// The 1095-B screen under test beside the real forms data list, as the Forms menu opens them, on a
// copy of the delivered database with one company and a few employees.
#pragma once
#include "data/DBObj.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "forms/1095b/frm1095B.h"
#include "platform/ui/Ui.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace f1095b_test {

// Dereferences the handle unchecked, so it is for use between the opening in SetUp and the CloseDB
// in TearDown; the helpers below all go through it.
inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline db::Value Scalar(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params); }
// Converts the single value that Scalar hands back, so the query should select one number, as
// SELECT COUNT(*) does.
inline long long Count(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toLongLong(); }
inline QString Text(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toString(); }

// googletest builds a new object for each test, so the members start afresh, while the globals and
// the entryScreens() table outlive it and have to be set in SetUp.
class Form1095BTest : public testing_support::ScreenTest {
protected:
    static constexpr int kCompany = 7;

    void SetUp() override
    {
        // The copy has to exist before the program opens it. A failed ASSERT here skips the test's
        // body, but TearDown still runs.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file("w2015.mdb")));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("UPDATE LogFile SET Tutorials = '0'");
        // These globals belong to the whole process; without the reset a test would start with
        // what the one before it left.
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gCompanyPicked = 0;
        gTutorialClosed = -1;
        gSelectedCompany.clear();
        gFormSaved = 0;
        gNewFormAdded = 0;
        // The lambda holds this fixture's address, so it must not stay in the table once the
        // fixture is gone; TearDown replaces the table.
        entryScreens().build1094B = [this] { ++rebuilds; };
        Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, "
                     "ZIP, TELEPHONE) VALUES (?, '20-1234567', '', 'ACME & SONS, INC.', '', '0001', '1 Main St.', '', 'Albany', "
                     "'NY', '12207-1234', '(518) 555-0100')",
                     {kCompany});
    }

    void TearDown() override
    {
        // The base class finishes first, while the database is still open for whatever its
        // teardown sets off.
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
        entryScreens() = EntryScreens();
    }

    // The address is the same for everyone, with state NY, which the key tests compare against.
    // Tests call this before Open, with a different pers for each employee.
    static void AddEmployee(int pers, const QString& ssn, const QString& first, const QString& last,
                            const QString& country = QString(), const QString& province = QString(),
                            const QString& postal = QString())
    {
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, CITY, "
                     "STATE, ZIP, COUNTRYNAME, PROVINCE, POSTALCODE, CHKSSN) VALUES (?, ?, ?, ?, '', ?, '', '', '5 Elm St', "
                     "'Apt 2', 'Troy', 'NY', '12180-', ?, ?, ?, -1)",
                     {pers, kCompany, ssn, first, last, country, province, postal});
    }

    // The data list for the 1095-B with the screen beside it, and the company chosen.
    frm1095B* Open()
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1095B");
        ShowDataList();
        testing_support::Settle();
        frm1095B* f = frm1095BForm();
        f->SetHeight(list->Height());
        testing_support::ShowForm(f);
        f->Clear1095Bform();
        ShowDataList();
        testing_support::Settle();
        // The company is found by its id, not its place in the list. If no entry has id 7, nothing
        // is picked and Open still returns the screen.
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == kCompany)
                testing_support::Pick(list->cboCompany, i);
        testing_support::Settle();
        // Asked for again after the pick's events have run, rather than returning the earlier
        // pointer.
        return frm1095BForm();
    }

    // Compares the whole text before the first colon, trimmed: "111-22-3331 : Lee" gives
    // "111-22-3331". The first match wins; -1 means none.
    static int IndexOf(ui::ListBox* list, const QString& ssn)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).trimmed().section(':', 0, 0).trimmed() == ssn)
                return i;
        return -1;
    }
    static void PickEmployee(const QString& ssn)
    {
        frmDataList* list = frmDataListForm();
        const int i = IndexOf(list->lstEmployee, ssn);
        // ASSERT leaves only this helper, which must therefore return void; the calling test goes
        // on with the failure recorded.
        ASSERT_GE(i, 0) << "no employee " << ssn.toStdString();
        testing_support::Pick(list->lstEmployee, i);
        testing_support::Settle();
    }
    static void PickFinished(const QString& ssn)
    {
        frmDataList* list = frmDataListForm();
        const int i = IndexOf(list->lstFinishedW2, ssn);
        ASSERT_GE(i, 0) << "no finished form " << ssn.toStdString();
        testing_support::Pick(list->lstFinishedW2, i);
        testing_support::Settle();
    }
    // Line 23 covered all year: the least Part IV needs for a save once the holder is on line 23.
    static void CoverAllYear(frm1095B* f, int line = 23) { f->Covered(line, 3)->SetText("X"); }

    static void Save()
    {
        // Clicks the data list's button, not the screen's own cmdSave, and checks no outcome: the
        // caller has to look at the stored rows.
        testing_support::Click(frmDataListForm()->cmdSave);
        testing_support::Settle();
    }

    // Employee 1, Ann Lee, with a form saved through the screen, which stays open on it: employer-
    // sponsored coverage, line 23 covered all year.
    frm1095B* OpenWithAStoredForm(const QString& ssn)
    {
        // The employee goes in before Open, so that the list can offer the SSN that PickEmployee
        // looks for.
        AddEmployee(1, ssn, "Ann", "Lee");
        frm1095B* f = Open();
        PickEmployee(ssn);
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
        Save();
        return f;
    }

    // Holds the database copy; as a member it is destroyed only after TearDown has closed the
    // database.
    testing_support::ProgramFolder folder;
    // Counts the calls to build1094B during the test, through the lambda set in SetUp.
    int rebuilds = 0;
};

} // namespace f1095b_test
