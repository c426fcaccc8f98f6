// The employee screen: the modal dialog in which the user adds, changes and deletes one employee
// (recipient) of one company, a row of PERSON, and through which a change of an employee reaches
// the employee's stored 1095-B and 1095-C rows.
//
// Who opened it is told by the opener flags gOutsideMasterPayers / gOutsideDataList: 0 / -1 for
// the company-and-employee manager (company in its lblPayerID, employee PERSID in lblRecipientID),
// -1 / 0 for the forms data list and the tax-form screens (company in the data list's txtCompID,
// employee TIN in its lblSSN). The openers below follow the screen's protocol; use them.
#pragma once
#include "app/SaveOnce.h"
#include "app/TypedValues.h"
#include "app/UnsavedEntries.h"
#include "data/CForm.h"
#include "data/DBObj.h"
#include "app/AddressBlock.h"
#include "app/RequiredFields.h"
#include "platform/ui/Ui.h"
#include <map>
#include <optional>
#include <utility>
#include <vector>

class frmDataList;

class frmEmployees : public ui::Form {
public:
    frmEmployees();
    ~frmEmployees() override;

    // Visible rows.
    ui::Label* lblBold;
    ui::Panel* pnlCount;
    ui::Label* lblTIN;
    ui::TextBox* txtSSN;
    ui::OptionButton* optSSN;
    ui::OptionButton* optEIN;          // not visible: only the screen's own code chooses it
    ui::Label* lblFName;
    ui::TextBox* txtFName;
    ui::Label* lblMI;
    ui::TextBox* txtMI;
    ui::Label* lblLName;
    ui::TextBox* txtLName;
    ui::Label* lblSuffix;
    ui::TextBox* txtSuffix;
    ui::Label* lblAddress1;
    ui::TextBox* txtAddress1;
    ui::Label* lblAddress2;
    ui::TextBox* txtAddress2;
    ui::Label* lblCountry;
    ui::ComboBox* cboCountry;
    ui::ComboBox* cboProvince;
    ui::TextBox* txtLocale;
    ui::Label* lblCity;
    ui::Label* lblZip;
    ui::TextBox* txtCity;
    ui::ComboBox* cboState;
    ui::TextBox* txtZip;
    ui::TextBox* txtPostal;
    ui::Label* lblPhone;
    ui::TextBox* txtPhone;
    ui::Panel* pnlEmp;
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdDelete;
    ui::CommandButton* cmdClose;
    ui::CommandButton* cmdNew;
    ui::CommandButton* cmdSave;
    ui::Timer* Timer1;

    // Hidden holders (out of view or not visible).
    ui::TextBox* txtCompanyID;         // COMPANYID of the employee's company
    ui::TextBox* txtComp_ID;           // the company's TIN
    ui::TextBox* txtPersID;            // PERSID shown; "0" for a pick-list entry; empty for a new one
    ui::TextBox* txtNewPersID;         // PERSID a new employee gets
    ui::CheckBox* chkChgMade;          // 1: editing a stored employee
    ui::CheckBox* chkNewRec;           // 1: taking a new employee
    ui::TextBox* txtOldSSN;            // the TIN as loaded: the rows to update are found by it
    ui::TextBox* txtNameList;
    ui::TextBox* txtForeignProvince;
    ui::TextBox* txtForeignPostal;
    ui::TextBox* txtCountryCode;
    ui::TextBox* txtCountryName;
    ui::TextBox* txtName2;
    ui::Label* lblTaxForm;
    ui::ComboBox* cboTaxForm;
    ui::Label* lblControlID;
    ui::ComboBox* cboControlID;        // account number
    ui::Frame* fraSortPayee;
    ui::OptionButton* optLastName;
    ui::OptionButton* optName2;
    ui::OptionButton* optControlID;
    ui::CommandButton* cmdBlankScreen;

    // Rewrites the edited employee in Recipient and PERSON: 0 on success, -1 when a statement was
    // refused (the user has been told).
    int UpdateLine();
    // A new field map of the 21 bound fields.
    void SetComp();
    void SetName(QString& strNameIn);

    // Procedures the employee module and the buttons share.
    void ClearEmployeeFields();
    void SetEmployeeFieldsEnabled(bool enabled);
    void SetEmployeeDisplay();
    void SetAddressPlaceholders();
    void ComposeNameList();
    // The next PERSID of the company as text; empty when there is no company or it cannot be read.
    QString NextEmployeePersID();
    // Address layouts: "US", "CA", or any other country.
    void ApplyAddressLayout(const QString& country);
    void SetZipCaption();
    // The address layout of the chosen country (txtCountryCode, txtCountryName) as the one country
    // reader reads it.
    app::AddressKind ShownAddressKind() const;
    // Shows the stored country as the reader reads it: the list's code, name and entry.
    void ShowStoredCountry();
    // What the save refuses in the country part of the address (a country the reader does not take,
    // a province the e-file cannot take), with the box to go to; empty when nothing.
    QString CountryProblem(ui::Control*& focus) const;

    // After the SSN look-up has filled the boxes from the employee of a company (companyId), named
    // by his stored last, first and second name: when that company is not the screen's, the user
    // is told whose details came, and what was filled is kept so that the save can ask about a
    // name since changed (AskAboutLookedUpPerson).
    void NoteLookedUpPerson(long long companyId, const QString& last, const QString& first, const QString& name2);

    // Whether the user typed, pasted or picked into the box since the employee was shown: the
    // save stores such a box's text as typed, in the employee and in every form row it is copied
    // to; a box left as shown keeps the stored bytes where its text reads as the value stored.
    bool TypedInto(const ui::Control* box) const { return typed_.Typed(box); }

    // -1 while the screen holds edits not saved.
    short Changed() const { return bChange; }
    CForm* Binder() const { return binder_.get(); }

private:
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return ConfirmUnsavedData(); }};
    app::SaveOnce saving_;   // one save at a time, by Save or by Save && Add Another
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void LoadCompanyTin();
    void DisableEmployeeFields();
    void EnableEmployeeFields();
    void LoadEmployeeRecord();
    static QString TaxFormEmployeeNumber(const frmDataList& list);
    void ShowEmployeeRecord();
    void LoadEmployeeRow();
    void LoadListedRecipient();
    bool ConfirmUnsavedData();
    void Reshape(ui::TextBox* box, const QString& text);
    void ClearTaxFormList();
    void SortBy_Click();

    // Handlers.
    void optSSN_Click();
    void optEIN_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void cmdBlankScreen_Click();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void txtSSN_LostFocus();
    void cboState_Click();
    void cboState_LostFocus();
    void cboState_KeyPress(int& keyAscii);
    void cboCountry_Click();
    // The country box as typed or picked, read by the one country reader (a code or a name of the
    // list in any letter case, or an entry of the list) when it is left and at the save: the
    // country read is chosen as a pick chooses it, and a territory of the United States gives the
    // state box its code where it holds none (and, at the save, the ZIP box the postal code an
    // employee kept as one abroad was stored with, where it holds none). A text the reader
    // refuses is named, the cursor goes back into the box, and the chosen country stays as it
    // was. Left as the screen last showed it, the box is read at the save alone.
    bool ReadCountryBox(bool atSave);
    void SplicedKey(ui::TextBox* box, int& keyAscii, bool phone);
    // Reads a street line by the value table; a refused one is named and keeps the cursor.
    bool ReadStreetLine(ui::TextBox* line);
    // Reads the telephone by the value table when left and at the save: a number it takes shows
    // in its layout; one it refuses is named with why, and the cursor goes back into the box.
    bool ReadPhoneBox();
    // A first or last name that the name rule leaves empty (symbols alone: "?", "$$") is no name:
    // named with the box's required message, and the cursor goes back into the box.
    bool ReadNameBox(ui::TextBox* box);
    // The telephone, the ZIP code of a United States address and the suffix in the value table's
    // layout ("16145550100" becomes (614) 555-0100, "2134" 02134, "Jr." Jr), as left boxes and the
    // saves store them; a text the table refuses stays for the save's check to name.
    void LayOutValues();
    void Timer1_Timer();
    void MarkChanged();
    void StopBlink();
    void EnableNewAndSave();

    // The save steps.
    bool RunChecks(const QList<int>& checks, bool newCmd);
    // A name with a character no name holds: its message, the cursor in the name's box.
    bool CheckNameCharacters(ui::TextBox* box);
    bool DuplicateCheck(bool other, bool& duplicate);
    // One TIN is one person of a company: a TIN (not "APPLIED FOR") that another employee of the
    // company holds is refused with a message naming that employee, the cursor in the TIN box.
    // The same name is a second record of one person (kDuplicate's words); another name is one
    // TIN with two names, as the imports call it. False when refused or when the employees could
    // not be read (said too).
    bool CheckTinOfAnotherEmployee();
    bool InsertEmployee();
    void TrimEditBoxes();
    void BlankForNext();
    void ClosingSteps();
    void PressManagerList();

    // A new employee whose details the look-up filled from another company's employee and whose
    // name has since been changed: the save asks whether this is the same person. Yes keeps the
    // details; No clears every box the look-up filled that still holds what it filled, so that
    // nothing of the other person is stored.
    void AskAboutLookedUpPerson();

    // What the look-up filled from another company's employee; none once answered or blanked.
    struct LookedUpPerson {
        QString who;       // "Doe, Ann of Acme Inc."
        QString first;
        QString last;
        std::vector<std::pair<ui::Control*, QString>> filled;   // each box and the text it was given
    };
    std::optional<LookedUpPerson> lookedUp_;

    // Whether text is the stored telephone or ZIP code of the employee shown (box txtPhone or
    // txtZip), in a form its layout would change (full-width digits): such a text, left as the
    // user found it, is written back exactly as stored.
    bool StoredUntouched(ui::TextBox* box, const QString& text) const;
    QString storedPhone_;
    QString storedZip_;
    // The boxes the user typed or pasted into since the look-up filled them.
    std::vector<ui::Control*> touched_;

    // The boxes the user changed since the employee was shown, and the stored columns of the
    // employee shown (none for a new one or a pick-list entry).
    app::TypedBoxes typed_;
    std::map<QString, db::Value> loaded_;
    // What the save writes for a column shown in box: see TypedInto.
    db::Value ColumnToStore(const char* column, const ui::Control* box, const QString& text,
                            std::optional<ValueKind> kind) const;

    std::unique_ptr<CForm> binder_;
    RecordsetPtr employeeRs_;
    short employeeRsOpen_ = 0;
    short bChange = 0;
    bool inStateClick_ = false;
    bool inCountryClick_ = false;
    QString countryRead_;   // the country box's text as the screen last showed or read it
    app::AddressBlock address_;          // the boxes the country moves
    app::RequiredFields required_;       // what the blink shows missing
    bool pickListInsert_ = false;   // the save just added the pick-list entry as a new row
};

frmEmployees* frmEmployeesForm();

// Openers. Each sets the opener flags, loads the screen, sets its mode and caption, and shows it
// modally; it returns when the screen has closed.
//
// From the company-and-employee manager: the company is its lblPayerID, the employee to edit its
// lblRecipientID. The manager has emptied lblRecipientID and lblRecipientTIN for an addition.
void ShowEmployeeScreenFromManager(bool newEmployee);
// From a tax-form screen's employee box: the company is the data list's txtCompID, the employee its
// lblSSN. While the data list's Delete reads "&Cancel" (a new form is open) the screen takes a new
// employee, otherwise it edits the listed one. policyHolder gives the 1095-B captions.
void ShowEmployeeScreenFromTaxForm(bool policyHolder);
// Makes the manager's Add and Edit employee buttons open this screen (frmMasterPayers'
// entry screens). Called once at start-up.
void InstallEmployeeScreenOpeners();
