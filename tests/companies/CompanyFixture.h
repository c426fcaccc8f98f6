// A program folder with the delivered database open, scripted boxes, and small helpers to put
// companies, employees and form rows in place and to read them back.
#pragma once
#include "app/RunState.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "data/DBObj.h"
#include "app/RunState.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CompanyTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        // The delivered database, built once per build, copied into each test's folder.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gTutorialClosed = -1;
        gTimerTicks = 0;
        gBlinkPhase = 0;
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    db::Database& Db() { return *gDatabase().GetDBHandle(); }
    db::Value Scalar(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params); }
    QString Text(const QString& sql, const std::vector<db::Value>& params = {}) { return Scalar(sql, params).toString(); }
    long long Count(const QString& sql, const std::vector<db::Value>& params = {})
    {
        return Scalar(sql, params).toLongLong();
    }

    struct Company {
        int id = 1;
        QString ein = QStringLiteral("20-1234567");
        QString ssn;
        QString name = QStringLiteral("Acme");
        QString name2;
        QString office = QStringLiteral("0001");
        QString address1 = QStringLiteral("1 Main St");
        QString city = QStringLiteral("Albany");
        QString state = QStringLiteral("NY");
        QString zip = QStringLiteral("12207");
        QString phone = QStringLiteral("(518) 555-0100");
        QString contact = QStringLiteral("Pat Lee");
        QString email = QStringLiteral("pat@example.com");
    };

    void AddCompany(const Company& c)
    {
        Db().Execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, "
                                    "ADDRESS2, TELEPHONE, FAX, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, "
                                    "COUNTRYNAME, CONTACTNAME, EMAIL, TYPE, KIND, SELCOMP) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                    "'', ?, '', ?, ?, ?, '', '', 'US', 'UNITED STATES', ?, ?, '', '', 0)"),
                     {c.id, c.ein, c.ssn, c.name, c.name2, c.office, c.address1, c.phone, c.city, c.state, c.zip,
                      c.contact, c.email});
    }

    // Two branches of one employer: company 1 (location code 0001) and company 2 (0002, another street).
    void AddTwoBranches()
    {
        AddCompany({});
        Company b;
        b.id = 2;
        b.office = QStringLiteral("0002");
        b.address1 = QStringLiteral("9 Side St");
        AddCompany(b);
    }

    // One employee with a 1095-C, its continuation row and the company's 1094-C row.
    void AddFormRows(int companyId, int persId)
    {
        Db().Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAMELIST, ADDRESS1) "
                                    "VALUES (?, ?, '234-56-7890', 'Ann', 'Doe', '234-56-7890     Ann Doe', '2 Elm St')"),
                     {persId, companyId});
        Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, P_NAME) VALUES (?, ?, '1', 'old')"),
                     {companyId, persId});
        Db().Execute(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, '1')"),
                     {companyId, persId});
        if (Count(QStringLiteral("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = ?"), {companyId}) == 0)
            Db().Execute(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_NAME) VALUES (?, '', 'old')"),
                         {companyId});
    }

    // The manager, loaded and shown as the main window's entry shows it.
    frmMasterPayers* OpenManager()
    {
        gOutsideMasterPayers = 0;
        frmMasterPayers* m = frmMasterPayersForm();
        testing_support::ShowForm(m);
        return m;
    }

    // The company screen as the manager's Add New Company prepares it, shown modeless so that
    // the test can act on it directly.
    frmCompany* OpenBlankCompanyScreen()
    {
        frmCompany* f = frmCompanyForm();
        f->chkChgMade->SetValue(0);
        f->chkNewRec->SetValue(1);
        f->txtCoName->SetText(QString());
        f->cmdBlankScreen->SetValue(true);
        testing_support::ShowForm(f);
        return f;
    }

    // The company screen showing a stored company, as the manager's View/Edit opens it.
    frmCompany* OpenStoredCompanyScreen(int id)
    {
        frmMasterPayers* m = OpenManager();
        m->lblPayerID->SetCaption(QString::number(id));
        frmCompany* f = frmCompanyForm();
        f->chkChgMade->SetValue(1);
        f->chkNewRec->SetValue(0);
        testing_support::ShowForm(f);
        return f;
    }

    // What a US company needs for a save, typed as the user does: Acme at 1 Main St, Albany NY
    // 12207, EIN 20-1234567, its phone and the contact given.
    static void TypeUsCompany(frmCompany* f, const QString& contact)
    {
        using testing_support::Type;
        Type(f->txtTIN, QStringLiteral("201234567"));
        Type(f->txtCoName, QStringLiteral("Acme"));
        Type(f->txtAddress1, QStringLiteral("1 Main St"));
        Type(f->txtCity, QStringLiteral("Albany"));
        Type(f->cboState, QStringLiteral("NY"));
        Type(f->txtZip, QStringLiteral("12207"));
        Type(f->txtPhone, QStringLiteral("5185550100"));
        Type(f->txtContactName, contact);
    }

    static int CountryIndex(ui::ComboBox* combo, const QString& name)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->List(i).startsWith(name + QStringLiteral("  ")))
                return i;
        return -1;
    }

    testing_support::ProgramFolder folder;
};
