// The companies-and-employees reports screen: the user picks a report kind and, as the kind needs,
// a company, an employee, a form and a sort order, and View / Print previews the report: the
// Master Database lists of every company and every employee, one or all companies with their
// employees, or the summary of the finished Forms 1095-B or 1095-C with their continuation pages.
#pragma once
#include "platform/ui/Ui.h"
#include "printing/modReportQueries.h"

class frmPrintCriteria : public ui::Form {
public:
    frmPrintCriteria();

    ui::Label* Label1;
    ui::ComboBox* cboReports;
    ui::Label* Label2;
    ui::PickBox* cboPayer;
    ui::Label* Label3;
    ui::ComboBox* cboRecipient;
    ui::Label* Label4;
    ui::ComboBox* cboTaxForms;
    ui::Label* Label5;
    ui::ComboBox* cboSort;
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdPreview;
    ui::CommandButton* cmdClose;

    // Outside the visible area: the keys of the current choice.
    ui::TextBox* txtPayerID;       // COMPANYID, "0" for all companies, "-1" before a choice
    ui::TextBox* txtPersID;        // PERSID, "0" for all employees
    ui::TextBox* txtPayer;         // the company text handed to the other screens
    // Outside the visible area and without a part in the reports.
    ui::CommandButton* cmdExport;
    ui::CommandButton* cmdPrint;
    ui::OptionButton* optPayerList;
    ui::OptionButton* optTaxList;
    ui::CheckBox* chkReport;
    ui::CheckBox* chkFormat;

    // What the boxes say about the report to run.
    reports::ReportChoice Choice() const;

private:
    void Form_Load();
    void FillReportCombo();
    void FillPayerCombo();
    void FillRecipientCombo();
    void FillTaxFormCombo();
    void SetPayerID();
    void SetPersID();
    void UnloadOtherForms();
    void PlaceInMainWindow();

    void cboReports_Click();
    void cboPayer_Click();
    void cboRecipient_Click();
    void cboTaxForms_Click();
    void cmdPreview_Click();
    void cmdHelp_Click();

    void RunMasterDatabase();
    void RunCompanyEmployee();
    void RunSummary(char form);
    void RunTotals(char form);
    // Shows why a report could not be prepared.
    void ReportFailure(const QString& cause);

    bool inPayerClick_ = false;
    bool running_ = false;
};

frmPrintCriteria* frmPrintCriteriaForm();

// Installs the Reports menu's opener of the screen (called by the main window at start).
void InstallReportScreens();
