// An employee whose SSN is stored empty, blanks or direction marks alone (as an older version or
// another tool leaves it) has his 1095-C in the e-file screen's list, by name like any other. An
// e-file run that takes it asks the form's judge, which names the empty SSN before anything is
// sent; nothing is marked.
#include "TaxEfileFixture.h"
#include "support/FakeEfileService.h"
#include "support/SsnLayouts.h"

using namespace efile_test;
using namespace testing_support;

namespace {

class EmptySsnEfileList : public TaxEfileTest {
protected:
    void SetUp() override
    {
        TaxEfileTest::SetUp();
        ASSERT_TRUE(InstallUploadProgram(folder.path()));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, QStringLiteral("https://partner.example/")));
        service.WriteIni(folder.path());
    }
    // Hal (12) of company 5, without an SSN, with a finished 1095-C to e-file.
    static void AddHal(const QString& ssn)
    {
        Exec(QStringLiteral("DELETE FROM PERSON WHERE PERSID = 12"));
        Exec(QStringLiteral("DELETE FROM [1095C] WHERE PERSID = 12"));
        Exec(QStringLiteral("DELETE FROM [1095C2] WHERE PERSID = 12"));
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, NAMELIST, COUNTRYCODE, [1095C]) "
                            "VALUES (12, 5, ?, 'Hal', 'Moore', '', 'Moore, Hal', 'US', -1)"),
             {ssn});
        Add1095C(5, 12, QStringLiteral("1"));
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = ?, R_FNAME = 'Hal', R_MNAME = '', R_LNAME = 'Moore', R_SUFFIX = '', "
                            "P_NAME = 'Acme Tools' WHERE PERSID = 12"),
             {ssn});
    }

    FakeEfileService service;
};

TEST_F(EmptySsnEfileList, AFormWithoutAnSsnIsListedByNameAndTheRunNamesTheEmptySsn)
{
    const struct {
        const char* what;
        QString ssn;
    } cases[] = {
        {"empty", QString()},
        {"blanks", QStringLiteral("   ")},
        {"direction marks alone", QString::fromUtf8("\u200E\u200F")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddHal(c.ssn);
        const size_t requests = service.Requests().size();
        frmTaxEfile* f = OpenFor(false);
        Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
        // Beside the other forms not e-filed: Ann's (7), Bob's (8) and Cy's (9).
        QStringList entries = Entries(f->lstPayees);
        entries.sort();
        QStringList expected{taxprint::RecipientEntry(QStringLiteral("Moore, Hal"), 12, QStringLiteral("1")), Entry(7), Entry(8), Entry(9)};
        expected.sort();
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(f->lblAvailRecipients->Caption(), "4 Employees");

        Pick(f->lstPayees, IndexOfRecipient(f->lstPayees, 12));
        Pick(f->lstPayees, IndexOfRecipient(f->lstPayees, 7));
        dialogs.ExpectMsgBox(QStringLiteral("The 1095-C of Hal Moore (Acme Tools) cannot be e-filed: the employee's SSN is empty."
                                            "\r\n\r\nPlease correct it and e-file again. Nothing was sent."),
                             ui::vbOK, QStringLiteral("E-file My Forms"));
        Click(f->cmdEfile);
        dialogs.VerifyAndClear();
        EXPECT_EQ(service.Requests().size(), requests);
        EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y", "12=N"}));
        f->Unload();
        Settle();
    }
}

// The e-file screen's list holds each form by its person's number: two employees whose SSNs are
// one person's in two layouts, or name nobody alike, are two entries, neither merged into the
// other nor left out.
TEST_F(EmptySsnEfileList, TwoEmployeesOfOneSsnTextAreTwoEntriesInEveryLayout)
{
    for (const auto& layout : ssn_layouts::All()) {
        SCOPED_TRACE(layout.name);
        AddHal(QString());
        Exec(QStringLiteral("UPDATE PERSON SET SSN = ? WHERE PERSID = 12"), {layout.Stored()});
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = ? WHERE PERSID = 12"), {layout.Stored()});
        Exec(QStringLiteral("DELETE FROM PERSON WHERE PERSID = 13"));
        Exec(QStringLiteral("DELETE FROM [1095C] WHERE PERSID = 13"));
        Exec(QStringLiteral("DELETE FROM [1095C2] WHERE PERSID = 13"));
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, NAMELIST, COUNTRYCODE, [1095C]) "
                            "VALUES (13, 5, ?, 'Ida', 'Nash', '', 'Nash, Ida', 'US', -1)"),
             {layout.IsPerson() ? db::Value(ssn_layouts::kPerson) : layout.Stored()});
        Add1095C(5, 13, QStringLiteral("1"));
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = (SELECT SSN FROM PERSON WHERE PERSID = 13), R_FNAME = 'Ida', R_MNAME = '', "
                            "R_LNAME = 'Nash', R_SUFFIX = '', P_NAME = 'Acme Tools' WHERE PERSID = 13"));
        frmTaxEfile* f = OpenFor(false);
        Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
        const QStringList entries = Entries(f->lstPayees);
        EXPECT_TRUE(entries.contains(taxprint::RecipientEntry(QStringLiteral("Moore, Hal"), 12, QStringLiteral("1"))));
        EXPECT_TRUE(entries.contains(taxprint::RecipientEntry(QStringLiteral("Nash, Ida"), 13, QStringLiteral("1"))));
        EXPECT_EQ(f->lblAvailRecipients->Caption(), "5 Employees");
        f->Unload();
        Settle();
    }
}

} // namespace
