// Failures in handlers, the scripted dialogs themselves, and pauses.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/ScriptedDialogs.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A form whose button fails on each click until a test puts another handler in its place; the text
// box shows whether the screen still takes input afterwards.
class frmFailing : public ui::Form {
public:
    frmFailing() : ui::Form("frmFailing")
    {
        txtA = new ui::TextBox(this, "txtA");
        cmdFail = new ui::CommandButton(this, "cmdFail", "Fail");
        cmdFail->Move(120, 600);
        cmdFail->OnClick = [this] {
            // Counted before the throw, so a test can tell that the handler ran although it never
            // finishes.
            ++clicks;
            throw std::runtime_error("Disk full");
        };
    }
    ui::TextBox* txtA;
    ui::CommandButton* cmdFail;
    int clicks = 0;
};

class DispatchTest : public ScreenTest {};

TEST_F(DispatchTest, AFailingHandlerIsLoggedAndShownAndTheScreenStaysUsable)
{
    QStringList logged;
    // The logger writes into a local list by reference, so it has to be taken off again before
    // this test returns.
    ui::SetErrorLogger([&](const QString& text) { logged << text; });
    auto* f = ui::Forms::Get<frmFailing>();
    ShowForm(f);
    // Scripted before the click because the box comes up, and is answered, while Click is still
    // running.
    dialogs.ExpectMsgBox("Disk full", ui::vbOK, ui::AppTitle());
    Click(f->cmdFail);
    EXPECT_EQ(logged, QStringList{"Disk full"});
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::vbCritical);
    Type(f->txtA, "still works");
    EXPECT_EQ(f->txtA->Text(), "still works");
    dialogs.ExpectMsgBox("Disk full");
    f->cmdFail->SetValue(true); // a press from code is caught the same way
    EXPECT_EQ(f->clicks, 2);
    ui::SetErrorLogger(nullptr);
}

// A failing Click pressed by another handler's code ends that handler too, and the user sees
// one message, from where the action entered; the same for a Click raised through the window
// system (a list entry picked from code) and for a Change raised by setting Text.
TEST_F(DispatchTest, AFailureInAHandlerStartedByAnotherHandlerEndsTheWholeAction)
{
    // The form's own button, the list and the text box each get a failing handler; cmdOuter's
    // handler then sets off one of them per case.
    auto* f = ui::Forms::Get<frmFailing>();
    auto* cmdOuter = new ui::CommandButton(f, "cmdOuter", "Outer");
    auto* lstPick = new ui::ListBox(f, "lstPick");
    lstPick->AddItem("one");
    lstPick->AddItem("two");
    lstPick->OnClick = [] { throw std::runtime_error("List failed"); };
    f->txtA->OnChange = [] { throw std::runtime_error("Change failed"); };
    ShowForm(f);

    // Each case reaches a failing handler by another route, and the message tells which handler it
    // was.
    struct Case {
        const char* what;
        std::function<void()> nested;
        const char* message;
    } cases[] = {
        {"a button pressed from code", [f] { f->cmdFail->SetValue(true); }, "Disk full"},
        {"a list entry picked from code", [lstPick] { lstPick->SetListIndex(1); }, "List failed"},
        {"a text set from code", [f] { f->txtA->SetText("x"); }, "Change failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the selection with the handler off, so that the reset itself cannot raise "List
        // failed". Picking entry 1 is then a real change from no selection.
        lstPick->OnClick = nullptr;
        lstPick->SetListIndex(-1);
        lstPick->OnClick = [] { throw std::runtime_error("List failed"); };
        bool carriedOn = false;
        // Shown keeps its records across VerifyAndClear, so each case is measured against the
        // count before it.
        const size_t before = dialogs.Shown().size();
        cmdOuter->OnClick = [&] {
            c.nested();
            // Reached only if the nested call returns normally; an exception passing through it
            // leaves the flag false.
            carriedOn = true;
        };
        dialogs.ExpectMsgBox(c.message, ui::vbOK, ui::AppTitle());
        Click(cmdOuter);
        dialogs.VerifyAndClear();
        EXPECT_FALSE(carriedOn) << "the calling handler stops at the failure";
        EXPECT_EQ(dialogs.Shown().size(), before + 1) << "one message for the whole action";
        // The same reset for the text box: emptied with the handler off, so a later SetText("x")
        // changes the text again.
        f->txtA->OnChange = nullptr;
        f->txtA->SetText(QString());
        f->txtA->OnChange = [] { throw std::runtime_error("Change failed"); };
    }
}

// A handler started inside a running one by the window system (a timer during a pause, a click
// in a modal window) is a new action: its failure is shown there and the outer handler goes on.
TEST_F(DispatchTest, AFailureInAnEventDeliveredDuringAPauseIsItsOwnAction)
{
    auto* f = ui::Forms::Get<frmFailing>();
    auto* tmr = new ui::Timer(f, "tmrFail");
    tmr->SetEnabled(false);   // a timer starts enabled; this one only runs inside the click
    tmr->SetInterval(1);
    tmr->OnTimer = [tmr] {
        // Switched off before the throw, since nothing after the throw runs. This makes the timer
        // fire once and also ends the waiting loop below.
        tmr->SetEnabled(false);
        throw std::runtime_error("Timer failed");
    };
    auto* cmdOuter = new ui::CommandButton(f, "cmdOuter", "Outer");
    bool carriedOn = false;
    cmdOuter->OnClick = [&] {
        tmr->SetEnabled(true);
        QElapsedTimer clock;
        clock.start();
        // DoEvents is what delivers the timer event; the short sleep keeps the loop from spinning
        // while the interval passes. The 5 second limit turns a timer that never fires into a
        // failed expectation instead of a hang.
        while (tmr->Enabled() && clock.elapsed() < 5000) {
            QThread::msleep(1);
            ui::DoEvents();
        }
        carriedOn = true;
    };
    ShowForm(f);
    dialogs.ExpectMsgBox("Timer failed", ui::vbOK, ui::AppTitle());
    Click(cmdOuter);
    dialogs.VerifyAndClear();
    // True only if the timer's exception did not travel out of DoEvents into this handler.
    EXPECT_TRUE(carriedOn);
}

TEST_F(DispatchTest, ControlErrorsAreShownWithTheirNumber)
{
    auto* f = ui::Forms::Get<frmFailing>();
    // Replaces the form's "Disk full" handler. A ControlError carries a number, which the box puts
    // in a heading before the text, while a plain runtime_error is shown by its text alone.
    f->cmdFail->OnClick = [] { throw ui::ControlError(381, "Invalid property array index"); };
    dialogs.ExpectMsgBox("Run-time error '381':\n\nInvalid property array index");
    f->cmdFail->SetValue(true);
}

TEST_F(DispatchTest, MsgBoxWithoutTitleIsTitledWithTheApplicationTitle)
{
    // Both answers are queued first and used in the order the boxes appear.
    dialogs.ExpectMsgBox("Saved.", ui::vbOK, TextMatch("DAR eva 2015"));
    dialogs.ExpectMsgBox(Containing("back up"), ui::vbNo, Containing("Backup Data"));
    EXPECT_EQ(ui::MsgBox("Saved."), ui::vbOK);
    EXPECT_EQ(ui::MsgBox("We recommend you back up data after every use.", ui::vbYesNo + ui::vbInformation,
                         "2015 Filarion by Quorvane - Backup Data"),
              ui::vbNo);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    // The style passed as one sum is recorded as separate button and icon parts.
    EXPECT_EQ(dialogs.Shown()[1].buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.Shown()[1].icon, ui::vbInformation);
}

TEST_F(DispatchTest, MsgBoxStyleParts)
{
    const int style = ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton3;
    EXPECT_EQ(ui::ButtonsOf(style), ui::vbYesNoCancel);
    EXPECT_EQ(ui::IconOf(style), ui::vbExclamation);
    // The default button counts from 0, so vbDefaultButton3 gives 2.
    EXPECT_EQ(ui::DefaultButtonOf(style), 2);
    EXPECT_EQ(ui::vbOK, 1);
    EXPECT_EQ(ui::vbNo, 7);
}

TEST(ScriptedDialogs, FailsTheTestOnAnUnexpectedMessage)
{
    // EXPECT_NONFATAL_FAILURE passes only when the block yields exactly one failure containing the
    // given text. The ScriptedDialogs lives inside the block so that failures from its destructor
    // are caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            ui::MsgBox("Surprise!");
        },
        "Unexpected MsgBox \"Surprise!\"");
}

TEST(ScriptedDialogs, FailsTheTestOnAMessageThatDoesNotMatch)
{
    // The mismatched box leaves the expectation waiting, and the second box then meets it. Without
    // that second call the unused expectation would be reported too, and two failures would break
    // the macro's rule of one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.ExpectMsgBox("Saved.");
            ui::MsgBox("Not saved.");
            ui::MsgBox("Saved.");
        },
        "expected MsgBox \"Saved.\"");
}

TEST(ScriptedDialogs, FailsTheTestOnAnExpectedBoxNeverShown)
{
    // Nothing is shown and nothing is verified by hand: the failure comes when d is destroyed at
    // the end of the block.
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs d; d.ExpectMsgBox(Containing("deleted")); }, "Expected box never shown: MsgBox containing \"deleted\"");
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryBox)
{
    // One expectation of each kind, used up strictly in this order by the calls below; an empty
    // file name plays a cancelled box.
    ScriptedDialogs d;
    d.ExpectMsgBox("Delete?", ui::vbYes);
    d.ExpectInputBox(Containing("name"), "Acme");
    d.ExpectMessageBoxEx("Print which?", 2);
    d.ExpectSaveFile("/tmp/x.mdb");
    d.ExpectOpenFile("");
    d.ExpectPrinter("Laser");
    EXPECT_EQ(ui::MsgBox("Delete?", ui::vbYesNo), ui::vbYes);
    EXPECT_EQ(ui::InputBox("Enter the name"), "Acme");
    EXPECT_EQ(ui::dialogs().MessageBoxEx("Print which?", "", {"All", "Selected"}), 2);
    ui::FileDialogOptions save;
    save.title = "Backup";
    save.overwritePrompt = true;
    EXPECT_EQ(ui::dialogs().GetSaveFileName(save), "/tmp/x.mdb");
    EXPECT_EQ(ui::dialogs().GetOpenFileName({}), "");
    EXPECT_EQ(ui::dialogs().ChoosePrinter({{"Laser", "Front"}, "Laser", "Laser", QString()}), "Laser");
    ASSERT_EQ(d.Shown().size(), 6u);
    // The input box was called without a title and gets the application's, as a message box does.
    EXPECT_EQ(d.Shown()[1].title, "DAR eva 2015");
    EXPECT_EQ(d.Shown()[2].captions, (QStringList{"All", "Selected"}));
    EXPECT_TRUE(d.Shown()[3].file.overwritePrompt);
    // Only the texts of the two message kinds are gathered here; the input, file and printer boxes
    // are left out.
    EXPECT_EQ(d.MessageTexts(), (QStringList{"Delete?", "Print which?"}));
}

// Every save box asks before its choice replaces a file (or a link) that is there; No brings the
// box back at that name, and only a Yes or a free name comes back to the caller. A name typed
// without an extension is checked, and returned, with the box's one.
TEST(SaveFileDialog, AnExistingFileIsReplacedOnlyOnTheUsersWord)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath("taken.bkp");
    const QString link = dir.filePath("link.bkp");
    const QString free = dir.filePath("free.bkp");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The target is never created. QFile::exists follows links and would report this one as
    // absent, so the save box has to look at the link itself to ask its question.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), link));
    const QString question = " already exists.\r\nDo you want to replace it?";
    ui::FileDialogOptions o;
    o.title = "Back up";
    // Lets a typed "taken" stand for "taken.bkp".
    o.defaultExt = "bkp";
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
        // What the caller gets back; empty when the user cancels.
        QString result;
        int dialogs;   // times the save box was shown
    };
    const std::vector<Case> cases = {
        {"a free name", [&](ScriptedDialogs& d) { d.ExpectSaveFile(free); }, free, 1},
        {"a file, replaced", [&](ScriptedDialogs& d) {
             d.ExpectSaveFile(taken);
             d.ExpectMsgBox(taken + question, ui::vbYes, QString("Back up"));
         }, taken, 1},
        {"a file, not replaced, then a free name", [&](ScriptedDialogs& d) {
             // No to the question leads to a second save box, so the script needs an answer for
             // that one too.
             d.ExpectSaveFile(taken);
             d.ExpectMsgBox(taken + question, ui::vbNo, QString("Back up"));
             d.ExpectSaveFile(free);
         }, free, 2},
        {"a file, not replaced, then cancelled", [&](ScriptedDialogs& d) {
             d.ExpectSaveFile(taken);
             d.ExpectMsgBox(taken + question, ui::vbNo);
             d.ExpectSaveFile("");
         }, "", 2},
        {"a link that leads nowhere", [&](ScriptedDialogs& d) {
             d.ExpectSaveFile(link);
             d.ExpectMsgBox(link + question, ui::vbNo);
             d.ExpectSaveFile("");
         }, "", 2},
        {"a name without its extension", [&](ScriptedDialogs& d) {
             // The extension is added before the check: "taken" becomes "taken.bkp", which exists,
             // so the question names the full file and Yes returns it.
             d.ExpectSaveFile(dir.filePath("taken"));
             d.ExpectMsgBox(taken + question, ui::vbYes);
         }, taken, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case, so Shown starts empty and its indexes below hold.
        ScriptedDialogs d;
        c.script(d);
        EXPECT_EQ(ui::dialogs().GetSaveFileName(o), c.result);
        d.VerifyAndClear();
        // The replace questions are recorded as well, so only save boxes are counted: a No
        // followed by a free name records three boxes, two of them save boxes.
        int shown = 0;
        for (const auto& b : d.Shown())
            shown += b.kind == "SaveFile";
        EXPECT_EQ(shown, c.dialogs);
        // The box comes back at the name that was not replaced.
        if (shown == 2) {
            // Record 1 is the question, and its text up to " already exists." is the refused name;
            // the last save box must have opened with that name.
            EXPECT_EQ(d.Shown().back().file.fileName, d.Shown()[1].text.left(d.Shown()[1].text.indexOf(" already exists.")));
        }
    }
}

TEST(ScriptedDialogs, LenientAnswersUnexpectedBoxesWithTheirDefaultButton)
{
    ScriptedDialogs d;
    d.SetLenient(true);
    // Nothing is scripted, so the style decides: the second of Yes and No is No, and without a
    // default button part the first one, OK, is taken.
    EXPECT_EQ(ui::MsgBox("?", ui::vbYesNo + ui::vbDefaultButton2), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("?", ui::vbOKCancel), ui::vbOK);
}

TEST(Pause, TheScaleMakesPausesShort)
{
    // 3000 ms at a scale of 0.01 is about 30 ms. The scale outlives this test, so it is set back
    // to 1 before the check.
    ui::SetPauseScale(0.01);
    QElapsedTimer clock;
    clock.start();
    ui::Pause(3000);
    ui::SetPauseScale(1);
    EXPECT_LT(clock.elapsed(), 1500); // a generous bound: only that the 3 seconds were scaled down
}

TEST(Pause, DoEventsRunsPendingWork)
{
    bool ran = false;
    // A zero timeout does not run the function at once but queues it for the event loop, so the
    // flag can only be set by DoEvents.
    QTimer::singleShot(0, [&] { ran = true; });
    ui::DoEvents();
    EXPECT_TRUE(ran);
}

} // namespace
