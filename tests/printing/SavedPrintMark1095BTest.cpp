// The print mark a 1095-B's save writes, as the transmittal's print lists read it: a save with
// nothing typed keeps the form where the print put it (waiting for the 1094-B, or printed with
// it); a save that changes a value takes it out of both, to be printed again.
#include "forms/1095b/Form1095BFixture.h"
#include "printing/modDisplaypayees.h"

using namespace f1095b_test;

namespace {

const QString kHolder = QStringLiteral("234-56-7891");

class SavedPrintMark1095B : public Form1095BTest {
protected:
    // The forms the 1094-B's top list (printed forms waiting for it) and bottom list (printed with
    // it) hold, by PERSID.
    static QString Listed(bool topList)
    {
        taxprint::PrintListChoice choice;
        choice.form = taxprint::ListForm::F1094B;
        choice.companyId = QString::number(kCompany);
        choice.sort = "TIN";
        QStringList persIds;
        auto rs = Db().OpenRecordset(taxprint::PrintListSql(topList, choice), {kCompany}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            persIds << rs->Fields(2).value().toString();
        return persIds.join(',');
    }
};

TEST_F(SavedPrintMark1095B, AnUnchangedSaveKeepsAPrintedFormInItsTransmittalsListAndAChangedOneTakesItOut)
{
    OpenWithAStoredForm(kHolder);
    Db().Execute("INSERT INTO [1094B] (COMPFEDID) VALUES (?)", {kCompany});
    for (const QString mark : {"94", "B94"})
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(QString("mark %1, %2").arg(mark, typed ? "a value typed" : "nothing typed").toStdString());
            Db().Execute("UPDATE [1095B] SET PRINTED = -1, YEAR = ?, R_SUFFIX = ''", {mark});
            const bool waiting = mark == "94";
            ASSERT_EQ(Listed(true), waiting ? "1" : "");
            ASSERT_EQ(Listed(false), waiting ? "" : "1");

            frm1095B* f = Open();
            PickFinished(kHolder);
            if (typed)
                testing_support::Type(f->txtSuffix, "JR");
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();

            EXPECT_EQ(Listed(true), waiting && !typed ? "1" : "");
            EXPECT_EQ(Listed(false), !waiting && !typed ? "1" : "");

            dialogs.SetLenient(true);
            ui::Forms::UnloadAll();
            testing_support::Settle();
            dialogs.SetLenient(false);
            dialogs.VerifyAndClear();
        }
}

} // namespace
