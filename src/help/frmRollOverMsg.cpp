/*
 * Shows short notices in one window whose three panels lie in the same area, so that a caller
 * picks one by visibility and left position. The test-print and correction panels have an OK
 * button of their own, which stores the "do not show" tick before the window closes; the e-file
 * panel uses the button on the form itself. The two Show functions at the end prepare title,
 * panel, place and window behaviour. As they share one window, each sets again what the other may
 * have changed.
 */
#include "help/frmRollOverMsg.h"
#include "help/HelpScreenParts.h"
#include "help/SupportLinks.h"
#include "help/frmTutorial.h"
#include "app/RunState.h"
#include "data/Services.h"
#include "platform/db/Error.h"
#include "platform/help/RichTextBox.h"
#include "platform/ui/KeptInFront.h"

frmRollOverMsg* frmRollOverMsgForm() { return ui::Forms::Get<frmRollOverMsg>(); }

namespace {

// Builds one wrapped label with a transparent background, so the panel's colour shows through.
// With mnemonics off, an ampersand in a caption would appear as typed. The labels need no later
// access, so most callers drop the returned pointer.
ui::Label* NoticeLabel(ui::Container* parent, const QString& name, const QString& caption, int left, int top,
                       int width, int height, const QFont& font)
{
    auto* l = new ui::Label(parent, name, caption);
    l->SetUseMnemonic(false);
    l->SetWordWrap(true);
    l->SetBackStyle(0);
    l->SetFont(font);
    l->Move(left, top, width, height);
    return l;
}

} // namespace

frmRollOverMsg::frmRollOverMsg() : ui::Form(QStringLiteral("frmRollOverMsg"))
{
    SetCaption(QStringLiteral("Title"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6855, 3930);
    const QFont bold9 = help::Arial(9, true);

    // Sits on the form and not on a panel. The e-file panel ends at 30 + 3220 = 3250, above this
    // button's top of 3400, and leaves it in view; the test-print panel reaches 3830 and covers
    // it.
    cmdOK = new ui::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->Move(5400, 3400, 1140, 400);

    picCorrection = new ui::PictureBox(this, QStringLiteral("picCorrection"));
    picCorrection->SetBorderStyle(0);
    // Starts at 7000, past the client width of 6855, so the correction panel is out of view from
    // the beginning.
    picCorrection->Move(kOutOfView, 30, 6735, 3800);
    picEfileMsg = new ui::PictureBox(this, QStringLiteral("picEfileMsg"));
    picEfileMsg->SetBorderStyle(0);
    picEfileMsg->Move(30, 30, 6735, 3220);
    picTestPrint = new ui::PictureBox(this, QStringLiteral("picTestPrint"));
    picTestPrint->SetBorderStyle(0);
    picTestPrint->Move(30, 30, 6735, 3800);
    // The panels are opaque: the test-print panel covers the e-file panel's OK button.
    for (ui::PictureBox* p : {picCorrection, picEfileMsg, picTestPrint})
        p->SetBackColor(QColor(240, 240, 240));

    // The test-print how-to.
    NoticeLabel(picTestPrint, QStringLiteral("Label1"),
                QStringLiteral("To avoid wasting forms, you should verify that your forms and printer are aligned properly by following these steps:"),
                400, 200, 6200, 600, bold9);
    NoticeLabel(picTestPrint, QStringLiteral("Label2"),
                QStringLiteral("1.  Verify that your printer is loaded with BLANK paper before proceeding with the alignment test."),
                400, 900, 6200, 650, bold9);
    NoticeLabel(picTestPrint, QStringLiteral("Label3"),
                QStringLiteral("2.  Adjust the form alignment settings accordingly and make sure to click Save Alignment each time you test a setting."),
                400, 1600, 6200, 650, bold9);
    NoticeLabel(picTestPrint, QStringLiteral("Label4"),
                QStringLiteral("3.  Print your form and check the alignment by holding the printed form up to the light against a pre-printed form."),
                400, 2300, 6200, 650, bold9);
    chkDoNotShow = new ui::CheckBox(picTestPrint, QStringLiteral("chkDoNotShow"), QStringLiteral("Do not show this message again."));
    chkDoNotShow->Move(360, 3300, 4000, 255);
    cmdClose = new ui::CommandButton(picTestPrint, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(5280, 3300, 1140, 400);

    // The e-file benefits.
    NoticeLabel(picEfileMsg, QStringLiteral("Label8"), QStringLiteral("Here are a few reasons why to e-file:"), 200, 160, 6000,
                300, bold9);
    NoticeLabel(picEfileMsg, QStringLiteral("Label7"),
                QStringLiteral("E-file is the electronic delivery of your ACA forms and transmittals to the IRS."), 400, 520,
                6000, 600, bold9);
    NoticeLabel(picEfileMsg, QStringLiteral("Label9"), QStringLiteral("Why should you e-file?"), 600, 1220, 5000, 300, bold9);
    const QFont reason = help::Arial(8.25, true);
    const QFont bullet = help::Arial(14.25, true);
    NoticeLabel(picEfileMsg, QStringLiteral("Label13"), QStringLiteral("*"), 600, 1600, 250, 400, bullet);
    NoticeLabel(picEfileMsg, QStringLiteral("Label11"),
                QStringLiteral("You'll receive notification when your files have been sent to the IRS and when they have been accepted"),
                900, 1600, 5600, 500, reason);
    NoticeLabel(picEfileMsg, QStringLiteral("Label14"), QStringLiteral("*"), 600, 2200, 250, 400, bullet);
    NoticeLabel(picEfileMsg, QStringLiteral("Label6"), QStringLiteral("You can monitor the status of your filings 24/7"), 900,
                2200, 5600, 300, reason);
    NoticeLabel(picEfileMsg, QStringLiteral("Label15"), QStringLiteral("*"), 600, 2580, 250, 400, bullet);
    NoticeLabel(picEfileMsg, QStringLiteral("Label5"), QStringLiteral("Eliminates the general confusion associated with paper returns"),
                900, 2580, 5600, 300, reason);

    // The correction notice.
    msgCorr_1 = new ui::RichTextBox(picCorrection, QStringLiteral("msgCorr_1"));
    msgCorr_1->SetFont(help::Arial(9));
    msgCorr_1->Move(400, 480, 5000, 700);
    // The 20 leading spaces leave room for the link "Click here", which is placed at the same left
    // and top, so that the two read as one sentence. A change of font or position in one must be
    // matched in the other.
    NoticeLabel(picCorrection, QStringLiteral("Label12"),
                QString(20, QLatin1Char(' ')) + QStringLiteral("for instructions  for filing correction forms directly on the e-file site."),
                400, 1220, 5000, 495, help::Arial(9));
    lblWeblink = help::MakeLink(picCorrection, QStringLiteral("lblWeblink"), QStringLiteral("Click here"),
                                QString::fromLatin1(help::SupportLinks::kCorrectionFiling));
    lblWeblink->Move(400, 1220, 900, 255);
    msgCorr_2 = new ui::RichTextBox(picCorrection, QStringLiteral("msgCorr_2"));
    msgCorr_2->SetFont(help::Arial(9));
    msgCorr_2->Move(400, 1920, 5000, 1035);
    chkCorrNotice = new ui::CheckBox(picCorrection, QStringLiteral("chkCorrNotice"), QStringLiteral("Do not show this message again."));
    chkCorrNotice->Move(440, 3300, 3800, 255);
    cmdCorrection = new ui::CommandButton(picCorrection, QStringLiteral("cmdCorrection"), QStringLiteral("OK"));
    cmdCorrection->Move(4500, 3200, 1140, 400);

    OnLoad = [this] { Form_Load(); };
    // Runs for whichever button or other way closes the window, so the click handlers need not
    // offer the tutorial themselves.
    OnUnload = [](int&) { ShowTutorialIfEnabled(); };
    chkDoNotShow->OnClick = [this] { help::StyleTick(chkDoNotShow); };
    chkCorrNotice->OnClick = [this] { help::StyleTick(chkCorrNotice); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    cmdCorrection->OnClick = [this] { cmdCorrection_Click(); };
    cmdOK->OnClick = [this] { cmdOK_Click(); };
}

// The order matters when a switch is missing: the TestPrint read comes early and lets its error
// out, which skips the correction set-up, while a missing CorrectionMsg is logged and the rest
// goes on.
void frmRollOverMsg::Form_Load()
{
    Move(8000, 10);
    LoadTestPrintChoice();
    LoadCorrectionChoice();
    SetCorrectionText();
    ZOrder(0);
}

void frmRollOverMsg::LoadTestPrintChoice()
{
    // Not guarded: without the switch the load fails, and the caller shows no how-to.
    help::MirrorSwitch(chkDoNotShow, help::ReadSwitch(QStringLiteral("TestPrint")));
}

void frmRollOverMsg::LoadCorrectionChoice()
{
    // Catches database errors only; any other exception still ends the load.
    try {
        help::MirrorSwitch(chkCorrNotice, help::ReadSwitch(QStringLiteral("CorrectionMsg")));
    } catch (const db::Error& e) {
        // No such switch: the box stays as designed.
        LogSkippedFailure(QStringLiteral("frmRollOverMsg::LoadCorrectionChoice"), e);
    }
}

// Formatting works on the current selection, so each text is set first, then a part is selected,
// formatted and released again. In the first box that part is the single word CANNOT; in the
// second it is the whole text.
void frmRollOverMsg::SetCorrectionText()
{
    msgCorr_1->SetText(QStringLiteral("You have selected to file a correction form.  This form type CANNOT be e-filed through the software.  ")
                       + QStringLiteral("It must be paper filed or filed directly on the e-file site."));
    msgCorr_1->SelectFirst(QStringLiteral("CANNOT"));
    msgCorr_1->SetSelBold(true);
    // Moves the selection back to the start, so the word is not left highlighted.
    msgCorr_1->SetSelStart(0);
    msgCorr_2->SetText(QStringLiteral("NOTE:  If you are e-filing your forms and have not yet e-filed this form, you will need to uncheck ")
                       + QStringLiteral("the CORRECTED box prior to e-filing."));
    msgCorr_2->SetSelStart(0);
    // Takes the length from the text just set, so the selection still covers all of it if the
    // wording changes.
    msgCorr_2->SetSelLength(int(msgCorr_2->Text().size()));
    msgCorr_2->SetSelBold(true);
    msgCorr_2->SetSelColor(QColor(255, 0, 0));
    msgCorr_2->SetSelStart(0);
}

// Stores the tick while the window still exists, then parks the panel and unloads.
// ShowTestPrintNotice moves the panel back to 30 the next time.
void frmRollOverMsg::cmdClose_Click()
{
    // Whatever is not plainly unticked is stored as a tick.
    help::StoreSwitch(QStringLiteral("TestPrint"), chkDoNotShow->Value() != ui::vbUnchecked);
    picTestPrint->SetLeft(kOutOfView);
    Unload();
}

// Does for the correction panel and the CorrectionMsg switch what cmdClose_Click does for the test
// print.
void frmRollOverMsg::cmdCorrection_Click()
{
    help::StoreSwitch(QStringLiteral("CorrectionMsg"), chkCorrNotice->Value() != ui::vbUnchecked);
    picCorrection->SetLeft(kOutOfView);
    Unload();
}

// Closes the e-file notice and then brings the tutorial to its Guide tab. The unload comes first,
// because its handler may already open the tutorial, and setting the tab afterwards works on that
// window.
void frmRollOverMsg::cmdOK_Click()
{
    // The e-file guide belongs to the e-file screens, above this one.
    ui::Forms::UnloadNamed(QStringLiteral("frmEfileGuide"));
    Unload();
    // The tutorial opens on its first tab, even when it was closed or switched off.
    try {
        frmTutorialForm()->tabTutorial->SetTab(0);
    } catch (const ui::ControlError& e) {
        // The notice is already closed here, so a tutorial that cannot change its tab costs
        // nothing but a log entry.
        LogSkippedFailure(QStringLiteral("frmRollOverMsg::cmdOK_Click"), e);
    }
}

// Prepares the window completely and shows it last, so it does not appear with the wrong title or
// panel. The value read from the switch is not looked at: the read tests that the switch exists,
// and a stored tick does not keep the window away here. Only database errors are caught.
void ShowTestPrintNotice(int left)
{
    try {
        // Without its switch the window cannot load; the how-to is left out this time.
        help::ReadSwitch(QStringLiteral("TestPrint"));
        frmRollOverMsg* f = frmRollOverMsgForm();
        f->SetCaption(QStringLiteral("How-to Test Print Alignment"));
        // The other panel is hidden, and this one is also moved to 30, since cmdClose_Click may
        // have left it out of view.
        f->picEfileMsg->SetVisible(false);
        f->picTestPrint->SetVisible(true);
        f->picTestPrint->SetLeft(30);
        f->SetTop(0);
        f->SetLeft(left);
        f->cmdClose->SetCaption(QStringLiteral("Close"));
        // The how-to only informs: it shows beside the print screen, whose cursor stays where it is,
        // kept in front of it and of the instructions docked at the right, which would otherwise
        // cover it where the screen is too narrow for all three side by side.
        f->SetShowsWithoutActivating(true);
        // Stays with the window until it is set again, which is why ShowEfileBenefitsNotice turns
        // it off.
        ui::SetKeptInFront(*f, true);
        f->Show();
        // Beside the print screen where the main window has room; on a small screen moved back
        // inside, its Close in reach.
        FitInMainWindow(*f);
    } catch (const db::Error& e) {
        LogSkippedFailure(QStringLiteral("ShowTestPrintNotice"), e);
    }
}

// Uses the same window for the e-file panel. Hiding the test-print panel also uncovers the form's
// own OK button, the one that closes this notice. Errors are not caught here and reach the caller.
void ShowEfileBenefitsNotice()
{
    frmRollOverMsg* f = frmRollOverMsgForm();
    f->SetCaption(QStringLiteral("Benefits of E-file"));
    f->picTestPrint->SetVisible(false);
    f->picEfileMsg->SetVisible(true);
    f->picEfileMsg->SetLeft(30);
    f->SetTop(700);
    f->SetLeft(5000);
    // Turns off what ShowTestPrintNotice may have turned on: this notice takes the focus when
    // shown and is not held in front of other windows.
    f->SetShowsWithoutActivating(false);
    ui::SetKeptInFront(*f, false);
    f->Show();
}
