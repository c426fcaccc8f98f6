// "Imported Data Error List": the rows the import checks rejected, by company and by error list
// ("Employees List", "1095-B", "1095-C", "Prior Year"), in a read-only grid ordered by SSN; the
// records the roll-over did not bring over, which have no company this year, under an entry of
// their own. View / Print shows them with their error texts through the "errorinfo" report, Delete
// takes a list away.
#pragma once
#include "platform/ui/Ui.h"

class frmPayeesErr : public ui::Form {
public:
    frmPayeesErr();

    ui::Label* lblCompany;
    ui::ComboBox* cboCompany;     // item data: COMPANYID
    ui::TextBox* txtCompName;
    ui::TextBox* txtCompanyID;    // hidden: the chosen company's id
    ui::Label* lblList;
    ui::ComboBox* cboList;
    ui::Grid* grdError;
    ui::Label* lblCount;
    ui::CommandButton* cmdPrint;
    ui::CommandButton* cmdDelete;
    ui::CommandButton* cmdClose;

private:
    void Form_Load();
    void cboCompany_Click();
    void cboList_Click();
    void cmdPrint_Click();
    void cmdDelete_Click();

    void FillErrorCompanies();
    void FillErrorLists();
    void FillGrid(long long companyId, const QString& list);
    void CloseOtherForms();
};

frmPayeesErr* frmPayeesErrForm();

// Installs the main window's entry to the screen.
void InstallPayeesErrScreen();
