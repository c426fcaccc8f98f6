// Cancel, Esc and the window's close box always act on the employee screen: a TIN refused in its
// box never keeps the user in the window (its check runs when the user stays and goes on to
// another box), and in a database that can only be read nothing offers to save.
#include "EmployeeFixture.h"
#include "support/FaultyFiles.h"
#include <QFile>

using namespace testing_support;
using namespace employee_test;

namespace {

const QString kTitle = QStringLiteral("Employee Data");
const QString kRefused = QStringLiteral("Please enter a valid SSN.");

class EmployeeCancelTest : public EmployeeTest {};

TEST_F(EmployeeCancelTest, CancelAndEscLeaveTheScreenBehindARefusedTin)
{
    const struct {
        const char* name;
        void (*cancel)(frmEmployees*);
    } ways[] = {
        {"click", [](frmEmployees* f) { Click(f->cmdClose); }},
        {"Esc", [](frmEmployees* f) { PressKey(f->txtSSN, ui::vbKeyEscape); }},
    };
    AddCompany(1, QStringLiteral("Acme"));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        AddFromManager(1, [&](frmEmployees* f) {
            Type(f->txtSSN, QStringLiteral("23456"));
            dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle);
            way.cancel(f);
            Settle();
        });
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(dialogs.MessageTexts().contains(kRefused)) << dialogs.MessageTexts().join(" | ").toStdString();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 0);
    }
}

TEST_F(EmployeeCancelTest, ARefusedTinLeftForCancelIsCheckedWhenTheUserStaysAndGoesOn)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        Type(f->txtSSN, QStringLiteral("23456"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbYes, kTitle);
        Click(f->cmdClose);
        Settle();
        dialogs.VerifyAndClear();
        ASSERT_TRUE(f->Visible()) << "Yes stays to save";

        // The TIN's check was held while the cursor rested on Cancel: going on to another box runs it.
        dialogs.ExpectMsgBox(kRefused, ui::vbOK, QStringLiteral("Invalid SSN"));
        Click(f->txtFName);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtSSN);

        f->txtSSN->SetText(QString());
        Click(f->cmdClose);
    });
}

TEST_F(EmployeeCancelTest, InADatabaseThatCanOnlyBeReadLeavingAnEditedEmployeeOffersNoSave)
{
    const struct {
        const char* name;
        void (*leave)(frmEmployees*);
    } ways[] = {
        {"Cancel", [](frmEmployees* f) { Click(f->cmdClose); }},
        {"close box", [](frmEmployees* f) { KitAccess::CloseByUser(*f); }},
    };
    AddCompany(1, QStringLiteral("Acme"));
    Person p;
    AddPerson(p);
    const QString live = folder->file(QStringLiteral("w2015.mdb"));
    LeaveLogBehind(live, [] { gDatabase().CloseDB(); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::setPermissions(live + "-wal", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(OpenProgramDatabase());
    ASSERT_TRUE(gDatabase().IsReadOnly());
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EditFromManager(p.company, p.pers, [&](frmEmployees* f) {
            Type(f->txtFName, QStringLiteral("x"));
            ASSERT_EQ(f->Changed(), -1) << "the edit counts as unsaved";
            way.leave(f);
            Settle();
        });
        Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        for (const QString& text : dialogs.MessageTexts())
            EXPECT_FALSE(text.contains(QStringLiteral("Save"))) << text.toStdString();
        dialogs.VerifyAndClear();
    }
}

} // namespace
