/*
 * Lets the user choose between two sets of IRS form instructions and opens the chosen PDF with the
 * desktop's own reader. Loading the window preselects the set that matches the form in
 * gSelectedForm and closes other windows. The View / Print button asks ChosenDocument for the file
 * name and hands the full path to the shell.
 */
#include "help/frmInstructions.h"
#include "help/HelpDocuments.h"
#include "help/HelpScreenParts.h"
#include "help/SupportLinks.h"
#include "app/RunState.h"
#include "data/Services.h"
#include "platform/os/Shell.h"

frmInstructions* frmInstructionsForm() { return ui::Forms::Get<frmInstructions>(); }

frmInstructions::frmInstructions() : ui::Form(QStringLiteral("frmInstructions"))
{
    SetCaption(QStringLiteral("Affordable Care Act Form Instructions"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(7900, 3300);
    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("IRS Tax Instructions:"));
    QFont heading = help::Arial(9, true);
    heading.setUnderline(true);
    Label1->SetFont(heading);
    Label1->Move(360, 240, 3000, 255);
    opt1095B = new ui::OptionButton(this, QStringLiteral("opt1095B"), QStringLiteral("1094-B and 1095-B"));
    opt1095B->Move(600, 660, 2400, 300);
    opt1095C = new ui::OptionButton(this, QStringLiteral("opt1095C"), QStringLiteral("1094-C and 1095-C"));
    opt1095C->Move(3360, 660, 2400, 300);
    // The starting choice, which Form_Load keeps when gSelectedForm names neither 1095 form.
    // ChosenDocument relies on one of the two options being set.
    opt1095B->SetValue(true);
    Frame1 = new ui::Frame(this, QStringLiteral("Frame1"));
    Frame1->Move(240, 1200, 7420, 1200);
    Label2 = new ui::Label(Frame1, QStringLiteral("Label2"),
                           QStringLiteral("***  These instructions are in PDF format, and require a PDF reader to view  ***"));
    Label2->SetFont(help::Arial(8.25));
    Label2->Move(120, 240, 6900, 255);
    Label3 = new ui::Label(Frame1, QStringLiteral("Label3"), QStringLiteral("To download a PDF reader for free click on the link: "));
    Label3->SetFont(help::Arial(8.25));
    Label3->Move(120, 660, 4800, 255);
    // The link gets its address here; its font is set afterwards, bold and underlined, in place of
    // the one MakeLink leaves.
    Label4 = help::MakeLink(Frame1, QStringLiteral("Label4"), QStringLiteral("Download a PDF Reader"),
                            QString::fromLatin1(help::SupportLinks::kPdfReader));
    QFont link = help::Arial(8.25, true);
    link.setUnderline(true);
    Label4->SetFont(link);
    Label4->Move(4860, 660, 2500, 255);
    cmdDisplay = new ui::CommandButton(this, QStringLiteral("cmdDisplay"), QStringLiteral("View / Print"));
    cmdDisplay->Move(6100, 2640, 1560, 420);

    OnLoad = [this] { Form_Load(); };
    cmdDisplay->OnClick = [this] { cmdDisplay_Click(); };
}

void frmInstructions::Form_Load()
{
    CenterInMainWindow(*this);
    // The instructions of the form last worked on; a transmittal leaves the B pair chosen.
    if (gSelectedForm == QLatin1String("1095B"))
        opt1095B->SetValue(true);
    else if (gSelectedForm == QLatin1String("1095C"))
        opt1095C->SetValue(true);
    // This window must be on the list itself, or it would be unloaded in the middle of its own
    // load. The other names are windows that may stay open beside it.
    ui::Forms::UnloadAllExcept({QStringLiteral("frmInstructions"), QStringLiteral("frmBackground"),
                                QStringLiteral("frmTutorial"), QStringLiteral("frmQuickHelp"), QStringLiteral("frmMain")});
}

// Asks the B option alone: the two options form one group, so B not being set means C. The result
// is a bare file name, to which cmdDisplay_Click adds the folder, as in
// "Instructions/i109495c.pdf".
QString frmInstructions::ChosenDocument() const
{
    return opt1095B->Value() ? QStringLiteral("i109495b.pdf") : QStringLiteral("i109495c.pdf");
}

void frmInstructions::cmdDisplay_Click()
{
    // Opened by its full path; the desktop reports a missing document or reader itself.
    os::shell().Open(help::ProgramDocument(QStringLiteral("Instructions/") + ChosenDocument()));
}
