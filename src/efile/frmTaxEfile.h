// The screen "E-file My Forms": the user chooses one company or several, the form (1095-B or
// 1095-C), the company and the recipients or companies to send; E-File sends them through the
// upload program, Reset marks e-filed forms as not e-filed again. The log-in opens it with the
// account's user id in txtUserID.
//
// Every list entry carries its key as item data (a company list: the COMPANYID; a recipient list:
// PERSID, with the whole form key kept by the list fillers), so that nothing is cut out of the
// shown text.
#pragma once
#include "efile/modCreateEfileIRS.h"
#include "platform/os/Processes.h"
#include "platform/ui/Ui.h"
#include <QString>
#include <optional>
#include <vector>

class frmTaxEfile : public ui::Form {
public:
    frmTaxEfile();
    ~frmTaxEfile() override;

    // Visible controls, top to bottom.
    ui::Label* Label7;
    ui::CommandButton* cmdVideo;
    ui::Label* Line1;
    ui::Label* Label2;
    ui::OptionButton* optMultiple;
    ui::OptionButton* optSingle;
    ui::Label* Label6;
    ui::ComboBox* cboTaxForms;
    ui::Label* Label1;
    ui::PickBox* cboPayer;
    ui::TextBox* txtCompList;
    ui::ComboBox* cboSort;
    ui::PictureBox* picSingle;
    ui::Label* lblAvailPayees;
    ui::ListBox* lstPayees;
    ui::Label* lblAvailRecipients;
    ui::Label* lblEfiledPayees;
    ui::ListBox* lstEfiled;
    ui::Label* lblEfiledRecipients;
    ui::PictureBox* picMultiple;
    ui::Label* Label5;
    ui::ListBox* lstPayers;
    ui::Label* lblAvailPayers;
    ui::Label* Label4;
    ui::ListBox* lstPayersEfiled;
    ui::Label* lblEfiledPayers;
    ui::CommandButton* cmdAvailSelectAll;
    ui::CommandButton* cmdReset;
    ui::CommandButton* cmdSelectAll;
    ui::CommandButton* cmdHelp;
    ui::CommandButton* cmdEfile;
    ui::Label* lblMsg;
    ui::Label* lblEfileMsg;
    ui::Label* lblAnalysis;

    // Hidden state.
    ui::Frame* fraForms;
    ui::OptionButton* opt1095C;
    ui::OptionButton* opt1095B;
    ui::OptionButton* opt1094C;
    ui::CheckBox* chkCorrected;
    ui::TextBox* txtUserID;
    ui::TextBox* txtPartnerWebAddress;
    ui::TextBox* txtCompID;
    ui::TextBox* txtLink;
    ui::Label* lblCount;
    ui::ListBox* lstCompanyID;     // one entry per chosen company, the id as item data too
    ui::TextBox* txtRecipients;
    ui::TextBox* txtTotalPayees;
    ui::TextBox* txtCount;
    ui::ListBox* lstSSN;
    ui::TextBox* txtSSN;
    ui::TextBox* txtIDClient;
    ui::TextBox* txtID;
    ui::TextBox* txtPayeeList;
    ui::TextBox* txtRequest;
    ui::TextBox* txtUpload;
    ui::TextBox* txtCheckInWebAddress;
    ui::CommandButton* cmdSend;
    ui::CommandButton* cmdPartnerSite;
    ui::CommandButton* cmdUpload;
    ui::CommandButton* cmdTest;
    ui::Timer* Timer1;

    // Working-list flags (-1 or 0): the list whose flag is set holds the working selection.
    short bPayeesActive = 0;
    short bEfiledActive = 0;
    short bPayersActive = 0;
    short bPayersEfiledActive = 0;
    short iToolTipState = 0;
    // The outcome of the last upload (-1 success), set by the partner-site step.
    short bUploadOK = 0;

    // The data list's hand-over (nothing calls them; kept with the screen's face).
    void SetPayee(const QString& text);
    void SetPayer(const QString& text);
    void SetForm(const QString& text);
    void SetLink(const QString& text);

    // The chosen company entry of cboPayer (an entry of the list, never typed text): its id.
    std::optional<long long> ChosenCompany() const;
    // The form code of the set hidden option: "1095B", "1095C", or empty.
    QString FormCode() const;

    void cboPayer_Click();
    void ResetListSelection();
    void CountFormsToEfile();

    // The longest wait for the upload program (milliseconds); tests shorten it.
    static void SetUploadTimeLimit(int milliseconds);
    static int UploadTimeLimit();

private:
    void Form_Load();
    void Form_Activate();
    void PlaceNotice();
    bool noticePlaced_ = false;    // the notice was put beside the shown screen
    void Form_Unload();
    void UnloadOtherForms();
    void ResetEfileScreen();
    void EnableMultipleControls(bool enabled);
    void EnableSingleControls(bool enabled);
    void ClearCompanyKeys();
    void SelectFormOption();
    void optSingle_Click();
    void optMultiple_Click();
    void cboTaxForms_Click();
    void FormChoice(const QString& formLink);
    void cboSort_Click();
    void cmdVideo_Click();

    // Selection.
    // The list of employees or of e-filed employees becomes the one E-File and Reset act on.
    void MakeRecipientListActive(ui::ListBox* list);
    void lstPayees_GotFocus();
    void lstEfiled_GotFocus();
    void lstPayees_Click();
    void lstEfiled_Click();
    void lstPayers_Click();
    void lstPayersEfiled_Click();
    void cmdAvailSelectAll_Click();
    void cmdSelectAll_Click();
    void CompanyCount();
    void ListHoverHint(ui::ListBox* list, const QString& hint, int x, int y);
    void cmdReset_MouseMove(int x, int y);
    void Timer1_Timer();

    // Reset.
    void cmdReset_Click();
    // The e-filed forms (by the program's rule) whose marks the Reset of the selection takes.
    long long EfiledFormsToReset(bool multiple);

    // The run.
    void cmdEfile_Click();
    void cmdSend_Click();
    void cmdPartnerSite_Click();
    void cmdHelp_Click();
    void cmdUpload_Click();
    void cmdTest_Click();
    void EndOfRun();

    void Say(const QString& text, int icon);
    void ShowCaption(ui::Label* label, const QString& caption);

    int inSelectAll_ = 0;          // selections made by code do not run the lists' click steps
    bool running_ = false;         // an e-file run is under way
    QString strServiceAddress;
    QString strUploadString;
    std::vector<FormKey> copied_;  // the forms the run's transfer copied
    os::ProcessResult uploadEnd_;  // how the upload program ended
};

frmTaxEfile* frmTaxEfileForm();

// The connection advice of the e-file screen's failure messages.
QString EfileConnectionAdvice();
