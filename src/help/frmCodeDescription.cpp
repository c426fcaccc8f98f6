#include "help/frmCodeDescription.h"
#include "help/HelpScreenParts.h"
#include "app/DataListParts.h"
#include "data/Services.h"
#include "platform/help/RichTextBox.h"

frmCodeDescription* frmCodeDescriptionForm() { return ui::Forms::Get<frmCodeDescription>(); }

namespace {

// The width of the 1095-C screen handed by the opener that loads the window.
int& OpenerScreenWidth()
{
    // A function-level static carries the width from ShowCodeDescriptions to Form_Load, which
    // takes no arguments. It is 0 until the first opener sets it.
    static int width = 0;
    return width;
}

// One paragraph of a panel. The bold string must occur in the text exactly as written, since it is
// looked up there; in these tables it is the opening of the text. Both are read as Latin-1, so a
// character outside that set would come out wrong.
struct Entry {
    const char* bold;
    const char* text;
};

// Entries appear in the panel in table order. Each label keeps its full stop or colon in the bold
// string, so that only the label is meant and not the code wherever it is mentioned.
const Entry kCode14[] = {
    {"1A. Qualifying Offer:",
     "1A. Qualifying Offer: Minimum essential coverage providing minimum value offered to full-time employee with employee "
     "contribution for self-only coverage equal to or less than 9.5% mainland single federal poverty line and at least "
     "minimum essential coverage offered to spouse and dependents."},
    {"1B.", "1B. Minimum essential coverage providing minimum value offered to employee only."},
    {"1C.", "1C. Minimum essential coverage providing minimum value offered to employee and at least minimum essential "
            "coverage offered to dependent(s) (not spouse)."},
    {"1D.", "1D. Minimum essential coverage providing minimum value offered to employee and at least minimum essential "
            "coverage offered to spouse (not dependent(s))."},
    {"1E.", "1E. Minimum essential coverage providing minimum value offered to employee and at least minimum essential "
            "coverage offered to dependent(s) and spouse."},
    {"1F.", "1F. Minimum essential coverage NOT providing minimum value offered to employee, or employee and spouse or "
            "dependent(s), or employee, spouse and dependents."},
    {"1G.", "1G. Offer of coverage to employee who was not a full-time employee for any month of the calendar year and who "
            "enrolled in self-insured coverage for one or more months of the calendar year."},
    {"1H.", "1H. No offer of coverage (employee not offered any health coverage or employee offered coverage that is not "
            "minimum essential coverage)."},
    {"1I. Qualifying Offer Transitions Relief 2015:",
     "1I. Qualifying Offer Transitions Relief 2015: Employee (and spouse or dependents) received no offer of coverage, "
     "received an offer that is not a qualifying offer, or received a qualifying offer for less than 12 months."},
};

// The full stop in a label matters here, because entries refer to one another: "2B." does not
// match "code 2B (employee" inside the 2D entry. The 2D entry also holds a line break of its own,
// and the note on 2F through 2H is an entry like the others although it is not a code.
const Entry kCode16[] = {
    {"2A.", "2A. Employee not employed during the month. Enter code 2A if the employee was not employed on any day of the "
            "calendar month. Do not use code 2A for a month if the individual was an employee of the employer on any day of "
            "the calendar month. Do not use code 2A for the month during which an employee terminates employment with the "
            "employer."},
    {"2B.", "2B. Employee not a full-time employee. Enter code 2B if the employee is not a full-time employee for the month "
            "and did not enroll in minimum essential coverage, if offered for the month. Enter code 2B also if the employee "
            "is a full-time employee for the month and whose offer of coverage (or coverage if the employee was enrolled) "
            "ended before the last day of the month solely because the employee terminated employment during the month (so "
            "that the offer of coverage or coverage would have continued if the employee had not terminated employment "
            "during the month). Also use this code for January 2015 if the employee was offered health coverage no later "
            "than the first day of the first payroll period that begins in January 2015 and the coverage offered was "
            "affordable for purposes of the employer shared responsibility provisions under section 4980H and provided "
            "minimum value."},
    {"2C.", "2C. Employee enrolled in coverage offered. Enter code 2C for any month in which the employee enrolled in health "
            "coverage offered by the employer for each day of the month, regardless of whether any other code in Code Series "
            "2 might also apply (for example, the code for a section 4980H affordability safe harbor)."},
    {"2D.", "2D. Employee in a section 4980H(b) Limited Non-Assessment Period. Enter code 2D for any month during which an "
            "employee is in a Limited Non-Assessment Period for section 4980H(b).\r\n"
            "   If an employee is in an initial measurement period, enter code 2D (employee in a section 4980H(b) Limited "
            "Non-Assessment Period) for the month, and not code 2B (employee not a full-time employee). For an employee in a "
            "section 4980H(b) Limited Non-Assessment Period for whom the employer is also eligible for the multiemployer "
            "interim rule relief for the month code 2E, enter code 2E (multiemployer interim rule relief) and not code 2D "
            "(employee in a Limited Non-Assessment Period)."},
    {"2E.", "2E. Multiemployer interim rule relief. Enter code 2E for any month for which the multiemployer interim guidance "
            "applies for that employee. This relief is described under Offer of Health Coverage in the Definitions section "
            "of these instructions."},
    {"2F.", "2F. Section 4980H affordability Form W-2 safe harbor. Enter code 2F if the employer used the section 4980H Form "
            "W-2 safe harbor to determine affordability for purposes of section 4980H(b) for this employee for the year. If "
            "an employer uses this safe harbor for an employee, it must be used for all months of the calendar year for which "
            "the employee is offered health coverage."},
    {"2G.", "2G. Section 4980H affordability federal poverty line safe harbor. Enter code 2G if the employer used the section "
            "4980H federal poverty line safe harbor to determine affordability for purposes of section 4980H(b) for this "
            "employee for any month(s)."},
    {"2H.", "2H. Section 4980H affordability rate of pay safe harbor. Enter code 2H if the employer used the section 4980H "
            "rate of pay safe harbor to determine affordability for purposes of section 4980H(b) for this employee for any "
            "month(s)."},
    {"Note. Codes 2F through 2H:",
     "Note. Codes 2F through 2H: Although employers may use the section 4980H affordability safe harbors to determine "
     "affordability for purposes of the multiemployer interim guidance, an employer eligible for the relief provided in the "
     "multiemployer interim guidance for a month for an employee should enter code 2E (multiemployer interim rule relief), "
     "and not a code for the section 4980H affordability safe harbors (codes 2F, 2G, or 2H)."},
    {"2I.", "2I. Non-calendar year transition relief applies to this employee. Enter code 2I if non-calendar year transition "
            "relief for section 4980H(b) applies to this employee for the month. See the instructions later under Section "
            "4980H Transition Relief for 2015 and 2015 Section 4980H(b) Transition Relief for Employers with Non-Calendar "
            "Year Plans (Form 1095-C, line 16, code 2I), for a description of this relief."},
};

// Titles quoted inside the 2I entry. They must match its text character for character, including
// the places where that text is split over several literals; rewording the entry means changing
// these too.
const char* const kCode16Italic[] = {
    "Section 4980H Transition Relief for 2015",
    "2015 Section 4980H(b) Transition Relief for Employers with Non-Calendar Year Plans (Form 1095-C, line 16, code 2I)",
};

template <size_t N>
QString Join(const Entry (&entries)[N])
{
    QString text;
    for (size_t i = 0; i < N; ++i) {
        text += QString::fromLatin1(entries[i].text);
        text += i + 1 < N ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    }
    return text;
}

// Returns the bold strings in the same order as Join lays out their entries, so both results
// follow the text from top to bottom.
template <size_t N>
QStringList BoldRuns(const Entry (&entries)[N])
{
    QStringList runs;
    for (const Entry& e : entries)
        runs << QString::fromLatin1(e.bold);
    return runs;
}

ui::Frame* CodePanel(frmCodeDescription* form, const QString& frameName, const QString& titleName, const QString& title,
                     int titleLeft, int titleWidth, ui::Label*& titleLabel, ui::RichTextBox*& text, const QString& textName)
{
    auto* frame = new ui::Frame(form, frameName);
    frame->SetBorderStyle(0);
    frame->Move(5, 0, 3550, 9075);
    titleLabel = new ui::Label(frame, titleName, title);
    titleLabel->SetUseMnemonic(false);
    titleLabel->SetWordWrap(true);
    titleLabel->SetAlignment(ui::vbCenter);
    titleLabel->SetFont(help::Arial(9, true));
    // The title ends at 660, above the line at 680, and the text box runs from 780 to 9020, inside
    // the frame's 9075. A taller title has to push the other two down.
    titleLabel->Move(titleLeft, 60, titleWidth, 600);
    auto* line = new ui::Label(frame, frameName + QStringLiteral("_Line"));
    line->SetBackColor(QColor(128, 128, 128));
    line->Move(160, 680, 3200, 15);
    text = new ui::RichTextBox(frame, textName);
    text->SetFont(help::Arial(8.25));
    text->SetBackColor(QColor(240, 240, 240));
    text->Move(120, 780, 3380, 8240);
    text->SetScrollBar(true);
    // The click handler keeps its own copy of the pointer, so it does not depend on the reference
    // parameter after this function has returned.
    ui::RichTextBox* box = text;
    box->OnClick = [box] { box->SetSelStart(0); };
    return frame;
}

} // namespace

QString frmCodeDescription::Code14Text()
{
    // The texts' line breaks are those of the original (CR LF); the box shows each as one break.
    return Join(kCode14);
}

QString frmCodeDescription::Code16Text() { return Join(kCode16); }

frmCodeDescription::frmCodeDescription() : ui::Form(QStringLiteral("frmCodeDescription"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(3555, 9075);
    // Read while a code is picked on the 1095-C screen: the keys picking it stay with the code box.
    SetShowsWithoutActivating(true);
    fraCode14 = CodePanel(this, QStringLiteral("fraCode14"), QStringLiteral("lblCode14Title"),
                          QStringLiteral("Offer of Coverage - Qualifying Offer Codes"), 500, 2415, lblCode14Title, msgCode14,
                          QStringLiteral("msgCode14"));
    fraCode16 = CodePanel(this, QStringLiteral("fraCode16"), QStringLiteral("lblCode16Title"),
                          QStringLiteral("Applicable Section 4980H Harbor and Other Relief for Employers Codes"), 120, 3320,
                          lblCode16Title, msgCode16, QStringLiteral("msgCode16"));
    fraCode16->SetLeft(5840);
    OnLoad = [this] { Form_Load(); };
}

void frmCodeDescription::Form_Load()
{
    // Beside the 1095-C screen and the data list; not held inside the main window.
    app::DataListParts* list = app::DataList();
    // The left edge is the screen's width plus the data list's plus a gap of 5: 9000 and 3000 give
    // 12005. Without a data list its width counts as 0.
    Move(OpenerScreenWidth() + (list ? list->Window().Width() : 0) + 5, 0);
    // The replacement works on a temporary string, and no bold run contains a line break, so the
    // runs still match after CR LF has become LF.
    help::SetTextWithBoldRuns(msgCode14, QString(Code14Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                              BoldRuns(kCode14));
    ui::DoEvents();
    help::SetTextWithBoldRuns(msgCode16, QString(Code16Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                              BoldRuns(kCode16));
    // Italics come after the text and its bold runs are in place, because each title has to be
    // found in the box before it can be formatted.
    for (const char* run : kCode16Italic) {
        msgCode16->SelectFirst(QString::fromLatin1(run));
        msgCode16->SetSelItalic(true);
    }
    // The last search left the selection on a title near the end of the text; this takes it back
    // to the beginning.
    msgCode16->SetSelStart(0);
    ui::DoEvents();
}

void ShowCodeDescriptions(int line, int screenWidth)
{
    // Must come before the form is fetched and shown, since loading it runs Form_Load, which reads
    // this value.
    OpenerScreenWidth() = screenWidth;
    frmCodeDescription* f = frmCodeDescriptionForm();
    if (line == 16) {
        f->SetCaption(QStringLiteral("Part II: Code 16 - Descriptions"));
        // Both branches set the visibility of both panels, because the same window may have shown
        // the other line before.
        f->fraCode14->SetVisible(false);
        f->fraCode16->SetVisible(true);
        f->fraCode16->SetLeft(5);
    } else {
        f->SetCaption(QStringLiteral("Part II: Code 14 - Descriptions"));
        f->fraCode14->SetVisible(true);
        f->fraCode16->SetVisible(false);
    }
    // Shown before the room is measured, so the test below works on the position that loading gave
    // the window. A left edge of 12005 and a width of 3600 reach 15605, which is too far for a
    // main window 15000 wide; an exact fit stays where it is.
    f->Show();
    // Beside the 1095-C screen where the main window has room. Where it has not, the window lies
    // over the data list, which is not in use while codes are picked: over the 1095-C screen it
    // would cover the months being filled and the screen's buttons.
    if (ui::Form* main = ui::Forms::Main(); main && f->Left() + f->Width() > main->ScaleWidth())
        f->Move(0, 0);
    // Runs last and in both cases, so it acts on the final position, whether beside the screen or
    // at the top left corner.
    FitInMainWindow(*f);
}
