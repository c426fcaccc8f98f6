// The employee screen under test: a program folder with the delivered database, companies and
// employees put in place, and the two ways a user reaches the screen (the company-and-employee
// manager, and a tax-form screen beside the forms data list).
#pragma once
#include "app/RunState.h"
#include "app/Screens.h"
#include "companies/frmMasterPayers.h"
#include "data/DBObj.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "employees/modDataList.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace employee_test {

inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline db::Value Scalar(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params); }
inline QString Text(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toString(); }
inline long long Count(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toLongLong(); }

// One employee as a test stores it.
struct Person {
    long long company = 1;
    long long pers = 1;
    QString ssn = QStringLiteral("234-56-7890");
    QString first = QStringLiteral("Ann");
    QString last = QStringLiteral("Doe");
    QString address1 = QStringLiteral("2 Elm St");
    QString city = QStringLiteral("Albany");
    QString state = QStringLiteral("NY");
    QString zip = QStringLiteral("12207");
    QString province;
    QString postal;
    QString countryCode = QStringLiteral("US");
    QString countryName = QStringLiteral("UNITED STATES");
};

class EmployeeTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        // A fresh folder each time: a table of cases sets the fixture up once per case.
        folder.reset();
        folder = std::make_unique<testing_support::ProgramFolder>();
        // The delivered database, built once per build, copied into each test's folder.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute(QStringLiteral("UPDATE LogFile SET Tutorials = '0'"));
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gTutorialClosed = -1;
        gTimerTicks = 0;
        gBlinkPhase = 0;
        InstallEmployeeScreenOpeners();
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        entryScreens().showEmployeeScreen = nullptr;
        gDatabase().CloseDB();
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;

    static void AddCompany(long long id, const QString& name, const QString& ein = QStringLiteral("20-1234567"))
    {
        Db().Execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, "
                                    "CITY, STATE, ZIP, TELEPHONE, COUNTRYCODE, COUNTRYNAME) VALUES (?, ?, '', ?, '', "
                                    "'0001', '1 Main St', 'Albany', 'NY', '12207', '(518) 555-0100', 'US', 'UNITED STATES')"),
                     {id, ein, name});
    }

    static void AddPerson(const Person& p)
    {
        Db().Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, COMP_ID, ControlID, SSN, LNAME, MNAME, FNAME, "
                                    "SUFFIX, NAME2, NAMELIST, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PHONE, PROVINCE, "
                                    "POSTALCODE, COUNTRYCODE, COUNTRYNAME) VALUES (?, ?, '20-1234567', '', ?, ?, '', ?, '', "
                                    "'', ?, ?, '', ?, ?, ?, '', ?, ?, ?, ?)"),
                     {p.pers, p.company, p.ssn, p.last, p.first, p.ssn + QStringLiteral("   ") + p.last,
                      p.address1, p.city, p.state, p.zip, p.province, p.postal, p.countryCode, p.countryName});
    }

    // A finished 1095-B and 1095-C of the employee, each with its continuation row.
    static void AddFormRows(long long company, long long pers, const QString& client = QStringLiteral("1"))
    {
        for (const char* table : {"1095B", "1095C"}) {
            Db().Execute(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_CITY, R_SSN, "
                                        "FINISHED) VALUES (?, ?, ?, 'Old', 'Name', 'Oldtown', '000-00-0000', -1)")
                             .arg(QLatin1String(table)),
                         {company, pers, client});
            Db().Execute(QStringLiteral("INSERT INTO [") + QLatin1String(table)
                             + QStringLiteral("2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?)"),
                         {company, pers, client});
        }
    }

    // The e-file's record that the employee's 1095-B and 1095-C went out with the outcome not known.
    static void AddSendingRecords(long long company, long long pers, const QString& client = QStringLiteral("1"))
    {
        for (const char* form : {"1095B", "1095C"})
            Db().Execute(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES (?, ?, ?, ?, 'U')"),
                         {QString::fromLatin1(form), company, pers, client});
    }
    static long long SendingRecords(long long company, long long pers)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM EfileSending WHERE COMPANYID = ? AND PERSID = ?"), {company, pers});
    }

    static long long FormRows(long long company, long long pers)
    {
        long long n = 0;
        for (const char* table : {"1095B", "1095B2", "1095C", "1095C2"})
            n += Count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE COMPFEDID = ? AND PERSID = ?").arg(QLatin1String(table)),
                       {company, pers});
        return n;
    }

    // The manager shown with the company chosen, as the user picks it.
    frmMasterPayers* ManagerWithCompany(long long id)
    {
        gOutsideMasterPayers = 0;
        frmMasterPayers* m = frmMasterPayersForm();
        testing_support::ShowForm(m);
        for (int i = 0; i < m->cboCompany->ListCount(); ++i)
            if (m->cboCompany->List(i).right(9).trimmed() == QString::number(id))
                testing_support::Pick(m->cboCompany, i);
        EXPECT_EQ(m->lblPayerID->Caption(), QString::number(id));
        return m;
    }

    using Act = std::function<void(frmEmployees*)>;

    // The manager's "Add" opens the screen; act runs while it is shown.
    void AddFromManager(long long company, const Act& act)
    {
        frmMasterPayers* m = ManagerWithCompany(company);
        dialogs.ExpectModal(QStringLiteral("frmEmployees"), [act](ui::Form& f) { act(static_cast<frmEmployees*>(&f)); });
        testing_support::Click(m->cmdNewRecipient);
    }

    // The manager's "Edit" of the employee PERSID pers.
    void EditFromManager(long long company, long long pers, const Act& act)
    {
        frmMasterPayers* m = ManagerWithCompany(company);
        for (int i = 0; i < m->lstEmployee->ListCount(); ++i)
            if (m->lstEmployee->List(i).right(9).trimmed() == QString::number(pers))
                testing_support::Pick(m->lstEmployee, i);
        EXPECT_EQ(m->lblRecipientID->Caption(), QString::number(pers));
        dialogs.ExpectModal(QStringLiteral("frmEmployees"), [act](ui::Form& f) { act(static_cast<frmEmployees*>(&f)); });
        testing_support::Click(m->cmdRecipientEdit);
    }

    // A tax-form screen's employee box: the data list has the company and the employee's TIN
    // chosen; newForm tells that a new form was started there (its Delete reads "&Cancel").
    void FromTaxForm(long long company, const QString& ssn, bool newForm, const Act& act,
                     const QString& formCode = QStringLiteral("1095C"))
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption(formCode);
        ShowDataList();
        testing_support::Settle();
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == company)
                testing_support::Pick(list->cboCompany, i);
        EXPECT_EQ(list->txtCompID->Text(), QString::number(company));
        list->lblSSN->SetCaption(ssn);
        list->cmdDelete->SetCaption(newForm ? QStringLiteral("&Cancel") : QStringLiteral("&Delete"));
        dialogs.ExpectModal(QStringLiteral("frmEmployees"), [act](ui::Form& f) { act(static_cast<frmEmployees*>(&f)); });
        ShowEmployeeScreenFromTaxForm(false);
    }

    // Types a United States employee into a blank screen.
    static void TypeUsEmployee(frmEmployees* f, const QString& tinDigits, const QString& first, const QString& last)
    {
        using namespace testing_support;
        Type(f->txtSSN, tinDigits);
        Type(f->txtFName, first);
        Type(f->txtLName, last);
        Type(f->txtAddress1, QStringLiteral("12 Oak St"));
        Type(f->txtCity, QStringLiteral("Albany"));
        Type(f->cboState, QStringLiteral("NY"));
        Type(f->txtZip, QStringLiteral("12207"));
        Focus(f->txtPhone);
    }
};

} // namespace employee_test
