/*
 * Builds one small tool window with two note panels, one for each page layout, and shows either of
 * them in the same spot. The constructor lays out both panels with their main texts still empty.
 * ShowNote then has FillNotes write the texts for the asked copy, moves the wanted panel to the
 * left edge, hides the other and shows the window. Callers reach the window through
 * frmACAprintMsgForm and end it with CloseACAprintMsg, both of which go through ui::Forms.
 */
#include "printing/frmACAprintMsg.h"
#include "data/Services.h"
#include "platform/ui/KeptInFront.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

ui::Label* NoteLabel(ui::Container* parent, const char* name, const QString& caption, int left, int top, int width, int height,
                     bool bold = false)
{
    auto* l = new ui::Label(parent, QString::fromLatin1(name), caption);
    l->Move(left, top, width, height);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(9);
    l->SetFontBold(bold);
    return l;
}

} // namespace

frmACAprintMsg::frmACAprintMsg() : ui::Form(QStringLiteral("frmACAprintMsg"))
{
    SetBorderStyle(ui::vbFixedToolWindow);
    SetClientSize(4900, 2500);
    // The notes only inform: they show beside the print screen, whose cursor stays where it is.
    // Where the screen leaves no room beside it (1024 pixels wide) they stand over its edge, kept
    // in front of it, so that the screen going on working never hides them.
    SetShowsWithoutActivating(true);
    ui::SetKeptInFront(*this, true);
    picPortrait = new ui::PictureBox(this, QStringLiteral("picPortrait"));
    picPortrait->Move(30, 120, 4800, 2300);
    lblPortrait = NoteLabel(picPortrait, "lblPortrait", QString(), 30, 30, 4600, 1600);
    lblWarning = NoteLabel(picPortrait, "lblWarning", QStringLiteral("NOTE:  THIS COPY CANNOT BE FILED WITH THE IRS."), 90, 1700,
                           4680, 300, true);
    // Starts at 5100, to the right of the 4900 wide client area, so only the portrait panel is in
    // view until ShowNote places one of them.
    picLandscape = new ui::PictureBox(this, QStringLiteral("picLandscape"));
    picLandscape->Move(5100, 120, 4800, 1800);
    lblLandscape = NoteLabel(picLandscape, "lblLandscape", QString(), 60, 30, 4600, 1600);
    // The run of spaces after "It" leaves room for the bold word of lblCannot, which stands at the
    // same top of 1400. A change to this text, its font or its position means moving lblCannot as
    // well.
    lblEmployeeLandscape = NoteLabel(picLandscape, "lblEmployeeLandscape",
                                     QStringLiteral("It                 be filed with the IRS."), 120, 1400, 4455, 375);
    lblCannot = NoteLabel(picLandscape, "lblCannot", QStringLiteral("CANNOT"), 260, 1400, 810, 375, true);
}

void frmACAprintMsg::FillNotes(bool employeeCopy)
{
    const QString who = employeeCopy ? QStringLiteral("employee") : QStringLiteral("employer");
    // Each arg call fills the %1 of its own literal before the pieces are joined, so a %1 put into
    // another piece would stay in the caption unreplaced.
    lblPortrait->SetCaption(QStringLiteral("The %1 copy portrait layout is a substitute layout ").arg(who)
                            + QStringLiteral("approved by the IRS for Quorvane.") + kCrLf + kCrLf
                            + QStringLiteral("This layout was created to ease the process of mailing ") + kCrLf
                            + QStringLiteral("%1 copies using a double-window envelope.").arg(who) + kCrLf + kCrLf);
    QString landscape = QStringLiteral("The %1 landscape copy is the same ").arg(who) + QStringLiteral("layout as the official IRS form.")
                        + kCrLf + kCrLf;
    if (employeeCopy)
        landscape += QStringLiteral("This copy can be used to mail employee copies ") + kCrLf + QStringLiteral("using a no window envelope.")
                     + kCrLf + kCrLf;
    else
        landscape += QStringLiteral("This copy can be used to maintain employer records only. ") + kCrLf + kCrLf;
    lblLandscape->SetCaption(landscape);
}

void frmACAprintMsg::ShowNote(bool employeeCopy, bool portrait)
{
    const QString who = employeeCopy ? QStringLiteral("Employee") : QStringLiteral("Employer");
    SetCaption(QStringLiteral("%1 Copy - %2 Layout Notes").arg(who, portrait ? QStringLiteral("Portrait") : QStringLiteral("Landscape")));
    FillNotes(employeeCopy);
    ui::PictureBox* shown = portrait ? picPortrait : picLandscape;
    ui::PictureBox* other = portrait ? picLandscape : picPortrait;
    shown->SetVisible(true);
    shown->SetLeft(30);
    other->SetVisible(false);
    other->SetLeft(5100);
    // The portrait panel carries the warning line at 1700 below its text, so its window is the
    // taller one.
    SetHeight(portrait ? 2870 : 2500);
    SetWidth(5025);
    SetTop(4360);
    Show();
    // Beside the print screen where the main window has room; on a small screen moved back inside.
    FitInMainWindow(*this);
}

frmACAprintMsg* frmACAprintMsgForm() { return ui::Forms::Get<frmACAprintMsg>(); }

void CloseACAprintMsg()
{
    // Does nothing when Find has no such form to give.
    if (frmACAprintMsg* f = ui::Forms::Find<frmACAprintMsg>())
        f->Unload();
}
