// The print screen "ACA Form Printing": the user picks a company and a form (1095-B, 1095-C and
// the transmittals 1094-B and 1094-C), picks the forms in the lists of forms not yet printed and
// printed, states paper, copy, orientation, page, correction and SSN masking, and previews or
// prints them; the screen keeps the alignment offsets of the pre-printed forms and resets printed
// forms for a reprint. A form is marked printed only once its report has printed.
#pragma once
#include "platform/ui/Ui.h"
#include "printing/modDisplaypayees.h"
#include "printing/modTaxPrint.h"
#include <QString>
#include <optional>
#include <vector>

namespace taxprint {

// --- Template choice ------------------------------------------------------------------------
struct TemplateOptions {
    ListForm form = ListForm::F1095C;
    bool preprinted = false, laser = false;       // paper
    bool landscape = false, portrait = false;     // orientation (1095 forms)
    bool continuation = false;                    // chkContinuation ticked
    bool copyA = false, copyB = false, copyC = false;
    int page1094C = 1;                            // 1 Parts I and II, 2 Part III, 3 Part IV
    bool preview = false;
};
// The template file name for the options; empty when no template serves them.
QString TemplateFor(const TemplateOptions& options);
// Whether the template of the options prints on a landscape sheet (read from the template in the
// folder of the SSN masking); none when no template serves the options or it cannot be read.
std::optional<bool> PrintsLandscape(const TemplateOptions& options, bool maskSsn);

// --- Alignment ------------------------------------------------------------------------------
// The entries of the two alignment lists, in list order.
const QStringList& LineUpDownEntries();
const QStringList& ColumnLeftRightEntries();
// Twips of an up/down or left/right text; none for a text the table does not know.
std::optional<int> UpDownTwips(const QString& text);
std::optional<int> LeftRightTwips(const QString& text);
// Stored texts beyond the list ends moved to the ends, in every row. False when refused (logged).
bool ClampAlignmentTable();
// Adds the delivered row of each form code that has none; saved offsets are kept. False when refused.
bool AddMissingAlignmentRows();

// --- The saved queries the 1095 templates read ----------------------------------------------
// The text of both print work tables of the form shown with apostrophes, then TempPrint1095B and
// TempPrint1095B2 (or the C pair) made anew over them. Nothing is made for an empty print table.
// False, with the cause shown, when the tables could not be converted or the queries made.
bool CreatePrint1095Queries(TaxForm form);
void DropPrint1095Queries(TaxForm form);

} // namespace taxprint

class frmTaxPrint : public ui::Form {
public:
    frmTaxPrint();
    ~frmTaxPrint() override;

    // Company, sort and lists.
    ui::Label* Label1;
    ui::PickBox* cboPayer;
    ui::TextBox* txtCompList;
    ui::ComboBox* cboSort;
    ui::Label* Label2;
    ui::Label* lblTopList;
    ui::ListBox* lstPayees;
    ui::Label* lblMessage;
    ui::CommandButton* cmdSelectAllTop;
    ui::Label* lblBottomList;
    ui::ListBox* lstPrinted;
    ui::CommandButton* cmdUp;
    ui::CommandButton* cmdSelectAllBottom;
    ui::Label* lblCount;
    ui::Label* lblAnalysis;
    // Form and options.
    ui::Label* Label14;
    ui::ComboBox* cboTaxForm;
    ui::Frame* fra1099;
    ui::CheckBox* chkCorrected;
    ui::CommandButton* cmdTestPrint;
    ui::Label* lblUpDown;
    ui::ComboBox* cboLineUpDown;
    ui::Label* lblLeftRight;
    ui::ComboBox* cboLeftRight;
    ui::CommandButton* cmdAlign;
    ui::Frame* fraPrinting;
    ui::OptionButton* optPreprinted;
    ui::OptionButton* optLaser;
    ui::Frame* fraCopy;
    ui::OptionButton* optA;
    ui::OptionButton* optB;
    ui::OptionButton* optC;
    ui::CheckBox* chkContinuation;
    ui::Frame* fraOrientation;
    ui::OptionButton* optLandscape;
    ui::OptionButton* optPortrait;
    ui::Frame* fraPage1094C;
    ui::OptionButton* optPage1;
    ui::OptionButton* optPage2;
    ui::OptionButton* optPage3;
    ui::CheckBox* chkPrintInstructions;
    ui::Frame* FraSSN;
    ui::Label* Label15;
    ui::OptionButton* optYes;
    ui::OptionButton* optNo;
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdPreview;
    ui::CommandButton* cmdPrint;

    // Hidden: keys, state and offsets other steps read.
    ui::TextBox* txtCompID;        // COMPANYID of the chosen company, empty when none
    ui::TextBox* txtID;            // the same, read back from COMPANY
    ui::TextBox* txtSSN;           // PERSID of the form being worked on
    ui::TextBox* txtIDClient;      // its ID_CLIENT
    ui::TextBox* txtLink;
    ui::TextBox* txtSort;
    ui::TextBox* txtTwipUpDown1;
    ui::TextBox* txtTwipUpDown2;
    ui::TextBox* txtTwipLeftRight;
    ui::TextBox* txtTwip2ndForm;
    ui::TextBox* txtThreshold;
    ui::Frame* fraOtherForms;
    ui::OptionButton* opt1095B;
    ui::OptionButton* opt1095C;
    ui::OptionButton* opt1094B;
    ui::OptionButton* opt1094C;
    ui::Frame* fraPayees;
    ui::Frame* fraProgress;
    ui::Label* lblProgress;
    ui::Timer* Timer1;             // clears the delayed tooltips

    // The data list's hand-over.
    void SetPayee(const QString& text);
    void SetPayer(const QString& text);
    void SetForm(const QString& text);
    void SetLink(const QString& text);
    // Rows of the chosen form's print table (the last positive count is kept).
    void RecordCount();
    int PrintRowCount() const { return mPrintRowCount; }

    void cboPayer_Click();
    void RefreshPrintLists();
    // The form of the set form option, none when no form is chosen.
    std::optional<taxprint::ListForm> ChosenForm() const;
    bool Running() const { return running_; }
    bool TopListPicked() const { return mTopListPicked != 0; }
    bool BottomListPicked() const { return mBottomListPicked != 0; }

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void FillPrintCompanyList();
    void SelectFormFromCode();
    void EnablePrintFrames(bool enabled);
    void ShowTestPrintHowTo();
    // Shows the test-print how-to beside the screen, or where the main window has no room beside
    // it, under the alignment controls it speaks of, never over them.
    void ShowHowToBesideAlignment();
    void CloseLayoutNote();
    void ShowLayoutNote(bool portrait);

    void cboTaxForm_Click();
    void cboSort_Click();
    void FormSwitch1095(bool formC);
    void FormSwitch1094(bool formC);

    // Lists.
    taxprint::PrintListChoice ListChoice() const;
    void CountSelectedEntries();
    void ShowRecipientLists(bool show);
    void lstPayees_Click();
    void lstPrinted_Click();
    void cmdSelectAllTop_Click();
    void cmdSelectAllBottom_Click();
    void cmdUp_Click();
    void DelayedToolTip(ui::Control* control, const QString& tip, int x, int y);
    void Timer1_Timer();

    // Options.
    void EnableCopyAndPaperOptions(bool enabled);
    void SetCopyOptionValues(bool chosen);
    void ShowSsnMasking(bool show);
    void EnableTransmittalPrintButtons();
    void optPreprinted_Click();
    void optLaser_Click();
    void optA_Click();
    void optB_Click();
    void optC_Click();
    void optLandscape_Click();
    void optPortrait_Click();
    void chkContinuation_Click();

    // Alignment.
    void FillLineCombo();
    void FillColumnCombo();
    void ReadAlignment();
    void ConvertAlignment();
    void ResetTwipBoxes();
    void EnableAlignmentControls(bool enabled);
    void cmdAlign_Click();

    // Runs.
    void cmdPrint_Click();
    void cmdPreview_Click();
    void Run(bool preview);
    std::vector<taxprint::RecipientKey> CollectSelection();
    // Asks before printing again forms whose earlier job the printing system may still print; No
    // leaves them out of *keys, and where none is left says that nothing was printed (false).
    bool NotPrintingTwice(std::vector<taxprint::RecipientKey>* keys);
    bool Guards(bool preview, const std::vector<taxprint::RecipientKey>& keys);
    bool EfileCheck(const std::vector<taxprint::RecipientKey>& keys);
    void CheckEfiled(const taxprint::RecipientKey& key);
    void StartEfile();
    void OpenInstructionFile();
    void TellPrintsUnmarked();
    void Run1095(bool preview, const std::vector<taxprint::RecipientKey>& keys);
    // False when the run ends without its closing steps (a guard, a No answer).
    bool Run1094(bool preview, const std::vector<taxprint::RecipientKey>& keys);
    taxprint::TemplateOptions TemplateChoice(bool preview) const;
    // The reminder of the printer's orientation, shown only when the chosen options print on a
    // landscape sheet.
    void RemindLandscape(const QString& what);
    // Part IV of the 1094-C when it has nothing to print: says so and returns false.
    bool Part4HasMembers(bool preview);
    taxprint::RunnerChoices RunnerChoice() const;
    void KeyToScreen(const taxprint::RecipientKey& key);

    QString mSelectedEmployee;
    short mTopListPicked = 0;
    short mBottomListPicked = 0;
    short mPrintRowCount = 0;
    short mSelectedCount = 0;
    short mEfiledFound = 0;
    short mToolTipArmed = 0;
    bool running_ = false;
    std::vector<ui::Control*> refusedAt_; // where a refused run puts the cursor, first that can take it
    bool inPayerClick_ = false;
};

// The print screen, loaded on first use.
frmTaxPrint* frmTaxPrintForm();

// Installs the print screen's openers (Print Forms, the tax-form screens' Print) and the data
// list's hand-over (called by the main window at start).
void InstallTaxPrintScreen();
