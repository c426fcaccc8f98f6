// The Form 1095-B screen: one form of one policy holder, laid out like the paper form (the VOID
// and CORRECTED marks at the top, Parts I to III on the first tab, Part IV lines 23-28 and 29-40
// on two more). It stands to the right of the forms data list, which chooses the company and the
// holder, loads the screen through the members of Screen1095B and owns New, Save and Delete; the
// screen's own buttons press the list's.
#pragma once
#include "app/UnsavedEntries.h"
#include "app/CoveredRow.h"
#include "app/FormJudge.h"
#include "app/TypedValues.h"
#include "app/ValueBoxes.h"
#include "data/CForm.h"
#include "employees/OpenScreen.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Transaction;
}

class frm1095B : public ui::Form, public Screen1095B {
public:
    frm1095B();
    ~frm1095B() override;

    // Part IV: line 23 to 40, boxes 0 name, 1 SSN, 2 date of birth, 3 all 12 months, 4-15 the months.
    static constexpr int kFirstLine = 23;
    static constexpr int kLines = 18;
    static constexpr int kItems = 16;
    app::CoveredRow& Line(int line) const { return *lines_[size_t(line - kFirstLine)]; }
    ui::TextBox* Covered(int line, int item) const { return Line(line)[item]; }

    // Part I (txt_FName, txt_LName and txt_SSN come with Screen1095B).
    ui::TextBox* txtMI;
    ui::TextBox* txtSuffix;
    ui::TextBox* txt_DOB;
    ui::TextBox* txt_Address;
    ui::TextBox* txt_Address2;     // hidden: joined into txt_Address when a holder is loaded
    ui::TextBox* txt_City;
    ui::TextBox* txt_State;
    ui::TextBox* txt_Postal;
    ui::ComboBox* cboCode;         // Box 8
    ui::TextBox* txtSHOP;          // line 9
    // Part II (txtCompName comes with Screen1095.)
    ui::TextBox* txtCompEIN;
    ui::TextBox* txtCompAddress;
    ui::TextBox* txtCompCity;
    ui::TextBox* txtCompState;
    ui::TextBox* txtCompPostal;
    // Part III (txtIssuerName comes with Screen1095B.)
    ui::TextBox* txtIssuerEIN;
    ui::TextBox* txtIssuerContact;
    ui::TextBox* txtIssuerAddress;
    ui::TextBox* txtIssuerCity;
    ui::TextBox* txtIssuerState;
    ui::TextBox* txtIssuerPostal;
    // Working boxes.
    ui::TextBox* txtIndex;
    ui::TextBox* txtTransIndex;
    ui::TextBox* txtNameList;
    // Labels.
    ui::Label* lblFormYear;
    ui::Label* lblRecordUpdated;
    ui::Label* lblTaxCount;
    ui::Label* lblInstruction;
    ui::TabStrip* tab1095B;

    // Screen1095B.
    bool Verify1095B() override;
    bool Insert1095B() override;
    void Update1095B() override;
    // The form as the save has just stored it, judged (page 1, then its continuation page): the
    // first value refused, or nothing (error: the judge could not read the row).
    std::optional<std::pair<app::JudgedForm, app::Refusal>> JudgeSaved(QString* error) const;
    // The judge's refusal in its words, the cursor in the box of the form's row that shows the
    // value; after one naming the employee screen, it opens with the entries kept.
    void ShowJudgeRefusal(app::JudgedForm page, const app::Refusal& r);
    // The refusal's words alone, and the way it opens to the screen they name.
    void TellJudgeRefusal(app::JudgedForm page, const app::Refusal& r);
    void SaveNewEmp() override;
    bool HolderOnFile() override;
    void Clear1095Bform() override;
    void Clear1095Bholder() override;
    void Clear1095B_Part2() override;
    void Clear1095B_Part3() override;
    void Clear1095B_Part234() override;
    void SetSSN1095B(const QString& strSSNIn) override;
    void SetInfo() override;
    void SetLineObj1095B() override;
    void SetLineObj1095B2() override;
    bool DataEditted1095B() override;
    void PopulatePayerInPartIII() override;

    void Clear1095B_Part1();
    void Clear1095B_Part4();
    void EnablePart2(bool enabled);
    void AfterLoad1095B();
    // Box 11's reading of the employer EIN by the EIN reader, as its leave step and the save read
    // it; true when it was refused (its message shown, the cursor back in the box).
    bool ValidateBox11EIN();
    const app::ValueBoxes& ValueBoxes() const { return valueBoxes_; }
    // What the save writes for the column of a box (page one, the continuation page's lines 29 to
    // 40): the value as stored where the user has not touched the box since the form was loaded
    // and its text reads alike ("ny" for NY, "2134" for 02134, " Acme" for Acme), else the text.
    db::Value StoredToWrite(const QString& column, const ui::Control* box, const QString& text) const;
    // Whether a value is, byte for byte, what the form shown held in the column of page one when loaded.
    bool KeepsStored(const QString& column, const db::Value& value) const;
    // The origin-code guard of the Part II boxes; true (after its message) under code E.
    bool BlockPart2ForCodeE();
    void Display1095bCount() {}
    void Tax1095bCount() {}
    void ShowCoveredList() {}
    void HideCoveredList() {}

    const QString& SSNIn() const { return strSSNIn; }

private:
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return DataEditted1095B(); }};
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdCompPrint_Click();
    void cboCode_Change();
    void cboCode_Click();
    void txt_FName_KeyPress(int& keyAscii);
    void txt_DOB_KeyPress(int& keyAscii);
    // The boxes that hold a value of a kind of the value table, read when left and at the save.
    void WireValueBoxes();
    app::ValueBoxes valueBoxes_;
    // The boxes of a kind the user typed, pasted or picked into since the form was shown, and the
    // stored values of those boxes' columns for the form loaded (its key "persid|client|company").
    app::TypedBoxes typed_;
    app::LoadedRow loaded_;      // the [1095B] row as loaded
    app::LoadedRow loadedTwo_;   // the [1095B2] row as loaded
    // The kind of value a box behind a column holds (its reader tells an untouched stored value
    // from a new one); none for a text of no kind and the month marks.
    std::optional<ValueKind> KindOf(const ui::Control* box) const;
    // Page one's columns with their boxes, lines 23 to 28 included: what a load shows and a
    // refusal of the save points at.
    // The refusal of a value of the issuer the company keeps, as the judge would refuse the form
    // the save would store; none where the judge refuses nothing of the company's.
    std::optional<app::Refusal> IssuerRefusal() const;
    std::vector<FieldRow> PageOneRows() const;
    void EinKeyPress(ui::TextBox* box, int& keyAscii);
    void txtVoid_Click();
    void txtCorrected_Click();
    void EditPolicyHolder();
    void OpenPolicyHolderScreen();
    void EditIssuerCompany();
    // The boxes the employee screen fills (their click opens it).
    std::vector<ui::Control*> HolderBoxes() const;
    // Opens the employee screen with the form's typed entries kept: its save loads the form again,
    // and every box but the holder's own gets its typed text back.
    void OpenEmployeeKeepingEntries();
    // The boxes of the issuer, which the company screen fills (their click opens it).
    std::vector<ui::Control*> IssuerBoxes() const;
    // The same for a screen that fills theirs (open shows it modally); sentThere set again once
    // the entries are back, for they are still not saved.
    void OpenKeepingEntries(const std::vector<ui::Control*>& theirs, const std::function<void()>& open, bool& sentThere);
    // Set while the entries of a save refused for the holder's value are not saved: the form's
    // holder boxes open the employee screen without the unsaved-data question, the entries kept.
    bool sentToEmployee_ = false;
    // The same for a value of the company, and the issuer's boxes.
    bool sentToCompany_ = false;
    void lblInstruction_Click();
    // The messages of the Part IV save checks, given "Line 23" to "Line 40".
    void ShowNameRequired(const QString& label);
    void ShowSsnOrDobRequired(const QString& label);
    // Sets bChange while the holder has an SSN or a date of birth.
    void MarkEdited();
    void SayWhenDeleteUncovers(int line);

    void Load1095B();
    void Load1095B2();
    void LoadPolicyHolder();
    void ReleaseBindings1095B();
    // The data list's keys as a condition of the binders.
    QString ListKeyCondition() const;
    // After a save's statements are kept: the notice, gFormSaved and the first tab.
    void ShowSaved();

    void BuildControls();
    ui::Label* Caption(ui::Container* parent, const QString& text, int left, int top, int width, int height = 210);
    ui::Label* PartHeading(ui::Container* parent, const QString& title, int top);
    ui::TextBox* Box(ui::Container* parent, const QString& name, int left, int top, int width, int maxLength);
    void BuildCoveredLines(ui::TabPage* page, int firstLine, int lastLine);

    std::array<std::unique_ptr<app::CoveredRow>, kLines> lines_;
    std::unique_ptr<CForm> LineObj;
    std::unique_ptr<CForm> InfoObj;
    QString strSSNIn;
    // The rows Insert1095B made for a new form, not yet kept: Update1095B keeps them together with
    // the boxes saved into them, or undoes them with its own work, so a refused save leaves no
    // blank form behind. Clearing the form or loading another undoes them too.
    std::unique_ptr<db::Transaction> newRows_;
};

frm1095B* frm1095BForm();
