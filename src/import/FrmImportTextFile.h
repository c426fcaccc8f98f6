// "Text Import Wizard": four pages that load a delimited text file into a table of a database of
// this program's own format. The import screen's text route shows it over itself with the chosen
// file and the form's staging table; its Process loads the file by field position, stamps the
// company on the staged rows and hands them to the clean-up and the commit.
#pragma once
#include "platform/ui/Ui.h"
#include <array>
#include <vector>

class FrmImportTextFile : public ui::Form {
public:
    FrmImportTextFile();

    ui::PictureBox* picHeader;
    ui::Image* Image1;
    ui::Label* lblHeader;
    std::array<ui::PictureBox*, 4> picWizard{};

    // Page 0
    ui::Label* lblWelcomeTitle;
    ui::Label* lblWelcome;
    // Page 1
    ui::Label* lblFrom;
    ui::TextBox* txtFrom;
    ui::CommandButton* cmdFrom;
    ui::Label* lblTo;
    ui::TextBox* txtTo;
    ui::CommandButton* cmdTo;
    // Page 2
    ui::Frame* fraDelimiter;
    std::array<ui::OptionButton*, 5> optDelimiter{};
    ui::TextBox* txtOther;
    ui::Label* lblQualifier;
    ui::ComboBox* cboQualifier;
    ui::CheckBox* chkFirstRow;
    ui::Grid* flxPreview;
    ui::Frame* fraFieldOptions;
    ui::Label* lblField;
    ui::TextBox* txtField;
    ui::Label* lblType;
    ui::ComboBox* cboType;
    // Page 3
    ui::Label* lblName;
    ui::ComboBox* txtName;
    ui::CheckBox* chkFix;
    ui::Label* lblPercent;

    ui::CommandButton* cmdPrevious;
    ui::CommandButton* cmdNext;
    ui::CommandButton* cmdFinish;
    ui::CommandButton* cmdCancel;

    int CurrentPage() const { return page_; }
    QString TextFilePath() const { return textPath_; }
    QString DatabasePath() const { return dbPath_; }
    // The preview columns' names, as Process checks them.
    QStringList ColumnNames() const;

private:
    struct Column {
        QString name;
        QString type;
    };

    void Form_Load();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void cmdFrom_Click();
    void cmdTo_Click();
    void optDelimiter_Click(int index);
    void flxPreview_Click();
    void txtField_Change();
    void cmdFinish_Click();

    void ShowPage(int page);
    void ShowPageHeader();
    void CheckSourceAndTarget();
    void PreviewTextFile(const QString& delimiter);
    void RecordColumnType();
    bool CheckFieldNames();
    bool LoadTextFile();
    void BackToFieldPage();
    void ShowPath(ui::TextBox* box, const QString& path);

    int page_ = 0;
    QString textPath_;
    QString dbPath_;
    int delimiterChoice_ = 0;
    QString delimiter_ = QStringLiteral("\t");
    bool namesEdited_ = false;
    bool filling_ = false;
    bool loading_ = false;
    int currentColumn_ = 0;   // 1-based; 0 none
    std::vector<Column> columns_;
    QStringList firstLine_;
    long long valuesNotStored_ = 0;
    long long rowsDropped_ = 0;
};

FrmImportTextFile* FrmImportTextFileForm();

// A field name with every character but the ASCII letters and digits left out; empty when what is
// left begins with a digit.
QString CleanFieldName(const QString& name);
// How a path shows in a box of the wizard: in full, or shortened after its first folder
// separator at position 20 or later when it is longer than 25 characters.
QString ShortPathText(const QString& path);
