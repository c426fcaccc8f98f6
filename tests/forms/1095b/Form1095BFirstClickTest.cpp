// The 1095-B screen's Save and the data list's act on their first click whatever box holds the
// cursor: the date of birth's leave step runs first; Box 11's check refuses a short EIN with its
// message, and then nothing is saved.
#include "Form1095BFixture.h"

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Type;

namespace {

const QString kHolderSsn = "234-56-7891";

TEST_F(Form1095BTest, SaveActsOnTheFirstClickFromTheBirthDateBox)
{
    auto forms = [] { return Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ?", {kCompany}); };
    struct Case {
        const char* button;
        ui::Control* (*pick)(frm1095B*);
    };
    const Case cases[] = {
        {"the screen's Save", [](frm1095B* f) -> ui::Control* { return f->cmdSave; }},
        // Another window: the list comes forward, the date box keeps what was typed.
        {"the data list's Save", [](frm1095B*) -> ui::Control* { return frmDataListForm()->cmdSave; }},
    };
    int pers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ++pers;
        AddEmployee(pers, QString("234-56-789%1").arg(pers), "Ann", "Lee");
        frm1095B* f = Open();
        PickEmployee(QString("234-56-789%1").arg(pers));
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
        Type(f->txt_DOB, "02031980");
        const long long before = forms();
        Click(c.pick(f));
        testing_support::Settle();
        EXPECT_EQ(forms(), before + 1);
        ui::Forms::UnloadAll();
        testing_support::Settle();
    }
}

TEST_F(Form1095BTest, AShortEinInBox11StopsTheFirstClickWithItsMessage)
{
    auto forms = [] { return Count("SELECT COUNT(*) FROM [1095B] WHERE COMPFEDID = ?", {kCompany}); };
    AddEmployee(1, kHolderSsn, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kHolderSsn);
    testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
    CoverAllYear(f);
    Type(f->txtCompEIN, "12345");
    dialogs.ExpectMsgBox("You have entered an invalid EIN in Box 11. Please enter a valid EIN.", ui::vbOK, QString("1095-B"));
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear(); // its message, and no other box of a save
    EXPECT_EQ(forms(), 0);
}

} // namespace
