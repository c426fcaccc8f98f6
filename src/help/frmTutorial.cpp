/*
 * Shows a step-by-step guide in a tall window docked beside the working screens: a Guide tab and
 * four step tabs. One table, StepItems, drives the numbered instructions: the constructor creates
 * a box and a number for each entry, the load fills in the text with its bold words, and the
 * layout code stacks the boxes by their real height. Loading arranges the controls once and then
 * sets arranged_, after which resizing and docking arrange them again. Closing by any route passes
 * through cmdClose_Click, which stores the "do not show" switch.
 */
#include "help/frmTutorial.h"
#include "help/HelpScreenParts.h"
#include "help/SupportLinks.h"
#include "app/RunState.h"
#include "data/Services.h"
#include "platform/help/RichTextBox.h"

frmTutorial* frmTutorialForm() { return ui::Forms::Get<frmTutorial>(); }

namespace {

// One numbered instruction: where it stands, what its box is called and what it says.
struct StepItem {
    // The tab index, 1 to 4; 0 is the Guide tab. It also indexes the frame list and the per-tab
    // arrays, so a new tab means enlarging those.
    int tab;
    // The name of the text box, by which StepText finds it again; it must be unique within the
    // table.
    const char* name;
    // Place and size as designed. FitStepTexts may move a box down or make it taller, but it
    // starts from these values again on each call.
    int top, width, height;
    const char* text;
    // The words to set in bold. An empty list makes SetStepTexts skip the item, whose text then
    // has to be set elsewhere, as the constructor does for msgPrint_6.
    std::vector<const char*> bold;
};

// The numbered instructions of each step, with the words set in bold: each run is the first exact
// occurrence in its text ("Company" in msgPrint_2 is that of "Company drop-down").
const std::vector<StepItem>& StepItems()
{
    // Built once, on the first call, and shared from then on. Within a tab the entries must run
    // from top to bottom, because both the numbering and the stacking in FitStepTexts follow the
    // order of the table.
    static const std::vector<StepItem> items{
        {1, "msg1_1", 600, 3100, 1000,
         "Select Companies & Employees from the menu bar, then select Manage Companies & Employees from the drop-down list.",
         {"Companies & Employees", "Manage Companies & Employees"}},
        {1, "msg1_2", 1700, 3300, 300, "Click Add New Company.", {"Add New Company"}},
        {1, "msg1_3", 2120, 3100, 1150,
         "Enter your company information then click Save to save your company information or Save & Add Another to enter a new Company.",
         {"Save", "Save & Add Another"}},
        {1, "msg1_4", 3450, 3300, 1100,
         "Once you have created all your companies select which company for which you need to create "
         "employees from the Company drop-down list.",
         {"Company "}},
        {2, "msg2_1", 600, 3200, 500, "To enter employees manually, click Add Employees Manually.", {"Add Employees Manually"}},
        {2, "msg2_2", 1400, 3200, 1160,
         "Enter your employee information and click Save to save your employee information or "
         "Save & Add Another to create another employee for this company.",
         {"Save", "Save & Add Another"}},
        {2, "msg2_3", 2860, 3200, 500, "Once you're finished adding all employees, click Start Filing.", {"Start Filing"}},
        {3, "msg3_1", 600, 3200, 500, "Select Forms from the menu bar, then select the form you are filing.", {"Forms"}},
        {3, "msg3_2", 1320, 3200, 750,
         "Select a Company from the drop-down menu to auto-populate the company's information onto the form.", {"Company"}},
        {3, "msg3_3", 2260, 3200, 1400,
         "Below the heading Employees available to file, click on the name of the employee for which "
         "you are creating a form. The employee's information will auto-populate in the form.",
         {"Employees available to file"}},
        {3, "msg3_4", 3860, 3200, 300, "Enter data into form and click Save.", {"Save"}},
        {3, "msg3_5", 4360, 3200, 500, "Click New to create a new form or X to close the window.", {"New", "X"}},
        {4, "msgPrint_1", 600, 3300, 250, "Select Print Forms from the menu bar.", {"Print Forms"}},
        {4, "msgPrint_2", 960, 3300, 700,
         "Select the company for which you want to print forms from the Company drop-down.", {"Company"}},
        {4, "msgPrint_3", 1770, 3300, 450, "Select the form you want to print from the Forms drop-down.", {"Forms"}},
        {4, "msgPrint_6", 2350, 3300, 450, "Select type of printing option (Pre-printed or Laser Generated).", {}},
        {4, "msgPrint_7", 2940, 3300, 900,
         "Make adjustments for margins of pre-printed forms, if necessary, and click Save to save the alignment setting for that form.",
         {"Save"}},
        {4, "msgPrint_8", 3980, 3300, 900,
         "Select the employees from the Employees available to print window, or you can click Select All to choose the entire employee list.",
         {"Employees available to print"}},
        {4, "msgPrint_9", 5020, 3300, 450, "Click View to preview the form on-screen, or Print to print.", {"View", "Print"}},
    };
    return items;
}

// Builds a wrapped, transparent label, by default one line high. Mnemonics are off, so an
// ampersand would show as typed. Callers that want another font set it on the returned label.
ui::Label* PlainLabel(ui::Container* parent, const QString& name, const QString& caption, int left, int top, int width,
                      int height = 255)
{
    auto* l = new ui::Label(parent, name, caption);
    l->SetUseMnemonic(false);
    l->SetFont(help::Arial(9));
    l->SetBackStyle(0);
    l->SetWordWrap(true);
    l->Move(left, top, width, height);
    return l;
}

} // namespace

frmTutorial::frmTutorial() : ui::Form(QStringLiteral("frmTutorial"))
{
    SetCaption(QStringLiteral("On-Screen Instructions"));
    // Read beside the screens: Ctrl+Tab walks the working screens and passes it by.
    SetWorkingScreen(false);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(4410, 11100);

    tabTutorial = new ui::TabStrip(this, QStringLiteral("tabTutorial"));
    tabTutorial->SetFont(help::Arial(9));
    tabTutorial->Move(0, 0, 4410, 10100);
    const QStringList captions{QStringLiteral("Guide"), QStringLiteral("Step 1"), QStringLiteral("Step 2"),
                               QStringLiteral("Step 3"), QStringLiteral("Step 4")};
    const QStringList frames{QStringLiteral("fraGuide"), QStringLiteral("fraStep1"), QStringLiteral("fraStep2"),
                             QStringLiteral("fraStep3"), QStringLiteral("fraStep4")};
    // Holds the frames by tab index, so that fra[item.tab] below finds the right one; the named
    // members are set from it for the layout code.
    std::vector<ui::Frame*> fra;
    for (int i = 0; i < 5; ++i) {
        ui::TabPage* page = tabTutorial->AddTab(captions.at(i));
        auto* f = new ui::Frame(page, frames.at(i));
        f->SetBorderStyle(0);
        f->Move(60, 100, 3950, 8100);
        fra.push_back(f);
    }
    fraGuide = fra[0];
    fraStep1 = fra[1];
    fraStep2 = fra[2];
    fraStep3 = fra[3];
    fraStep4 = fra[4];

    // Guide tab.
    auto* intro = PlainLabel(fraGuide, QStringLiteral("lblGuide"),
                             QStringLiteral("Create your tax forms in 4 easy steps.  Click on the tabs on the top of the guide for more details."),
                             120, 240, 3460, 855);
    intro->SetFont(help::Arial(9.75));
    const QStringList stepNames{QStringLiteral("Create a Company"), QStringLiteral("Create an Employee"),
                                QStringLiteral("Create a Form"), QStringLiteral("Print a Form")};
    // The four steps lie 840 apart, with the red headings at 1335, 2175, 3015 and 3855 and each
    // name 255 below its heading.
    for (int i = 0; i < 4; ++i) {
        auto* step = PlainLabel(fraGuide, QStringLiteral("lblGuideStep%1").arg(i + 1), QStringLiteral("Step %1").arg(i + 1),
                                300, 1335 + 840 * i, 1500);
        step->SetFont(help::Arial(9.75, true));
        step->SetForeColor(QColor(255, 0, 0));
        PlainLabel(fraGuide, QStringLiteral("lblGuideName%1").arg(i + 1), stepNames.at(i), 420, 1590 + 840 * i, 3000);
    }
    // A sentence with a link in it is put together from separate labels side by side: "Click "
    // ends at 240 + 460 = 700, where the link begins, and the rest follows at 1140. Changing one
    // width means moving its neighbours.
    PlainLabel(fraGuide, QStringLiteral("lblVideo1"), QStringLiteral("Click "), 240, 4920, 460);
    lblVideo = help::MakeLink(fraGuide, QStringLiteral("lblVideo"), QStringLiteral("here"),
                              QString::fromLatin1(help::SupportLinks::kHowToVideo));
    lblVideo->Move(700, 4920, 400, 255);
    PlainLabel(fraGuide, QStringLiteral("lblVideo2"), QStringLiteral("to watch a video on how to "), 1140, 4920, 2700);
    PlainLabel(fraGuide, QStringLiteral("lblVideo3"), QStringLiteral("use your tax software. "), 240, 5160, 3500);
    lblSupportLink = HelpBlock(fraGuide, QStringLiteral("lblSupportLink"));

    // Step tabs: headings, numbered texts, the help block.
    const QStringList headings{QStringLiteral("Step 1 - Create a Company"), QStringLiteral("Step 2 - Create an Employee"),
                               QStringLiteral("Step 3 - Create a Form"), QStringLiteral("Step 4 - Print a Form")};
    // The headings belong to the step tabs, hence i + 1, which passes over the Guide frame at 0.
    for (int i = 0; i < 4; ++i) {
        auto* heading = PlainLabel(fra[i + 1], QStringLiteral("lblHeading%1").arg(i + 1), headings.at(i), 60, 100, 3800);
        QFont f = help::Arial(9, true);
        f.setUnderline(true);
        heading->SetFont(f);
        heading->SetForeColor(QColor(255, 0, 0));
    }
    // One counter for each tab. The number shown comes from the order in the table and not from
    // the name: msgPrint_6 is the fourth entry of its tab and reads "4)".
    int number[5] = {0, 0, 0, 0, 0};
    for (const StepItem& item : StepItems()) {
        ui::Frame* frame = fra[item.tab];
        auto* n = PlainLabel(frame, QStringLiteral("lblNumber_%1").arg(QString::fromLatin1(item.name)),
                             QStringLiteral("%1)").arg(++number[item.tab]), 120, item.top, 280);
        n->SetFont(help::Arial(8.25));
        auto* box = new ui::RichTextBox(frame, QString::fromLatin1(item.name));
        box->SetFont(help::Arial(9));
        box->SetBackColor(QColor(240, 240, 240));
        // The texts are for reading, so the Tab key passes them by.
        box->SetTabStop(false);
        box->Move(400, item.top, item.width, item.height);
        // A click puts the selection back at the start.
        box->OnClick = [box] { box->SetSelStart(0); };
        // Both records serve later calls: StepText searches texts_ by name, and FitStepTexts uses
        // numbers_ to move a number along with its box.
        texts_.push_back(box);
        numbers_[box] = n;
    }
    // The one step text the load leaves as designed.
    StepText(QStringLiteral("msgPrint_6"))->SetText(QStringLiteral("Select type of printing option (Pre-printed or Laser Generated)."));

    lblEmployee = help::MakeLink(fraStep2, QStringLiteral("lblEmployee"), QStringLiteral("Click here"),
                                 QString::fromLatin1(help::SupportLinks::kCreateForm));
    lblEmployee->Move(240, 4920, 840, 255);
    PlainLabel(fraStep2, QStringLiteral("lblEmployee1"), QStringLiteral("for instructions for creating"), 1120, 4920, 2800);
    PlainLabel(fraStep2, QStringLiteral("lblEmployee2"), QStringLiteral("an employee directly in a form."), 240, 5160, 3500);

    lblSupportStep1 = HelpBlock(fraStep1, QStringLiteral("lblSupportStep1"));
    lblSupportStep2 = HelpBlock(fraStep2, QStringLiteral("lblSupportStep2"));
    lblSupportStep3 = HelpBlock(fraStep3, QStringLiteral("lblSupportStep3"));
    lblSupportStep4 = HelpBlock(fraStep4, QStringLiteral("lblSupportStep4"));

    chkDoNotShow = new ui::CheckBox(this, QStringLiteral("chkDoNotShow"), QStringLiteral("Do not show this user guide again"));
    chkDoNotShow->SetFont(help::Arial(8.25));
    chkDoNotShow->Move(60, 10700, 3465, 255);
    cmdNext = new ui::CommandButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next Step"));
    cmdNext->SetFont(help::Arial(9));
    cmdNext->Move(1680, 10250, 1095, 375);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->SetFont(help::Arial(9));
    cmdClose->Move(2910, 10250, 1095, 375);
    cmdClose->SetCancel(true); // Esc closes the window

    OnLoad = [this] { Form_Load(); };
    // Whatever size the window gets (docked again, maximised), its controls follow its height.
    OnResize = [this] {
        // Until the load has finished, arranged_ is false and size changes are ignored; the load
        // arranges the controls itself. A minimized window has no useful height to lay out for.
        if (arranged_ && WindowState() != ui::vbMinimized && ScaleHeight() > 0)
            ArrangeTutorialControls();
    };
    OnUnload = [this](int&) {
        // However the window closes, the switch is stored from the box.
        closing_ = true;
        // Setting the button's value runs its click handler, so the storing is written in one
        // place. closing_ is set before, which keeps that handler from unloading a second time.
        cmdClose->SetValue(true);
    };
    tabTutorial->OnClick = [this] { tabTutorial_Click(); };
    cmdNext->OnClick = [this] { cmdNext_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    chkDoNotShow->OnClick = [this] { help::StyleTick(chkDoNotShow); };
}

// Builds the "Still need more help?" lines, the same on each tab that calls it. The label names
// are made from linkName, so it must differ between callers. Only the link is returned, for the
// caller to keep; the other labels are not needed again.
ui::Label* frmTutorial::HelpBlock(ui::Container* frame, const QString& linkName)
{
    PlainLabel(frame, linkName + QStringLiteral("_1"), QStringLiteral("Still need more help?"), 240, 6640, 3500);
    PlainLabel(frame, linkName + QStringLiteral("_2"), QStringLiteral("Click "), 240, 6940, 460);
    ui::Label* link = help::MakeLink(frame, linkName, QStringLiteral("here"), QString::fromLatin1(help::SupportLinks::kSupportHome));
    link->Move(700, 6940, 400, 255);
    // Set a little smaller than the other lines, so that the line keeps to its width in any font.
    PlainLabel(frame, linkName + QStringLiteral("_3"), QStringLiteral("to access the customer service "), 1140, 6940, 2790)
        ->SetFont(help::Arial(8.25));
    PlainLabel(frame, linkName + QStringLiteral("_4"), QStringLiteral("website or chat with an agent. "), 240, 7180, 3500);
    return link;
}

// Finds a step's box by its name, or returns nullptr. The callers here use the result unchecked,
// which holds because they pass names from the table that built the boxes.
ui::RichTextBox* frmTutorial::StepText(const QString& name) const
{
    for (ui::RichTextBox* b : texts_) {
        if (b->Name() == name)
            return b;
    }
    return nullptr;
}

// The order of the steps matters: the window is docked first, which settles its height, and the
// texts are set before the controls are arranged, because the layout measures them.
void frmTutorial::Form_Load()
{
    // A failing step ends the load where it stands; the window opens as far as it was set up.
    try {
        DockRightOfBackground(*this);
        ui::DoEvents();
        tabTutorial->SetTab(0);
        // Called directly, so that the Next button is right whether or not setting the tab raised
        // a click.
        tabTutorial_Click();
        LoadTutorialChoice();
        SetStepTexts();
        SetCaption(QStringLiteral("Filarion - On-Screen Instructions"));
        // The tutorial counts as open from here on; cmdClose_Click sets the value to -1.
        gTutorialClosed = 0;
        ArrangeTutorialControls();
        // Set last, so that a load that fails earlier leaves later resizing and docking without a
        // layout step.
        arranged_ = true;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmTutorial::Form_Load"), e);
    }
}

// Docks the window again, but leaves a minimized or maximised one as the user set it. The controls
// are arranged explicitly, so the layout is right even when docking raises no resize.
void frmTutorial::DockInBackground()
{
    if (WindowState() != ui::vbNormal)
        return;
    DockRightOfBackground(*this);
    if (arranged_)
        ArrangeTutorialControls();
}

void frmTutorial::LoadTutorialChoice() { help::MirrorSwitch(chkDoNotShow, help::ReadSwitch(QStringLiteral("Tutorials"))); }

// Fills the boxes from the table and sets the listed words in bold. It needs the boxes the
// constructor made and must run before the layout, since the text decides the height of a box.
void frmTutorial::SetStepTexts()
{
    for (const StepItem& item : StepItems()) {
        if (item.bold.empty())
            continue;   // msgPrint_6 keeps its designed text
        QStringList runs;
        for (const char* r : item.bold)
            runs << QString::fromLatin1(r);
        help::SetTextWithBoldRuns(StepText(QString::fromLatin1(item.name)), QString::fromLatin1(item.text), runs);
    }
}

// Hangs the lower controls from the bottom edge and gives the tabs what is left. At the designed
// height of 11100 this yields the constructor's own positions: tick box 10700, buttons 10250, tab
// height 10100. At 8000 they become 7600, 7150 and 7000.
void frmTutorial::ArrangeTutorialControls()
{
    const int h = ScaleHeight();
    chkDoNotShow->SetTop(h - 400);
    cmdNext->SetTop(h - 850);
    cmdClose->SetTop(h - 850);
    // A window lower than 1000 would give a negative height, so 0 is the least; the frames below
    // are limited in the same way.
    tabTutorial->SetHeight(std::max(0, h - 1000));
    for (ui::Frame* f : {fraGuide, fraStep1, fraStep2, fraStep3})
        f->SetHeight(std::max(0, tabTutorial->Height() - 1000));
    fraStep4->SetHeight(std::max(0, tabTutorial->Height() - 900));
    FitStepTexts();
}

void frmTutorial::FitStepTexts()
{
    // The boxes were laid out for the metrics of one font; with another, a text may need more
    // lines than its box has. Each box takes the height of its text, and the items below it move
    // down as far as needed (never up), so that no instruction is cut or covered.
    int shift[5] = {0, 0, 0, 0, 0};
    int previousBottom[5] = {0, 0, 0, 0, 0};
    for (const StepItem& item : StepItems()) {
        ui::RichTextBox* box = StepText(QString::fromLatin1(item.name));
        // Suppose msg1_1 needs 1400 instead of 1000: it then ends at 2000, and msg1_2 moves from
        // 1700 to 2060, a shift of 360. msg1_3 follows to 2120 + 360 = 2480, which keeps the
        // designed gap.
        const int top = std::max(item.top + shift[item.tab], previousBottom[item.tab] + 60);
        // Kept for the items below on the same tab. It is worked out from the designed top and not
        // from the present one, so repeated calls do not push the texts further down.
        shift[item.tab] = top - item.top;
        box->Move(400, top, item.width, std::max(item.height, box->ContentHeight()));
        if (ui::Label* number = numbers_[box])
            number->SetTop(top);
        // Takes the height from the box after the move, so a box that grew counts in full.
        previousBottom[item.tab] = top + box->Height();
    }
}

// Next has nowhere to go from the last tab, index 4, and is hidden there; going back to an earlier
// tab shows it again.
void frmTutorial::tabTutorial_Click() { cmdNext->SetVisible(tabTutorial->Tab() != 4); }

// Moves one tab on, from Guide at 0 up to Step 4 at 4, and sets the button's visibility itself
// instead of relying on the tab's click event. The early return keeps the index from passing the
// last tab.
void frmTutorial::cmdNext_Click()
{
    if (tabTutorial->Tab() == 4)
        return;
    tabTutorial->SetTab(tabTutorial->Tab() + 1);
    cmdNext->SetVisible(tabTutorial->Tab() != 4);
}

// Runs twice when the user clicks Close: the first pass stores the switch, sets closing_ and
// unloads, and the unload handler triggers the second, which stores again and returns. When the
// window is closed another way, the unload handler makes the only pass.
void frmTutorial::cmdClose_Click()
{
    const bool ticked = chkDoNotShow->Value() != ui::vbUnchecked;
    gTutorialClosed = -1;
    help::StoreSwitch(QStringLiteral("Tutorials"), ticked);
    // The unload runs this again through the button; it stores the same value and goes no further.
    if (closing_)
        return;
    closing_ = true;
    Unload();
}
