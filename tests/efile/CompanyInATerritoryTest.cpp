// A company in a territory of the United States, saved on the company screen, goes to the e-file
// with its forms as a United States address: the employer's (1095-C) and the issuer's (1095-B)
// state and ZIP code, and the country US. The save copies into the forms what it changed of the
// company (the address laid out anew, a state filled in); the rest stays as an earlier copy of the
// company left it.
#include "EfileFixture.h"
#include "app/RunState.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "efile/modCreateEfileIRS.h"

using namespace efile_test;

namespace {

class CompanyInATerritory : public EfileTest {
protected:
    void SetUp() override
    {
        EfileTest::SetUp();
        gOutsideDataList = -1;
        gTutorialClosed = -1;
    }

    // The company screen showing the stored company, as the manager's View/Edit opens it, saved.
    void SaveOnTheCompanyScreen(int id)
    {
        gOutsideMasterPayers = 0;
        frmMasterPayers* m = frmMasterPayersForm();
        testing_support::ShowForm(m);
        m->lblPayerID->SetCaption(QString::number(id));
        frmCompany* f = frmCompanyForm();
        f->chkChgMade->SetValue(1);
        f->chkNewRec->SetValue(0);
        testing_support::ShowForm(f);
        testing_support::Click(f->cmdSave);
        testing_support::Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
        if (frmMasterPayers* still = ui::Forms::Find<frmMasterPayers>())
            still->Unload();
        testing_support::Settle();
    }

    static IRSRecordResult Copy(const QString& form, int companyId)
    {
        IRSRecordInput in;
        in.formLink = form;
        in.companyId = companyId;
        in.mode = EfileMode::MultipleCompanies;
        return CreateIRSRecord(in);
    }
};

} // namespace

TEST_F(CompanyInATerritory, ItsFormsAreSentWithItsStateAndZipCodeAsAUnitedStatesAddress)
{
    const struct {
        const char* what;
        const char* state;
        const char* zip;
        const char* postal;
        const char* code;
        const char* name;
        const char* formState;    // the forms' state and postal column as an earlier copy left them
        const char* formPostal;
        const char* sent;   // state|ZIP code
    } cases[] = {
        {"kept as an address abroad", "", "", "00901", "PR", "PUERTO RICO", "Region", "PUERTO RICO 00901", "PR|00901"},
        {"without a state", "", "96910", "", "GU", "GUAM", "", "96910", "GU|96910"},
    };
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, "
                            "TELEPHONE, FAX, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME, CONTACTNAME, "
                            "EMAIL, TYPE, KIND, SELCOMP) VALUES (?, '20-1234567', '', 'Isla Foods', '', ?, '1 Calle Sol', "
                            "'', '(787) 555-0100', '', 'Capital', ?, ?, 'Region', ?, ?, ?, 'Ana Ruiz', '', '', '', 0)"),
             {id, QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')), QString::fromLatin1(c.state), QString::fromLatin1(c.zip), QString::fromLatin1(c.postal),
              QString::fromLatin1(c.code), QString::fromLatin1(c.name)});
        AddPerson(1, id);
        Add1095C(id, 1, "1");
        Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, "
                            "P_NAME, P_PHONE, EMPLOYERNAME, EMPLOYER_EIN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, R_DOB, "
                            "POLICY_ORIGIN, PART4_23A, PART4_23C, PART4_23_MAY, PART4_28D, R_ADDR, R_CITY, R_STATE, R_POSTALCODE) "
                            "VALUES (?, 1, '1', -1, '', 'N', '20-1234567', 'Issuer', '', 'Employer', '30-7654321', 'Ann', '', "
                            "'Lee', '', '02/03/1980', 'B', 'Kid', '04/05/2010', 'X', '', '1 Elm St', 'Albany', 'NY', '12207')"),
             {id});
        Exec(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT, PART4_29A, PART4_29C, PART4_40_DEC) "
                            "VALUES (?, 1, '1', 'Seven', '06/07/2011', 'X')"),
             {id});

        for (const char* table : {"1095B", "1095C"})
            Exec(QStringLiteral("UPDATE [%1] SET P_STATE = ?, P_POSTALCODE = ? WHERE COMPFEDID = ?").arg(QLatin1String(table)),
                 {QString::fromLatin1(c.formState), QString::fromLatin1(c.formPostal), id});

        SaveOnTheCompanyScreen(id);

        const IRSRecordResult c1095 = Copy(QStringLiteral("1095C"), id);
        ASSERT_EQ(c1095.status, IRSRecordStatus::Copied) << c1095.error.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("SELECT pstate || '|' || pzip FROM IRS_1095C WHERE COMPFEDID = ?"), {id}),
                  QStringList{QLatin1String(c.sent)});
        const IRSRecordResult b1095 = Copy(QStringLiteral("1095B"), id);
        ASSERT_EQ(b1095.status, IRSRecordStatus::Copied) << b1095.error.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("SELECT istate || '|' || izip || '|' || icountry FROM IRS_1095B WHERE COMPFEDID = ?"), {id}),
                  QStringList{QLatin1String(c.sent) + QStringLiteral("|US")});
        ++id;
    }
}
