// A company e-filed, then one employee's 1095-C marked CORRECTED and saved on the 1095-C screen:
// the filed 1094-C keeps its totals and its print, the correction gets a transmittal of its own.
#include "TaxEfileFixture.h"
#include "employees/frmDataList.h"
#include "forms/1094c/modTransmittal.h"
#include "forms/1095c/frm1095C.h"
#include "printing/modTaxPrint.h"
#include "app/Screens.h"
#include <QFile>

using namespace efile_test;
using testing_support::Click;
using testing_support::Pick;

namespace {

class CorrectedAfterEfile : public TaxEfileTest {
protected:
    void SetUp() override
    {
        TaxEfileTest::SetUp();
        Exec(QStringLiteral("UPDATE LogFile SET Tutorials = '0'"));
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gCompanyPicked = 0;
        gTutorialClosed = -1;
        gFormSaved = 0;
        gNewFormAdded = 0;
        InstallTransmittalEntries();
        frmTaxEfile::SetUploadTimeLimit(30000);
    }
    void TearDown() override
    {
        TaxEfileTest::TearDown();
        frmTaxEfile::SetUploadTimeLimit(5 * 60 * 1000);
        entryScreens() = EntryScreens();
    }
    // The upload program's stand-in: it reports a successful upload as the real one does.
    void SuccessfulUploadProgram()
    {
        const QByteArray log = "EfileUpload 2015.1 - upload of the e-file workbook to the e-file service\n"
                               "Date = 12/12/2026 10:00:00\n"
                               "Workbook = /tmp/E-file/1095-C.xlsx (checked, 2 rows)\n"
                               "UserId = U-42\n"
                               "Service = https://efile.quorvane.com/WebService/TaxFormImportService.svc\n"
                               "Result = 1\n"
                               "PartnerWebAddress = https://partner.example/FormsInProgress.aspx?id=9&fn=abc\n";
        QFile l(folder.file(QStringLiteral("log.txt")));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write(log);
        l.close();
        QFile f(folder.file(QStringLiteral("EfileUpload")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ncat \"$(dirname \"$0\")/log.txt\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(folder.file(QStringLiteral("WebService.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WebService]\nURL=https://efile.quorvane.com/staging\n");
    }
    static QString Row1094C(const QString& kind)
    {
        return Text(QStringLiteral("SELECT TOTAL1095C || '|' || BOX20 || '|' || IFNULL(TITLE, '') FROM [1094C] "
                                   "WHERE COMPFEDID = 5 AND CORRECTED = ?"),
                    {kind});
    }
};

TEST_F(CorrectedAfterEfile, TheFiledTransmittalKeepsItsTotalsAndTheCorrectionGetsItsOwn)
{
    // Ann Lee's form as the screen's save takes it: Part II for all 12 months, no covered individuals.
    Exec(QStringLiteral("UPDATE [1095C] SET CODE_14_JUNE = '', CODE_14_SEPT = '', CODE_14_ALL = '1E', CODE_16_DEC = '', AMT_15_SEPT = '', "
                        "AMT_15_ALL = '99.50', "
                        "CODE_16_ALL = '2C', PART3_COVERAGE = '', PART3_17A = '', PART3_17_JAN = '', PART3_22D = '' "
                        "WHERE PERSID = 7"));
    Exec(QStringLiteral("UPDATE [1095C2] SET PART3_23A = '', PART3_23D = '', PART3_34_DEC = '' WHERE PERSID = 7"));
    // Company 5's transmittal as the user completed it: forms 7, 8 and 11 (form 11 filed before).
    ASSERT_TRUE(Build1094CForCompany(QStringLiteral("5")));
    Exec(QStringLiteral("UPDATE [1094C] SET TOTAL1095C = 3, BOX20 = 3, TITLE = 'CFO' WHERE COMPFEDID = 5 AND CORRECTED = ''"));
    ASSERT_EQ(Row1094C(QString()), QStringLiteral("3|3|CFO"));

    // E-filed: forms 7 and 8 sent.
    SuccessfulUploadProgram();
    frmTaxEfile* run = OpenFor(false);
    Pick(run->cboPayer, IndexOfCompany(run->cboPayer, 5));
    Pick(run->lstPayees, IndexOfRecipient(run->lstPayees, 7));
    Pick(run->lstPayees, IndexOfRecipient(run->lstPayees, 8));
    Click(run->cmdEfile);
    ASSERT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    run->Unload();
    testing_support::Settle();

    // Ann Lee's form (7) loaded on the 1095-C screen, marked CORRECTED and saved.
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption(QStringLiteral("1095C"));
    ShowDataList();
    testing_support::Settle();
    Show1095CBesideDataList();
    testing_support::Settle();
    for (int i = 0; i < list->cboCompany->ListCount(); ++i)
        if (CompanyIdOfEntry(list->cboCompany->List(i)) == 5)
            Pick(list->cboCompany, i);
    int ann = -1;
    for (int i = 0; i < list->lstFinishedW2->ListCount(); ++i)
        if (list->lstFinishedW2->List(i).trimmed().right(15).section(QLatin1Char(','), 0, 0).trimmed() == QStringLiteral("7"))
            ann = i;
    ASSERT_GE(ann, 0);
    Pick(list->lstFinishedW2, ann);
    frm1095C* f = ui::Forms::Find<frm1095C>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->txtPersID->Text(), QStringLiteral("7"));
    Click(f->txtCorrected);
    dialogs.ExpectMsgBox(QStringLiteral("Tax form has been saved."), ui::vbOK, QStringLiteral("1095-C"));
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    ASSERT_EQ(Text(QStringLiteral("SELECT CORRECTED FROM [1095C] WHERE PERSID = 7")), QStringLiteral("X"));

    EXPECT_EQ(Row1094C(QString()), QStringLiteral("3|3|CFO")) << "the filed transmittal as filed";
    EXPECT_EQ(Row1094C(QStringLiteral("X")), QStringLiteral("2|2|")) << "the correction and form 10, corrected before";

    // Its print reads the stored transmittal: line 20 as filed (line 18 counts the forms the
    // print run takes, here the company's uncorrected ones).
    Exec(QStringLiteral("INSERT INTO Print1095C SELECT * FROM [1095C] WHERE COMPFEDID = 5 AND CORRECTED = ''"));
    ASSERT_TRUE(taxprint::BuildTempPrint1094C(QStringLiteral("5")));
    EXPECT_EQ(Text(QStringLiteral("SELECT BOX20 || '|' || TITLE FROM TempPrint1094C")), QStringLiteral("3|CFO"));
}

} // namespace
