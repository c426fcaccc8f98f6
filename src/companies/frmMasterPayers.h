// The company-and-employee manager: lists the companies and the chosen company's details and
// employees, and opens the company, employee and employee import screens. The screens it opens
// drive it through its hidden labels and buttons.
#pragma once
#include "platform/ui/Ui.h"
#include <functional>

class frmMasterPayers : public ui::Form {
public:
    frmMasterPayers();

    ui::Label* Label4;
    ui::PickBox* cboCompany;
    ui::TextBox* txtPayerList;
    ui::CommandButton* cmdNewPayer;
    ui::Label* Label1;
    ui::Label* lblPayerName;
    ui::Label* lblPayerName2;
    ui::Label* lblTotalRecipients;
    ui::Label* lblTINlabel;
    ui::Label* lblPayerTIN;
    ui::Label* lblPayerAddress;
    ui::Label* lblPayerCityStateZip;
    ui::Label* lblPayerPhone;
    ui::CommandButton* cmdPayerEdit;
    ui::Label* Label3;
    ui::Label* Label2;
    ui::ComboBox* cboSort;
    ui::TextBox* txtSearch;
    ui::CommandButton* cmdRecipientEdit;
    ui::ListBox* lstEmployee;
    ui::CommandButton* cmdImport;
    ui::CommandButton* cmdNewRecipient;
    ui::CommandButton* cmdClose;
    ui::CommandButton* cmdTaxForm;
    ui::Label* Line1;
    ui::Label* Line2;

    // Hidden: pressed by the screens the manager opens, and the keys and raw fields they read.
    ui::CommandButton* cmdPayerList;
    ui::CommandButton* cmdEmpList;
    ui::CommandButton* cmdDelete;
    ui::Label* lblPayerID;
    ui::Label* lblNewCompany;
    ui::Label* lblRecipientID;
    ui::Label* lblRecipientTIN;
    ui::Label* lblPayerEIN;
    ui::Label* lblPayerSSN;
    ui::Label* lblAddress1;
    ui::Label* lblAddress2;
    ui::Label* lblCity;
    ui::Label* lblState;
    ui::Label* lblZip;
    ui::Label* lblProvince;
    ui::Label* lblPostalCode;
    ui::Label* lblCountryName;

    // Fills the company list from COMPANY.
    void PayerList();
    // Choosing the company whose entry begins with the combo's text.
    void cboCompany_Click();
    void FillEmployeeListBox();
    void ResetMasterScreen();

private:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Refresh(bool activation);
    void ShowCompanyDetails();
    void UnloadOtherForms();
    void SetMainPayerPanel(const QString& text);

    void cmdNewPayer_Click();
    void cboCompany_LostFocus();
    void cmdPayerEdit_Click();
    void cmdNewRecipient_Click();
    void cmdRecipientEdit_Click();
    void cmdImport_Click();
    void cmdTaxForm_Click();
    void cmdClose_Click();
    void cmdDelete_Click();
    void lstEmployee_Click();
    void txtSearch_KeyPress(int& keyAscii);

    QString mLastCompanyText;
    int widestEntry_ = 0;
};

frmMasterPayers* frmMasterPayersForm();

// The main window's "Manage Companies && Employees": marks the manager as the opener of the
// screens it shows and shows it modeless.
void OpenCompanyHub();

// Openers of the employee screen and the employee import screen, which come with their own
// screens. The manager has done its own steps (opener flags, its labels; for the import the
// emptied error tables) before it calls them; the employee screen reads the company from
// lblPayerID and the employee from lblRecipientID, the import screen takes the company from
// cboCompany, lblPayerID, lblPayerTIN, lblPayerName, lblPayerName2, lblAddress1, lblAddress2 and
// lblPayerCityStateZip. Unset, the buttons stop after the manager's own steps.
