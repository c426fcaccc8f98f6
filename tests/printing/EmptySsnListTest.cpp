// An employee whose SSN is stored empty, blanks or direction marks alone (as an older version or
// another tool leaves it) has his forms in the print lists, listed by name like any other. Printing
// his 1095-C meets the form's judge, which names the empty SSN in the run's one account; the other
// forms of the run print and Ann's form stays in the top list.
#include "PrintScreenFixture.h"
#include "app/FormJudge.h"

using testing_support::Click;
using testing_support::Pick;

namespace {

class EmptySsnList : public PrintScreen {
protected:
    // Ann (5) without an SSN and Bob (6), each with a finished 1095-C and 1095-B of company 1; the
    // forms hold the SSN as the employee does.
    static void AddAnnWithoutSsnAndBob(const QString& ssn)
    {
        for (const char* t : {"[1095C]", "[1095C2]", "[1095B]", "[1095B2]", "PERSON"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        AddEmployee(5, 1, "Ann", "Lee", ssn);
        AddEmployee(6, 1, "Bob", "Ray", "234-56-7891");
        for (const QString& table : {QStringLiteral("1095C"), QStringLiteral("1095B")}) {
            AddFinished(table, 1, 5, "1");
            AddFinished(table, 1, 6, "1");
            Exec(QStringLiteral("UPDATE [%1] SET R_SSN = ?, R_FNAME = 'Ann', R_LNAME = 'Lee' WHERE PERSID = 5").arg(table), {ssn});
            Exec(QStringLiteral("UPDATE [%1] SET R_SSN = '234-56-7891', R_FNAME = 'Bob', R_LNAME = 'Ray' WHERE PERSID = 6").arg(table));
        }
    }
    static QString Entry(const QString& nameList, long long persId) { return taxprint::RecipientEntry(nameList, persId, "1"); }
    static QStringList Sorted(QStringList entries)
    {
        entries.sort();
        return entries;
    }
    static QStringList Entries(const ui::ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }
};

const struct {
    const char* what;
    QString ssn;
} kNoSsn[] = {
    {"empty", QString()},
    {"blanks", QStringLiteral("   ")},
    {"direction marks alone", QString::fromUtf8("\u200E\u200F")},
};

TEST_F(EmptySsnList, AFormWithoutAnSsnIsListedByNameAndItsPrintNamesTheEmptySsn)
{
    for (const auto& c : kNoSsn) {
        SCOPED_TRACE(c.what);
        AddAnnWithoutSsnAndBob(c.ssn);
        hooked.jobs.clear();
        hooked.titles.clear();
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        const QStringList both{Entry("Lee, Ann", 5), Entry("Ray, Bob", 6)};
        EXPECT_EQ(Sorted(Entries(f->lstPayees)), both);
        Pick(f->cboTaxForm, "1095-B");
        EXPECT_EQ(Sorted(Entries(f->lstPayees)), both);

        // The run asks the 1095-C's judge: Ann's form is named in its words and stays to print.
        Pick(f->cboTaxForm, "1095-C");
        const app::Verdict v = app::JudgeStored(app::JudgedForm::F1095C, 1, 5, QStringLiteral("1"));
        ASSERT_TRUE(v.refused.has_value());
        EXPECT_EQ(v.refused->column, "R_SSN");
        const QString cause = app::RefusalText(app::JudgedForm::F1095C, *v.refused, QStringLiteral("print the form again"));
        EXPECT_EQ(cause, "The employee's SSN is empty. Please enter it on the employee screen (Edit Employee), then print the "
                         "form again.");
        ChooseLaserEmployeeLandscape(f);
        dialogs.ExpectMsgBox(QStringLiteral("1 of 2 forms printed; 1 did not.\r\n\r\n") + cause + QStringLiteral("\r\n    Form 1095-C, Ann Lee"),
                             ui::vbOK, QString::fromLatin1(kAppTitle));
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        ASSERT_EQ(hooked.titles.size(), 1);
        EXPECT_TRUE(hooked.titles[0].startsWith("Form 1095-C, Bob Ray")) << hooked.titles[0].toStdString();
        EXPECT_EQ(Printed("1095C", 5, "1"), 0);
        EXPECT_EQ(Printed("1095C", 6, "1"), -1);
        EXPECT_EQ(Entries(f->lstPayees), QStringList{Entry("Lee, Ann", 5)});
        f->Unload();
        testing_support::Settle();
    }
}

} // namespace
