// The Form 1095-C screen: one employee's Form 1095-C of tax year 2015, laid out like the paper
// form, beside the forms data list. The data list chooses the company and the employee and owns
// New, Save and Delete (see employees/OpenScreen.h); this screen loads a stored form and its
// continuation page, prefills a new form from TempInfo, creates and saves the rows, and clears
// itself between forms.
//
// Tab 0 holds Part I (employee, employer) and Part II (plan start month, lines 14 to 16 for all
// 12 months and by month); tab 1 the self-insured box and covered-individual lines 17 to 22;
// tab 2 the continuation lines 23 to 34. The Part II and Part III boxes are created and bound
// here; their typing rules and the save checks attach to them from their own modules.
#pragma once
#include "app/UnsavedEntries.h"
#include "app/CoveredRow.h"
#include "app/FormJudge.h"
#include "app/TypedValues.h"
#include "app/ValueBoxes.h"
#include "data/CForm.h"
#include "data/Conversions.h"
#include "employees/OpenScreen.h"
#include "forms/1095c/mod1095C.h"
#include "platform/ui/Ui.h"
#include <array>
#include <memory>
#include <optional>
#include <vector>

class frm1095C : public ui::Form, public Screen1095C {
public:
    // One covered-individual line of Part III: 0 name, 1 SSN, 2 date of birth, 3 covered all
    // 12 months, 4 to 15 the month marks January to December (boxes txt17 to txt34).
    using CoveredIndividualRow = app::CoveredRow;

    // How a box's text is stored: as typed, with the stored-text quote, as a line 15 amount
    // (ReadLine15Amount's plain form) or as the plan start month (ReadPlanStartMonth's two digits).
    enum class Stored { AsTyped, Quoted, Amount, Month };
    // A box and the column behind it, with the kind of value it holds where it has one (the
    // reader that tells an untouched stored value from a new one; see app::LoadedRow).
    struct BoxColumn {
        QString column;
        ui::Control* box;
        Stored form;
        std::optional<ValueKind> kind = std::nullopt;
    };

    frm1095C();
    ~frm1095C() override;

    // ---- the data list's interface -------------------------------------------------------------
    // The checks before a save (Check1095C over the screen's boxes): on the first failure its
    // message, the cursor in the SSN box when that is what is missing, and false.
    bool Verify1095C() override;
    void Insert1095C() override;
    void Update1095C() override;
    void SaveNewEmp() override;
    void Clear1095Cform() override;
    void Clear1095Cemployee() override;
    void SetCompInfo() override;
    void SetSSN1095C(const QString& strSSNIn) override;
    void SetInfo() override;
    void SetLineObj1095C() override;
    void SetLineObj1095C2() override;
    bool DataEditted1095C() override;

    // ---- the screen's other public members -------------------------------------------------------
    void Clear1095C_Part1();
    void Clear1095C_Part2();
    void Clear1095C_Part3();
    // Kept in the interface; they do nothing.
    // The message of an amount line 15 does not take (negative, or beyond 9,999.99).
    void AmountError(const ValueReading& amount);
    // The boxes of Part I that hold a value of a kind of the value table, read when left and at
    // the save.
    const app::ValueBoxes& ValueBoxes() const { return valueBoxes_; }
    void Display1095cCount() {}
    void Tax1095cCount() {}
    void ShowCoveredList() {}
    void HideCoveredList() {}

    // The boxes of each part, in the form's order.
    CoveredIndividualRow& Line(int lineNumber) const;   // 17 to 34
    std::array<ui::ComboBox*, 13> Line14() const; // All, then January to December
    std::array<ui::TextBox*, 13> Line15() const;
    std::array<ui::ComboBox*, 13> Line16() const;
    // The columns of page one (table 1095C) and of the continuation page (1095C2) behind the
    // boxes, in binding order, without the key.
    const std::vector<BoxColumn>& PageOneColumns() const { return pageOne_; }
    const std::vector<BoxColumn>& ContinuationColumns() const { return continuation_; }
    // The SSN SetSSN1095C kept.
    const QString& CurrentSsn() const { return strSSN_; }

    // ---- header ----------------------------------------------------------------------------------
    ui::Label* lblFormTitle;
    ui::Label* lblFormName;
    ui::Label* lblTreasury;
    ui::Label* lblVoidCorrected;        // "VOID                    CORRECTED"
    ui::Label* lblFormYear;             // "2015"
    ui::Label* lblOmb;
    ui::Label* lblInstruction;          // link to the IRS instructions
    ui::Label* lblTaxCount;             // hidden
    ui::Label* lblRecordUpdated;        // the save notice
    ui::Timer* Timer1;
    ui::TabStrip* tab1095C;
    ui::PictureBox* Picture1;           // tab 0: Parts I and II
    ui::PictureBox* Picture4;           // tab 1: the Part III heading and the self-insured box
    ui::PictureBox* Picture2;           // tab 1: lines 17 to 22
    ui::PictureBox* Picture3;           // tab 2: lines 23 to 34

    // ---- Part I (txt_FName, txt_SSN, txtCompName, txtCorrected, txtVoid come with Screen1095) -----
    ui::TextBox* txtMI;
    ui::TextBox* txt_LName;
    ui::TextBox* txtSuffix;
    ui::TextBox* txt_Address;
    ui::TextBox* txt_City;
    ui::TextBox* txt_State;
    ui::TextBox* txt_Postal;
    ui::TextBox* txtCompEIN;
    ui::TextBox* txtCompAddress;
    ui::TextBox* txtCompContact;
    ui::TextBox* txtCompCity;
    ui::TextBox* txtCompState;
    ui::TextBox* txtCompPostal;
    ui::TextBox* txt_FullTime;          // hidden mark, loaded and saved unchanged
    ui::Label* lblFullTime;             // hidden

    // ---- Part II -----------------------------------------------------------------------------------
    ui::TextBox* txtMonthStart;
    ui::ComboBox *cbo14_All, *cbo14_Jan, *cbo14_Feb, *cbo14_Mar, *cbo14_Apr, *cbo14_May, *cbo14_June, *cbo14_July,
        *cbo14_Aug, *cbo14_Sept, *cbo14_Oct, *cbo14_Nov, *cbo14_Dec;
    ui::TextBox *txtCostAll, *txtCost_Jan, *txtCost_Feb, *txtCost_Mar, *txtCost_Apr, *txtCost_May, *txtCost_June,
        *txtCost_July, *txtCost_Aug, *txtCost_Sept, *txtCost_Oct, *txtCost_Nov, *txtCost_Dec;
    ui::ComboBox *cbo16_All, *cbo16_Jan, *cbo16_Feb, *cbo16_Mar, *cbo16_Apr, *cbo16_May, *cbo16_June, *cbo16_July,
        *cbo16_Aug, *cbo16_Sept, *cbo16_Oct, *cbo16_Nov, *cbo16_Dec;

    // ---- Part III ----------------------------------------------------------------------------------
    ui::TextBox* txtSelfInsured;         // lines 17 to 34 are Line(17) to Line(34)

    // ---- hidden holders (txtPersID, txtCompanyID, lblIDClient come with Screen1095) -------------
    ui::TextBox* txt_Address2;
    ui::TextBox* txtIndex;
    ui::TextBox* txtTransIndex;
    ui::TextBox* txtCompName2;          // the company's second name line on the employee-header path
    ui::TextBox* txtCompAddress2;       // the company's second street line on that path

private:
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return DataEditted1095C(); }};
    void BuildHeader();
    void BuildPartOne();
    void BuildPartTwo();
    void BuildPartThree();
    void BuildHiddenHolders();
    void BuildButtons();
    void BuildColumnLists();
    void WireEvents();

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdCompPrint_Click();
    void lblInstruction_Click();
    void PartOneChange();
    void txtVoid_Click();
    void txtCorrected_Click();
    void txt_FullTime_Click();
    void txtSelfInsured_Click();
    void PartThreeChange();

    // Part II: the code boxes of lines 14 and 16, the amounts of line 15 and the plan start month.
    // A column is 0 for All 12 months, 1 to 12 for January to December.
    void WirePartTwo();
    void WireValueBoxes();
    app::ValueBoxes valueBoxes_;
    // The boxes the user typed, pasted or picked into since the form was shown: an untouched box
    // whose text reads as the value loaded keeps the stored bytes (app::LoadedRow).
    app::TypedBoxes typed_;
    app::LoadedRow loadedOne_, loadedTwo_;   // the [1095C] and [1095C2] rows as loaded
    // The stored values of the form's row of a table, for the page's boxes, under the data list's key.
    void RememberStored(app::LoadedRow& loaded, const QString& table, const std::vector<BoxColumn>& columns);
    void PartTwoChange();
    void ShowCode14Descriptions();
    void ShowCode16Descriptions();
    void cbo14_LostFocus(int column);
    void txtMonthStart_GotFocus();
    void txtMonthStart_KeyPress(int& keyAscii);
    void txtMonthStart_LostFocus();
    void txtCost_GotFocus(int column);
    void txtCost_KeyPress(int column, int& keyAscii);
    void txtCost_LostFocus(int column);
    void AmountNotAllowedNotice();
    // What the save checks read.
    Entries1095C SaveCheckEntries();

    void ReleaseBindings1095C();
    void EditCompany1095C();
    void EditEmployee1095C();
    bool Has1095C2Row();
    void Load1095C();
    void Load1095C2();
    void CleanText1095C();
    void CleanCopiedNames1095C();
    void FormatAmounts1095C();
    void LoadEmployeeHeader();
    void LoadEmployerHeader();
    QString NextPersID();

    // The stored-form boxes emptied before a load, so that a key that names no row shows nothing
    // of the form shown before.
    void BlankPageOne();
    void BlankContinuation();
    // The key of the shown form, when it is one: a PERSID and a COMPFEDID above 0 and an ID_CLIENT.
    bool FormKey(long long& persId, long long& companyId, QString& idClient) const;
    // Shows why a save stopped; the save leaves gFormSaved 0.
    void ShowSaveError(const QString& text) const;
    // The box of a column the save's judge refused, with the cursor in it.
    void ShowRefusedBox(const QString& column);
    // The save judge's refusal in its words, the cursor in the box of the form's row that shows
    // the value; after one naming the employee screen, it opens with the entries kept.
    void ShowJudgeRefusal(app::JudgedForm page, const app::Refusal& r);
    // The refusal's words alone, and the way it opens to the screen they name.
    void TellJudgeRefusal(app::JudgedForm page, const app::Refusal& r);
    // The boxes the employee screen fills (their click opens it).
    std::vector<ui::Control*> EmployeeBoxes() const;
    // The boxes of the employer, which the company screen fills (their click opens it).
    std::vector<ui::Control*> EmployerBoxes() const;
    // Opens the employee screen with the form's typed entries kept: its save loads the form again,
    // and every box but the employee's own gets its typed text back.
    void OpenEmployeeKeepingEntries();
    // The same for a screen that fills theirs (open shows it modally); sentThere set again once
    // the entries are back, for they are still not saved.
    void OpenKeepingEntries(const std::vector<ui::Control*>& theirs, const std::function<void()>& open, bool& sentThere);
    // Set while the entries of a save refused for an employee's value are not saved: the form's
    // employee boxes open the employee screen without the unsaved-data question, the entries kept.
    bool sentToEmployee_ = false;
    // The same for a value of the company, and the employer's boxes.
    bool sentToCompany_ = false;

    std::array<std::unique_ptr<CoveredIndividualRow>, 18> lines_;
    std::unique_ptr<CForm> pageBinder_;       // the stored-form loads
    std::unique_ptr<CForm> employeeBinder_;   // SetInfo
    std::unique_ptr<CForm> employerBinder_;   // SetCompInfo
    QString strSSN_;
    std::vector<BoxColumn> pageOne_;
    std::vector<BoxColumn> continuation_;
    // Set when Insert1095C refused or failed: the Update1095C that follows it then saves nothing.
    bool insertRefused_ = false;
    // The rows Insert1095C made, kept open until the Update1095C that follows stores the boxes into
    // them: a new form is stored whole or not at all.
    std::unique_ptr<db::Transaction> newRows_;
};

frm1095C* frm1095CForm();

// Shows the 1095-C screen beside the data list and clears it (the main window's Form 1095-C).
void Show1095CBesideDataList();
