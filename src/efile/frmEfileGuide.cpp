/*
 * Builds a two-page instruction window from constant tables and lets other code open or close it.
 * The constructor hands each table to FillPage, which turns the rows into labels stacked down a
 * tab page. What depends on the final window height waits for Form_Load, which docks the window
 * first and then fits the side bar and the button. ShowEfileGuide picks the page before it shows
 * the window, and CloseEfileGuide acts only on a window that exists.
 */
#include "efile/frmEfileGuide.h"
#include "app/RunState.h"
#include "data/Services.h"

namespace {

// One row of a page. Rows appear in table order, and the row's position goes into its label's
// name, so inserting a row renames the labels after it.
struct Line {
    const char* step;   // "Step 1", or empty for a note
    const char* text;
    bool red;           // deadline, warning and check-out lines
};

const Line kSingle[] = {
    {"", "Upload your filings by 8pm ET on June 30, 2016 to meet the IRS e-file deadline.", true},
    {"", "Follow these steps to e-file for a single company: ", false},
    {"Step 1", "Click E-File in the menu bar", false},
    {"Step 2", "Create an e-file account or select \"E-File My Forms\"  if you have an existing account", false},
    {"Step 3", "Select the Single Company radio button ", false},
    {"Step 4", "Select Form type from drop-down menu ", false},
    {"Step 5", "Select Company from drop-down menu", false},
    {"Step 6", "Select employees to e-file ", false},
    {"Step 7", "Click E-File", false},
    {"", "Warning! During the e-file process, you will be directed to the e-file web service to add your filings to cart, "
         "then submit and check out.", true},
    {"", "Once you checked out, filings are processed immediately and cannot be changed.", true},
    {"Step 8", "Check your filing status: click E-file in the menu bar then click Check Status of E-filed Forms.", false},
};

// Runs one step shorter than kSingle: companies are picked in step 5 and employees are not picked,
// so E-File is step 6 instead of 7. The step numbers are plain text and must be renumbered by hand
// when a step is added or removed.
const Line kMultiple[] = {
    {"", "Upload your filings by 8pm ET on June 30, 2016 to meet the IRS e-file deadline.", true},
    {"", "Follow these steps to e-file for multiple  companies: ", false},
    {"Step 1", "Click E-File in the menu bar", false},
    {"Step 2", "Create an e-file account or select \"E-File My Forms\"  if you have an existing account", false},
    {"Step 3", "Select the Multiple Companies radio button ", false},
    {"Step 4", "Select Form type from drop-down menu ", false},
    {"Step 5", "Select Companies from the left window ", false},
    {"", "Note:  When e-filing for multiple companies, all available employees for each company will be selected. ", false},
    {"Step 6", "Click E-File", false},
    {"", "Warning! During the e-file process, you will be directed to the e-file web service to add your filings to cart, "
         "then submit and check out.", true},
    {"", "Once you checked out, filings are processed immediately and cannot be changed.", true},
    {"Step 7", "Check your filing status: click E-file in the menu bar then click Check Status of E-filed Forms.", false},
};

// Width of a tab page's text column (twips); step captions stand left of the step texts.
constexpr int kPageWidth = 5160;
constexpr int kStepWidth = 720;

// N is deduced from the array, so a table can gain or lose rows without a separate count to
// maintain.
template <size_t N>
void FillPage(ui::TabPage* page, const QString& prefix, const Line (&lines)[N])
{
    int top = 120;
    int n = 0;
    for (const Line& l : lines) {
        // Notes are counted too: the third row of kSingle gets lblSingle2 for its text and
        // lblSingle2Step for its caption. The prefix keeps the names of the two pages apart.
        const QString name = prefix + QString::number(n++);
        const bool step = *l.step != '\0';
        if (step) {
            auto* s = new ui::Label(page, name + QStringLiteral("Step"), QString::fromLatin1(l.step));
            s->Move(120, top, kStepWidth, 255);
            s->SetFontBold(true);
            s->SetForeColor(QColor(0, 0, 192));
        }
        auto* t = new ui::Label(page, name, QString::fromLatin1(l.text));
        if (l.red) {
            t->SetFontBold(true);
            t->SetForeColor(QColor(255, 0, 0));
        }
        // A step's text starts at 120 + 720 + 60 = 900 and is 5160 + 120 - 900 = 4380 wide; a note
        // starts at 120 and is 5160 wide. Both end at 5280, so the right edges line up.
        const int left = step ? 120 + kStepWidth + 60 : 120;
        t->Move(left, top, kPageWidth + 120 - left, 255);
        // Each text takes the lines it wraps to, and the next one starts below it.
        t->SetWordWrap(true);
        t->SetAutoSize(true);
        // The height is read last, after the font weight, width, wrapping and auto-size are set.
        // Read earlier, it would miss the wrapped lines and the next row would overlap this one.
        top += t->Height() + 120;
    }
}

} // namespace

frmEfileGuide* frmEfileGuideForm() { return ui::Forms::Get<frmEfileGuide>(); }

void ShowEfileGuide(int tab)
{
    frmEfileGuide* g = frmEfileGuideForm();
    if (tab >= 0)
        g->tabPayers->SetTab(tab);
    g->Show();
}

void CloseEfileGuide()
{
    // Find is used instead of Get so that closing copes with no guide being there.
    if (frmEfileGuide* g = ui::Forms::Find<frmEfileGuide>())
        g->Unload();
}

frmEfileGuide::frmEfileGuide() : ui::Form(QStringLiteral("frmEfileGuide"))
{
    SetBorderStyle(ui::vbFixedToolWindow);
    SetClientSize(5760, 7200);
    // Read beside the e-file screen: Ctrl+Tab walks the working screens and passes it by.
    SetWorkingScreen(false);
    pic1 = new ui::PictureBox(this, QStringLiteral("pic1"));
    pic1->Move(0, 0, 120, 7200);
    pic1->SetBorderStyle(0);
    pic1->SetBackColor(QColor(0, 51, 153));
    tabPayers = new ui::TabStrip(this, QStringLiteral("tabPayers"));
    tabPayers->Move(180, 60, 5520, 6360);
    // The order of these two calls fixes the tab numbers that callers pass to ShowEfileGuide.
    FillPage(tabPayers->AddTab(QStringLiteral("Single Company E-file")), QStringLiteral("lblSingle"), kSingle);
    FillPage(tabPayers->AddTab(QStringLiteral("Multiple Companies E-file")), QStringLiteral("lblMultiple"), kMultiple);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->Move(4500, 6600, 1200, 375);
    OnLoad = [this] { Form_Load(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmEfileGuide::Form_Load()
{
    // Docking comes before the two ScaleHeight reads below, so the bar and the button follow any
    // height it gives the window. At a height of 7200 the button's top becomes 6700.
    DockRightOfBackground(*this);
    pic1->SetHeight(ScaleHeight());
    SetCaption(QString::fromLatin1(kProductTitle) + QStringLiteral(" - E-file On-Screen Instructions"));
    cmdClose->SetTop(ScaleHeight() - 500);
}
