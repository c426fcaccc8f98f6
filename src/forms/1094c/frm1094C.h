// The Form 1094-C screen: the transmittal of the company chosen on the data list beside it, laid
// out like the paper form on four tabs (Part I, Part II, Part III monthly grid, Part IV other
// members of the aggregated group). It shows the uncorrected or the corrected transmittal, loaded
// from the work row Temp1094C (see modTransmittal.h), and stores the user's entries back into the
// company's 1094C row.
//
// The Part III and Part IV pages (Picture2, Picture4) hold their boxes in the arrays below; the
// grids' own typing and leaving rules attach to those boxes (Part3Box, Part4Name, Part4Ein).
#pragma once
#include "app/UnsavedEntries.h"
#include "app/ValueBoxes.h"
#include "data/CForm.h"
#include "employees/OpenScreen.h"
#include "platform/ui/Ui.h"
#include <array>
#include <memory>

class MemberGrid;
class MonthlyGrid;

class frm1094C : public ui::Form, public Screen1094C {
public:
    frm1094C();
    ~frm1094C() override;

    // Screen1094C
    void Update1094C() override;
    void Clear1094C() override;
    void SetName1094C(const QString& strNameIn) override;
    void SetLineObj1094C() override;
    void SearchEmployee1094C() override;
    bool Verify1094C() override;

    // Part III columns, in the order of the form and of the 1094C columns.
    enum Part3Column { ColYes = 0, ColNo, ColB, ColC, ColD, ColE, kPart3Columns };
    static constexpr int kFirstPart3Line = 23, kLastPart3Line = 35;
    static constexpr int kFirstPart4Line = 36, kLastPart4Line = 65;
    // The box of a Part III line (23 to 35) and column; the name and EIN boxes of a Part IV line (36 to 65).
    ui::TextBox* Part3Box(int line, int column) const;
    ui::TextBox* Part4Name(int line) const;
    ui::TextBox* Part4Ein(int line) const;

    // -1 while the screen holds unsaved edits.
    short Changed() const { return bChange; }
    const app::ValueBoxes& ValueBoxes() const { return valueBoxes_; }
    // Set by the Part IV EIN boxes' leaving check while it reports an invalid EIN.
    void SetInvalidEin(bool invalid) { bInvalidEIN = invalid ? -1 : 0; }
    QString KeptCompanyName() const { return keptCompanyName_; }
    // The horizontal extent last given to the data list's list of recipients, in pixels.
    int RecipientListExtent() const { return recipientExtent_; }

    // Header and bottom strip.
    ui::Label* lblFormTitle;
    ui::Label* lblFormName;
    ui::Label* lblDepartment;
    ui::Label* lblFormYear;
    ui::TextBox* txtCorrected;
    ui::Label* lblCorrected;
    ui::TabStrip* tab1094C;
    ui::Label* lblInstruction;
    ui::Label* lblRecordUpdated;
    ui::TextBox* txtCompanyID;
    ui::CommandButton* cmdCompPrint;
    ui::CommandButton* cmdSave;
    ui::Timer* Timer1;

    // Part I (Picture1): the ALE member (boxes 1 to 8), the government entity (9 to 16), lines 17 to 19.
    ui::PictureBox* Picture1;
    ui::TextBox* txt_ALE_Name;
    ui::TextBox* txt_ALE_EIN;
    ui::TextBox* txt_ALE_Address;
    ui::TextBox* txt_ALE_City;
    ui::TextBox* txt_ALE_State;
    ui::TextBox* txt_ALE_Postal;
    ui::TextBox* txt_ALE_Contact;
    ui::TextBox* txt_ALE_Phone;
    ui::TextBox* txtName;
    ui::TextBox* txtEIN;
    ui::TextBox* txtAddress;
    ui::TextBox* txtCity;
    ui::TextBox* txtState;
    ui::TextBox* txtPostal;
    ui::TextBox* txtContact;
    ui::TextBox* txtPhone;
    ui::TextBox* txtReserved;
    ui::TextBox* txt1095Ctotal;
    ui::TextBox* txt19;
    ui::PictureBox* picInfo;

    // Part II (Picture3): lines 20 to 22 and the signer's title.
    ui::PictureBox* Picture3;
    ui::TextBox* txt20;
    ui::TextBox* txt21Yes;
    ui::TextBox* txt21No;
    ui::TextBox* txt22A;
    ui::TextBox* txt22B;
    ui::TextBox* txt22C;
    ui::TextBox* txt22D;
    ui::TextBox* txtTitle;

    // Part III (Picture2) and Part IV (Picture4).
    ui::PictureBox* Picture2;
    ui::PictureBox* Picture4;

private:
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return CheckUnsaved1094C(); }};
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdSave_Click();
    void cmdCompPrint_Click();
    void lblInstruction_Click();
    void picInfo_Click();
    void Timer1_Timer();
    bool CheckUnsaved1094C();

    // Part I and Part II rules.
    void TrackChange();
    void TrackTitleChange();
    void SelectAllOnFocus(ui::TextBox* box);
    void CountKeyPress(int& keyAscii);
    void txtEIN_KeyPress(int& keyAscii);
    void WireValueBoxes();
    void txt19_Click();
    void txt21Yes_Click();
    void txt21No_Click();
    void Line22Click(ui::TextBox* box);
    void txtCorrected_Click();

    // Clearing, enabling and the after-load step.
    void ClearLine22();
    void ClearPart3();
    void ClearPart4();
    void ClearPair21();
    void EnablePart2Lines(bool enabled);
    void EnablePart3(bool enabled);
    void EnablePart4(bool enabled);
    void AfterLoad1094C();
    void LoadRecord1094C();
    void ReleaseBinding1094C();

    // The completeness checks behind Verify1094C.
    void CheckPart3();
    void CheckPart4();

    // Layout.
    void BuildHeader();
    void BuildPart1(ui::TabPage* page);
    void BuildPart2(ui::TabPage* page);
    void BuildPart3(ui::TabPage* page);
    void BuildPart4(ui::TabPage* page);
    ui::TextBox* AddBox(ui::Container* parent, const QString& name, int left, int top, int width, int maxLength);
    ui::Label* AddCaption(ui::Container* parent, const QString& caption, int left, int top, int width, int height = 225);

    std::unique_ptr<CForm> binder_;
    std::unique_ptr<MonthlyGrid> monthly_;
    std::unique_ptr<MemberGrid> members_;
    // The boxes read by the value table (telephones, the government entity's EIN, state, ZIP code).
    app::ValueBoxes valueBoxes_;
    std::array<std::array<ui::TextBox*, kPart3Columns>, kLastPart3Line - kFirstPart3Line + 1> part3_{};
    std::array<ui::TextBox*, kLastPart4Line - kFirstPart4Line + 1> part4Name_{};
    std::array<ui::TextBox*, kLastPart4Line - kFirstPart4Line + 1> part4Ein_{};

    short bChange = 0;
    short b1094C = 0;
    short bInvalidEIN = 0;
    short bPart3ColumnA = 0, bPart3ColumnB = 0, bPart3ColumnC = 0, bPart3ColumnD = 0, bPart3ColumnE = 0;
    std::array<short, kLastPart4Line - kFirstPart4Line + 1> bPart4Line_{};
    QString keptCompanyName_;
    int recipientExtent_ = 0;
};

// Loads the screen when needed and shows it beside the data list.
frm1094C* Show1094CScreen();
