// The company screen: the modal dialog in which the user enters a new filer or changes a stored
// one. Its openers (the company-and-employee manager, the 1095 screens) set the opener flags and
// the mode check boxes before showing it; the store procedures are those of modCompany.
#pragma once
#include "app/SaveOnce.h"
#include "app/TypedValues.h"
#include <optional>
#include "app/UnsavedEntries.h"
#include "app/AddressBlock.h"
#include "app/RequiredFields.h"
#include "data/ValueRules.h"
#include "platform/ui/Ui.h"
#include <functional>

class frmCompany : public ui::Form {
public:
    frmCompany();

    // Visible area: labels at left 120, boxes at left 2520.
    ui::Label* Label1;
    ui::Label* Label14;
    ui::TextBox* txtTIN;
    ui::OptionButton* optEIN;
    ui::OptionButton* optSSN;
    ui::Label* Label4;
    ui::TextBox* txtCoName;
    ui::TextBox* txtName2;
    ui::Label* Label5;
    ui::TextBox* txtAddress1;
    ui::Label* Label16;
    ui::TextBox* txtAddress2;
    ui::Label* Label17;
    ui::ComboBox* cboCountry;
    ui::ComboBox* cboProvince;
    ui::TextBox* txtLocale;
    ui::Label* Label8;
    ui::TextBox* txtCity;
    ui::ComboBox* cboState;
    ui::TextBox* txtZip;
    ui::TextBox* txtPostal;
    ui::Label* Label10;
    ui::TextBox* txtPhone;
    ui::Label* Label18;
    ui::TextBox* txtContactName;
    ui::Label* Label6;
    ui::TextBox* txtEmail;
    ui::Label* Label11;
    ui::TextBox* txtOfficeCode;
    ui::Panel* pnlButtons;
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdDelete;
    ui::CommandButton* cmdClose;
    ui::CommandButton* cmdNew;
    ui::CommandButton* cmdSave;
    ui::Panel* pnlStatus;

    // Value holders out of the user's sight.
    ui::Label* lblCo;
    ui::Label* lblPayerName;
    ui::Label* lblCountryCode;
    ui::Label* lblCountryName;
    ui::ComboBox* cboCountryList;
    ui::ComboBox* cboType;
    ui::ComboBox* cboKind;
    ui::Label* Label2;
    ui::CheckBox* chkSelComp;
    ui::TextBox* txtSSN;
    ui::TextBox* txtForeignProvince;
    ui::TextBox* txtCanadaPostal;
    ui::TextBox* txtCSZ;
    ui::CommandButton* cmdBlankScreen;
    ui::CheckBox* chkChgMade;
    ui::CheckBox* chkNewRec;
    ui::Timer* Timer1;

    // Waits ms milliseconds while the windows keep working.
    void MsgPause(int ms);
    // One tick of the required-field blink (Timer1 runs it every 300 ms).
    void Timer1_Timer();
    // True: the screen holds unsaved edits.
    bool CompanyChanged() const { return bCompanyChanged == -1; }
    // The rows the address boxes take for the country shown in lblCountryName.
    void cboCountry_Click();
    // What the save writes for a column of the stored company shown in a box: the box's text, or
    // the stored bytes while the user typed nothing into a box whose text reads as the stored value.
    db::Value ColumnToStore(const QString& column, const ui::Control* box, const QString& text,
                            std::optional<ValueKind> kind = std::nullopt) const;
    // Whether the user typed, pasted or picked into the box since the company was shown.
    bool TypedInto(const ui::Control* box) const { return typed_.Typed(box); }
    // The stored company's row as it was shown (every column of COMPANY).
    const app::LoadedRow& StoredRow() const { return stored_; }
    void RememberStored(db::Recordset& row) { stored_.RememberRecord(row); }

private:
    app::SaveOnce saving_;   // one save at a time, by Save or by Save && Add Another
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return ConfirmUnsavedData(); }};
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void SetupCompanyScreen();
    // The country shown (lblCountryCode and lblCountryName) by the one country reader, and the
    // address layout it takes: a territory of the United States is laid out as the United States.
    CountryReading ShownCountry() const;
    app::AddressKind ShownAddressKind() const;
    void LayOutAddressRows(app::AddressKind kind);
    // A territory of the United States chosen: its code in the state box where that holds none.
    void DefaultTerritoryState();
    // At the save, the state and the ZIP code of a territory's address as the reader takes them
    // (StateOf, ZipOf): the territory's code where no state is given, and the postal code a
    // company stored as one abroad was kept with where no ZIP code is given.
    void ReadTerritoryAddress();
    void ComposeCityLine(bool forSave, bool quoteCity);

    void cmdNew_Click();
    void cmdSave_Click();
    void SaveCompany(bool isSave);
    bool StoredCompanyChecks(bool isSave, bool& tinPresent);
    void TidyForStore(bool isSave);
    void SaveStoredCompany(bool isSave);
    bool NewCompanyChecks(bool isSave);
    void SaveNewCompany(bool isSave);
    void ForeignNotice();
    void ResetForNextCompany(bool storedPath);
    void RefreshManager();
    // The start of the company's entry in the manager's list (office code and blanks).
    QString ListLead() const;
    void TellOpenersAndClose(const QString& nameLine, bool modeTicked);
    // A save check's refusal: its message, the cursor in box (the box the words name; null: where it
    // is), and the blink on.
    void Refuse(const QString& text, ui::Control* box, bool blink = true, int icon = 32);
    // The state box's text in capitals, as the company is stored.
    void StateInCapitals();

    void cmdBlankScreen_Click();
    void cmdHelp_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void optEIN_Click();
    void optSSN_Click();
    // A key on the EIN or SSN option that would choose the other kind of TIN.
    void TinKind_KeyDown(ui::OptionButton* option, int& keyCode);
    void cboState_KeyPress(int& keyAscii);
    void cboState_Click();
    void cboState_LostFocus();
    void SelectMatchingEntry(ui::ComboBox* combo);

    void MarkChanged();
    void SelectAll(ui::TextBox* box);
    bool BlockWithoutCompany(int& keyAscii);
    void StopAndClear(ui::TextBox* box);
    void ClearStatus();
    void FormattedTyping(ui::TextBox* box, int& keyAscii, const QString& accepted, QString (*formatter)(const QString&));
    void txtTIN_LostFocus();
    // The TIN box as its leave step and the save read it: a text without a digit becomes "APPLIED
    // FOR" (the EIN option chosen, type and kind disabled); a TIN is read by the EIN or the SSN
    // reader as the options choose and shown in its layout, or refused with the invalid-EIN
    // (einRefused, when given) or invalid-SSN message and the cursor back in the box: false.
    bool ReadTin(const std::function<void(const ValueReading&)>& einRefused = {});
    // The company's country by the one country reader: the list's code and name, or (for a
    // country the list does not hold) the message with the reader's reason, the cursor in the
    // country list, and false.
    bool ReadCompanyCountry();
    // The ZIP code and the telephone in the value table's layout ("2134" becomes 02134,
    // "+1 614 555 0100" (614) 555-0100); a text the table refuses stays for the save to name.
    void LayOutValues();
    void txtOfficeCode_LostFocus();
    QString NextOfficeCode();
    bool ConfirmUnsavedData();

    short bCompanyChanged = 0;
    bool showingStored_ = false;         // the stored company's country is being shown, not picked
    app::AddressBlock address_;          // the boxes the country moves
    app::RequiredFields required_;       // what the blink shows missing
    QString strLoadedOfficeCode;
    QString loadedTin_;                  // the TIN box as the stored company showed it
    app::TypedBoxes typed_;              // the boxes the user typed, pasted or picked into since the load
    app::LoadedRow stored_;              // the stored company's row as shown
};

frmCompany* frmCompanyForm();

// The main window's entry to the company screen for the company of the forms data list (the
// 1095 screens' opener): stored-company mode, caption "Edit Company", shown modal and unloaded
// when it returns.
void OpenCompanyScreen();

