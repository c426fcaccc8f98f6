// "Import Data": where every current-year import starts. The user picks a company, an import
// template ("Employees List", "1095-B", "1095-C"), a file format and the number of records, and
// presses Import; the screen asks Overwrite / Add / Cancel and runs the road of the template. The
// hidden boxes carry the import's state between its steps.
#pragma once
#include "import/ImportHandOver.h"
#include "import/modImportEmployees.h"
#include "platform/ui/Ui.h"

class frmDataImportPrep : public ui::Form, public ImportHandOver {
public:
    frmDataImportPrep();

    ui::Label* lblCompany;
    ui::PickBox* cboCompany;           // item data: COMPANYID
    ui::Label* lblTaxForm;
    ui::ComboBox* cboTaxForm;
    ui::Label* lblRecords;
    ui::Label* lblFormat;
    ui::OptionButton* optSpreadsheet;
    ui::OptionButton* optASCII;
    ui::Label* lblCSV;
    ui::CommandButton* cmdTemplate;
    ui::CommandButton* cmdDBReset;
    ui::CommandButton* cmdImport;
    ui::CommandButton* cmdImportHelp;
    ui::CommandButton* cmdClose;

    // Hidden hand-over boxes (txtCompID, txtExcelRecord, lblDirectory, gridExcel, SSPanel,
    // txtPayerTIN, txtPayerName1, chkAppend, txtTIN and formsToOverwrite come from
    // ImportHandOver).
    ui::TextBox* txtFormList;
    ui::TextBox* txtPayerName2;
    ui::TextBox* txtPayerAddress;
    ui::TextBox* txtPayerAddress2;
    ui::TextBox* txtPayerCity;
    ui::TextBox* txtPayerPhone;
    ui::TextBox* txtPayerSSN;
    ui::TextBox* txtOriginal;
    ui::TextBox* txtErrors;
    ui::TextBox* txtTotal;

    // Empties cboCompany and lists every company, by name, each entry led by its office code.
    void PayerList();
    // Chooses the company with this id, as the company manager does before it shows the screen.
    void PresetCompany(qint32 companyId);
    // The three counts of the last import (txtOriginal, txtErrors, txtTotal), written with
    // thousands separators: "Original: 3   //   Errors: 1   //   Imported: 2".
    QString CountsCaption();

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cboCompany_Click();
    void cboTaxForm_Click();
    void txtExcelRecord_KeyPress(int& keyAscii);
    void cmdImport_Click();
    void cmdDBReset_Click();
    void cmdTemplate_Click();

    void LoadPayerInfo();
    void FillTaxFormList();
    void ResetFormatChoice();
    void DisableImportButtons();
    void EnableImportButtons();
    bool CompanyChosen() const;
    void RunWorkbookImport(const QString& formText);
    void RunTextImport(const QString& formCode);
    void ShowCounts();

    bool running_ = false;
};

frmDataImportPrep* frmDataImportPrepForm();

// Installs the screen's openers: the Import menu's and the company manager's.
void InstallImportScreens();
