// The e-file message window in its offer use, and the menu entry that opens the wizard.
#include "EfileAccountFixture.h"
#include "efile/InstallEfileAccount.h"
#include "support/ShellRecorder.h"

using testing_support::Click;

namespace {

using EfileMsgTest = EfileAccountTest;

// Read as text so that "-1", "0" and the marker 'x' the first test plants can be told apart by a
// plain comparison.
QString OfferSwitch(db::Database& d) { return d.Scalar(QStringLiteral("SELECT EfileMsg FROM LogFile")).toString(); }

// Runs the four pairings of box and button to show that they are independent. The stored switch
// follows the box alone, "0" when ticked and "-1" when clear, while the return value and
// gEfileChosen follow the button alone.
TEST_F(EfileMsgTest, TheOfferRecordsTheChoiceAndItsSwitch)
{
    struct Case {
        const char* name;
        bool tick;
        bool efile;            // "E-File" pressed, else "Not Now"
        const char* stored;
    };
    const Case cases[] = {
        {"Not Now, box clear", false, false, "-1"},
        {"Not Now, box ticked", true, false, "0"},
        {"E-File, box clear", false, true, "-1"},
        {"E-File, box ticked", true, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither outcome writes 'x', so a case in which nothing is stored fails instead of
        // passing on the value left by the case before.
        Db().Execute(QStringLiteral("UPDATE LogFile SET EfileMsg = 'x'"));
        dialogs.ExpectModal(QStringLiteral("frmEfileMsg"), [&](ui::Form& form) {
            auto& msg = static_cast<frmEfileMsg&>(form);
            EXPECT_EQ(msg.Caption(), QStringLiteral("E-File"));
            // One window serves two uses. The panel in use sits at 0 and the other is moved aside
            // to 6840; the account message swaps the two.
            EXPECT_EQ(msg.picEfileMsg->Left(), 0);
            EXPECT_EQ(msg.picEmailMsg->Left(), 6840);
            EXPECT_TRUE(msg.cmdEfile->Visible());
            EXPECT_EQ(msg.cmdNo->Caption(), QStringLiteral("Not Now"));
            EXPECT_TRUE(msg.lblMsg->Caption().startsWith(QLatin1String("You have selected to view/print the IRS copy.  ")));
            EXPECT_TRUE(msg.lblBenefit->Caption().endsWith(QLatin1String("     *  Filings available for four years\r\n")));
            if (c.tick) {
                Click(msg.chkDoNotShowEfileMsg);
                EXPECT_EQ(msg.chkDoNotShowEfileMsg->ForeColor(), QColor(255, 0, 0));
            }
            if (c.tick && c.efile)
                testing_support::SaveScreenshot(&msg, QStringLiteral("efile_msg_offer"));
            Click(c.efile ? msg.cmdEfile : msg.cmdNo);
        });
        const bool chosen = OfferEfile();
        dialogs.VerifyAndClear();
        EXPECT_EQ(chosen, c.efile);
        EXPECT_EQ(gEfileChosen, c.efile ? -1 : 0);
        EXPECT_EQ(OfferSwitch(Db()), QString::fromLatin1(c.stored));
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEfileMsg>());
    }
}

// No handler is given, so neither button is pressed. The switch starts at '0' because a mistaken
// "Not Now" with the box clear would write "-1" and show up here.
TEST_F(EfileMsgTest, ClosingTheWindowOtherwiseWritesNothing)
{
    Db().Execute(QStringLiteral("UPDATE LogFile SET EfileMsg = '0'"));
    dialogs.ExpectModal(QStringLiteral("frmEfileMsg"));
    EXPECT_FALSE(OfferEfile());
    EXPECT_EQ(OfferSwitch(Db()), QStringLiteral("0"));
}

// The counterpart of the wizard test in which http and https links do open. An empty link and
// three other schemes must leave the shell uncalled and the window open.
TEST_F(EfileMsgTest, TheResetLinkOpensOnlyWebAddresses)
{
    for (const char* link : {"", "ftp://efile.example/reset", "javascript:alert(1)", "file:///etc/passwd"}) {
        SCOPED_TRACE(link);
        testing_support::ShellRecorder shell;
        dialogs.ExpectModal(QStringLiteral("frmEfileMsg"), [](ui::Form& form) {
            auto& msg = static_cast<frmEfileMsg&>(form);
            Click(msg.lblForgotPass);
            EXPECT_TRUE(msg.Visible()) << "the link does nothing; the window stays open";
        });
        ShowInvalidCombination(QString::fromLatin1(link));
        dialogs.VerifyAndClear();
        EXPECT_TRUE(shell.Opened().isEmpty());
        testing_support::Settle();
    }
}

TEST_F(EfileMsgTest, TheMenuEntryOpensTheWizardModally)
{
    InstallEfileAccountScreens();
    // A fatal check, because calling an empty hook below would throw instead of reporting a
    // failure.
    ASSERT_TRUE(entryScreens().showEfileAccount);
    dialogs.ExpectModal(QStringLiteral("frmEfileAccount"), [](ui::Form& form) {
        auto& f = static_cast<frmEfileAccount&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("Create E-File Account"));
        EXPECT_EQ(f.iStep, -1);
        EXPECT_NEAR(f.Top(), 2000, 15);
    });
    entryScreens().showEfileAccount();
    dialogs.VerifyAndClear();
    // The hook lives outside this test, so it is emptied again to keep tests that run later in the
    // same process from finding it set.
    entryScreens().showEfileAccount = nullptr;
    EXPECT_EQ(guideClosed, 1) << "closing the wizard closes the guide";
}

} // namespace
