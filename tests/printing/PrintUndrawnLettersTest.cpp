// A value with letters no installed font can draw would print as empty boxes, without a word: the
// form is named before it prints, with the value, the letters and where to mend it, and is left
// out of the run as a form the judge refuses is; the other forms print. Letters a font the
// program falls back on draws (CJK) print.
#include "PrintScreenFixture.h"

using testing_support::Click;

namespace {

// Letters of a script no font the tests install draws.
const QString kAdlam = QString::fromUtf8("\U0001E900\U0001E922");

class PrintUndrawnLetters : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
        AddFinished("1095C", 1, 5, "1");
        AddFinished("1095C", 1, 6, "1");
        Exec("UPDATE [1095C] SET R_FNAME = 'Bob', R_SSN = '234-56-7891' WHERE PERSID = 6");
    }
    void PrintAll(const QString& account = QString())
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        if (!account.isEmpty())
            dialogs.ExpectMsgBox(account, ui::vbOK, QString::fromLatin1(kAppTitle));
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
    }
    static long long Recorded(long long persId) { return Count("SELECT COUNT(*) FROM PrintJobs WHERE PERSID = ?", {persId}); }
};

TEST_F(PrintUndrawnLetters, AValueNoFontDrawsIsNamedAndTheFormIsLeftOut)
{
    const QString letters = QString::fromUtf8("\U0001E900 (U+1E900), \U0001E922 (U+1E922)");
    const struct {
        const char* what;
        const char* table;
        const char* column;
        QString value;
        QString cause;
        QString label;
    } cases[] = {
        {"the employee's last name", "1095C", "R_LNAME", QStringLiteral("O\"Neil ") + kAdlam,
         QStringLiteral("The employee's last name \"O'Neil %1\" holds letters no installed font can print: %2. Please correct it "
                        "on the employee screen (Edit Employee) or install a font that has them, then print the form again.")
             .arg(kAdlam, letters),
         QStringLiteral("Form 1095-C, Bob O'Neil ") + kAdlam},
        {"a covered individual's name", "1095C", "PART3_19A", kAdlam + QStringLiteral(" Lee"),
         QStringLiteral("The name of covered individual 3 (line 19) \"%1 Lee\" holds letters no installed font can print: %2. "
                        "Please correct it on the form or install a font that has them, then print the form again.")
             .arg(kAdlam, letters),
         QStringLiteral("Form 1095-C, Bob O'Neil")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("UPDATE [1095C] SET R_LNAME = 'O\"Neil'");
        Exec("UPDATE [1095C] SET PART3_19A = NULL");
        Exec(QStringLiteral("UPDATE [%1] SET %2 = ? WHERE PERSID = 6").arg(QLatin1String(c.table), QLatin1String(c.column)), {c.value});
        hooked.jobs.clear();
        hooked.titles.clear();
        PrintAll(QStringLiteral("1 of 2 forms printed; 1 did not.\r\n\r\n") + c.cause + QStringLiteral("\r\n    ") + c.label);
        ASSERT_EQ(hooked.titles.size(), 1);
        EXPECT_TRUE(hooked.titles[0].startsWith("Form 1095-C, Ann O'Neil")) << hooked.titles[0].toStdString();
        EXPECT_EQ(Printed("1095C", 5, "1"), -1);
        EXPECT_EQ(Printed("1095C", 6, "1"), 0);
        EXPECT_EQ(Recorded(6), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 0);
        Exec("UPDATE [1095C] SET PRINTED = 0");
    }
}

TEST_F(PrintUndrawnLetters, LettersAFallbackFontDrawsPrint)
{
    Exec("UPDATE [1095C] SET R_LNAME = ? WHERE PERSID = 6", {QString::fromUtf8("李 Wŏng")});
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed += PrintedText(layout); };
    PrintAll();
    EXPECT_EQ(hooked.jobs.size(), 2u);
    EXPECT_EQ(Printed("1095C", 6, "1"), -1);
    EXPECT_TRUE(printed.contains(QString::fromUtf8("李 Wŏng"))) << printed.toStdString();
}

} // namespace
