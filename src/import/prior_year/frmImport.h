// "Prior Year Data Import": last year's companies and their employees rolled forward from the
// prior-year database W2014.mdb, all at once (only while this database has no company) or one
// company at a time. Opening the file (found by Browse, or typed into the path box and opened by
// Enter or Import) links its Company, Person, Recipient and EfileAccount tables; an import stages
// them by the columns the tables share, renumbers them and copies them into this year's tables in
// one unit of work, and says what it left behind and which values it refused.
#pragma once
#include "import/prior_year/RollOverResult.h"
#include "platform/ui/Ui.h"
#include <array>
#include <vector>

class frmImport : public ui::Form {
public:
    frmImport();

    std::array<ui::PictureBox*, 2> picImport{};   // 0 the main panel, 1 the completion panel
    ui::Label* lblDatabase;
    ui::TextBox* txtPath;
    ui::CommandButton* cmdBrowse;
    ui::OptionButton* optAllCompanies;
    ui::OptionButton* optSingleCompany;
    ui::ListBox* lstCompanies;     // all companies, every entry selected
    ui::ListBox* lstCompany;       // one company to pick; item data: last year's CompanyID
    ui::Label* lblMessage;
    ui::CommandButton* cmdImport;
    ui::CommandButton* cmdClose;
    ui::Label* lblHeader;
    ui::Label* lblPayersCaption;
    ui::Label* lblTotalPayers;
    ui::Label* lblPayeesCaption;
    ui::Label* lblTotalPayees;
    ui::CommandButton* cmdDone;
    // Outside the visible area.
    ui::TextBox* txtCompanyTaxID;
    ui::TextBox* txtCompID;
    ui::TextBox* txtCompanyID;
    ui::CommandButton* cmdOpen;

    // The links to last year's tables, made for the file in txtPath (they replace what
    // PriorVersionLocation records), and dropped again.
    void LinkPreviousData();
    void DeleteW2014Data();
    // Stages last year's rows: every company with a TIN, or the one company of txtCompID.
    bool ImportW2014Data(QString& error);
    bool ImportW2014DataSingleComp(QString& error);
    // Cleans and numbers the staged rows; copies them into this year's tables.
    bool ProcessW2014Data(QString& error);
    bool RollForwardW2014Data(QString& error);
    bool ClearCompany_and_Employees(QString& error);

    bool ImportDone() const { return mImportDone; }
    // The values of the last import that this year's rules refused, brought over empty and listed.
    const std::vector<prior_year::RefusedPriorValue>& RefusedValues() const { return refused_; }
    // The records of last year's that the last import's filters left behind, listed and named.
    const std::vector<prior_year::LeftBehind>& LeftBehind() const { return left_; }

    // Why a path typed into the box cannot be opened (empty when it can be tried).
    static QString TypedPathRefusal(const QString& path);

private:
    void Form_Load();
    void Form_Activate();
    void cmdBrowse_Click();
    void cmdOpen_Click();
    void OpenTypedPath();
    void cmdImport_Click();
    void cmdClose_Click();
    void cmdDone_Click();
    void optAllCompanies_Click();
    void optSingleCompany_Click();
    void lstCompanies_Click();
    void lstCompany_Click();

    void LoadPriorVersionPath();
    void DeleteW2014DataIfPath();
    void CheckCurrentCompanies();
    void ClearCompanyLists();
    void CollectW2014Companies();
    void ListW2014Companies();
    void ShowW2014Totals();
    bool ClearW2014Staging(QString& error);
    void ShowMessage(const QString& text);
    void NarrowPath(bool browseVisible);
    void DeviceUnavailable();
    // The roads of Import, each one unit of work; a failure is rolled back and reported.
    bool ImportAllCompanies();
    bool ImportSingleCompany();
    void EndScreen(bool writeStatus);
    bool LinkExists(const QString& path) const;

    // Last year's companies with a TIN, as the link reads them, and whether each is here already
    // (the same TIN and location code).
    struct PriorCompany {
        QString tin, name, name2, office;
        long long id = 0;
        bool present = false;
    };
    std::vector<PriorCompany> priorCompanies_;
    QString mSelectCompanyText;
    bool mRecipientsExist = false;
    bool mImportDone = false;
    bool mCompaniesExist = false;
    QString openedPath_;            // the file whose links are in place
    bool choosingOption_ = false;   // an option set by code runs no click of its own
    std::vector<prior_year::RefusedPriorValue> refused_;
    std::vector<prior_year::LeftBehind> left_;
    long long companiesBroughtOver_ = 0;
    long long employeesBroughtOver_ = 0;
    // A heading longer than this takes the smaller size.
    static constexpr int kLongHeader = 90;
    bool PrepareStaging(QString& error);
    bool FindLeftBehind(QString& error);
    bool ListFindings(QString& error);
    void ShowCompletionPanel();
    // Names what was left behind and which values were refused, when anything was.
    void ShowResult();
};

frmImport* frmImportForm();
