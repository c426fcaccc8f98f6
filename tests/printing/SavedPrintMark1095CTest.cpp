// The print mark a 1095-C's save writes, as the transmittal's print lists read it: a save with
// nothing typed keeps the form where the print put it (its IRS copy waiting for the 1094-C, or
// printed with it), and the screen's words over the lists say so; a save that changes a value
// takes it out of both, to be printed again.
#include "forms/1095c/Form1095CFixture.h"
#include "printing/modDisplaypayees.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;

namespace {

class SavedPrintMark1095C : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        Db().Execute("UPDATE [1095C] SET MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C', "
                     "P_PHONE = '(518) 555-0100', EFILE = 'N'");
        Db().Execute("INSERT INTO [1094C] (COMPFEDID, CORRECTED) VALUES (1, '')");
    }
    // The forms the 1094-C's top list (IRS copies waiting for it) and bottom list (printed with
    // it) hold, by PERSID.
    static QString Listed(bool topList)
    {
        taxprint::PrintListChoice choice;
        choice.form = taxprint::ListForm::F1094C;
        choice.companyId = "1";
        choice.sort = "TIN";
        QStringList persIds;
        auto rs = Db().OpenRecordset(taxprint::PrintListSql(topList, choice), {1}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            persIds << rs->Fields(2).value().toString();
        return persIds.join(',');
    }
};

TEST_F(SavedPrintMark1095C, AnUnchangedSaveKeepsAPrintedFormInItsTransmittalsListAndAChangedOneTakesItOut)
{
    for (const QString mark : {"94", "C94"})
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(QString("mark %1, %2").arg(mark, typed ? "a value typed" : "nothing typed").toStdString());
            Db().Execute("UPDATE [1095C] SET PRINTED = -1, YEAR = ?, R_SUFFIX = ''", {mark});
            const bool waiting = mark == "94";
            ASSERT_EQ(Listed(true), waiting ? "1" : "");
            ASSERT_EQ(Listed(false), waiting ? "" : "1");

            frm1095C* f = OpenScreen();
            ChooseCompany(1);
            Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
            if (typed)
                testing_support::Type(f->txtSuffix, "JR");
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
            Click(f->cmdSave);
            testing_support::Settle();
            dialogs.VerifyAndClear();

            EXPECT_EQ(Listed(true), waiting && !typed ? "1" : "");
            EXPECT_EQ(Listed(false), !waiting && !typed ? "1" : "");
            taxprint::PrintListChoice choice;
            choice.form = taxprint::ListForm::F1094C;
            choice.companyId = "1";
            EXPECT_EQ(taxprint::EmptyListsMessage(choice).startsWith("The 1095-C IRS copies are not printed yet!"), typed)
                << "only a changed form waits to be printed again";

            dialogs.SetLenient(true);
            ui::Forms::UnloadAll();
            testing_support::Settle();
            dialogs.SetLenient(false);
            dialogs.VerifyAndClear();
        }
}

} // namespace
