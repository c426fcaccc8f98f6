// The forms data list: the narrow window at the left of the main window that stands beside every
// tax-form screen. It owns the choice of the company, of an employee without a form and of a
// finished form, the search and sort of the two employee lists, their counts, and the New, Save
// and Delete commands of the open tax-form screen (see OpenScreen.h), whose own buttons press the
// data list's.
//
// Other screens read the current choice from the controls below: lblForm (the open form code),
// txtCompany and txtCompID (the company), lblSSN, lblPersID and lblclientID (the picked form).
#pragma once
#include "app/SaveOnce.h"
#include "app/DataListParts.h"
#include "app/Notices.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"

class Screen1095;

class frmDataList : public ui::Form, public app::DataListParts {
public:
    frmDataList();
    ~frmDataList() override;
    ui::Form& Window() override { return *this; }

    // The TIN check of the company in the combo's text: true when the company has an EIN.
    bool CheckFedID();
    // TempInfo := the chosen company and the picked person, to prefill a new form.
    void CollectInfo();

    // Visible controls.
    ui::Label* lblCompanyCaption;
    ui::PickBox* cboCompany;           // every company's CompanyEntry
    ui::TextBox* txtCompany;           // laid over the combo's text: the chosen company, or "Select Company"
    ui::Label* lblSortCaption;
    ui::ComboBox* cboSort;             // "TIN", "First Name", "Last Name"
    ui::Label* lblEmployeeCaption;
    ui::ListBox* lstEmployee;          // the top window: employees without a form of the open code
    ui::Panel* pnlCount1;
    ui::Label* lblFinishedCaption;
    ui::ListBox* lstFinishedW2;        // the bottom window: the company's finished forms
    ui::Panel* pnlCount2;
    ui::TextBox* txtSearch;
    ui::OptionButton* optTop;
    ui::OptionButton* optBottom;
    ui::CommandButton* cmdSearch;
    ui::CommandButton* cmdNew;
    ui::CommandButton* cmdSave;        // "&Save"; "&Edit" after a new form was saved
    ui::CommandButton* cmdDelete;      // "&Delete"; "&Cancel" while a new form is entered

    // Hidden state holders.
    ui::Label* lblForm;                // "1095C", "1095B", "1094C", "1094B"; empty while no screen is open
    // txtCompID (the chosen company's COMPANYID) comes with app::DataListParts.
    ui::Label* lblSSN;                 // SSN of the picked employee or form
    ui::Label* lblPersID;              // PERSID of the picked employee or form
    ui::Label* lblclientID;            // ID_CLIENT of the picked form
    ui::Label* lblWorkingIndex;        // index picked in lstEmployee; empty or "-1" for none
    ui::Label* lblFinishedIndex;       // index picked in lstFinishedW2; empty after a person pick, "-1" after a refill
    ui::Label* lblFormLink;            // the last form code handed to the print screen
    ui::TextBox* txtCompanyName;       // scratch copy of txtCompany
    ui::ListBox* lstTopSearch;         // full copies of the two lists, which a search narrows
    ui::ListBox* lstBottomSearch;

    // For tests and the screens beside the list: which list the last pick came from.
    short EmployeePicked() const { return bEmployeePicked; }
    short FinishedPicked() const { return bFinishedPicked; }
    // True while the holder on show was picked from the master list of payees: its person number
    // is then the payee's number in that list, not an employee's, and names no PERSON row.
    bool PayeePicked() const { return bPayeePicked; }
    // A refilled list holds no pick.
    void ForgetPayeePick() { bPayeePicked = false; }
    // The payee of the master list the holder on show was picked as, while PayeePicked(): his
    // number in the list and his SSN as the list shows it.
    long long PickedPayeeNumber() const { return bPayeePicked ? payeeNumber_ : 0; }
    QString PickedPayeeSsn() const { return bPayeePicked ? payeeSsn_ : QString(); }
    // After the lists were refilled while a stored form stayed on its screen (a save on the
    // employee or company screen): selects that form's entry of the finished list, without
    // loading it again, so that Delete, Save and the void act on the form shown and ask what
    // they ask for it. Where the screen shows no stored form, no entry is selected.
    void SelectShownForm();

    // The pick whose form the tax-form screen shows: an entry of the list of employees or of the
    // finished list (by its text), or a new form entered after New (by the form's company and
    // person boxes). A save on the company screen refills the lists and clears the form; the
    // screen that sent the user there shows the same form again by the pick.
    struct ShownPick {
        enum class From { Nothing, Employees, Finished, NewForm } from = From::Nothing;
        QString entry;
        QString companyId, persId;
    };
    ShownPick PickShown() const;
    // Shows the form of the pick again: the same entry picked as a click picks it (found by its
    // text in the refilled list), or the new form's company part, key and buttons as New left
    // them. False where the entry is gone.
    bool ShowPickAgain(const ShownPick& pick);

private:
    app::SaveOnce saving_;   // one save at a time
    app::Subscription companySaved_;   // refreshes the lists after Edit company saved
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void cboCompany_Click();
    void cboCompany_LostFocus();
    void cboSort_Click();
    void cmdSearch_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void lstEmployee_Click();
    void lstFinishedW2_Click();
    void txtSearch_GotFocus();
    void txtSearch_KeyDown(int& keyCode, int shift);
    void txtSearch_KeyPress(int& keyAscii);

    void ShowListCounts();
    void FillCompanyList();
    void DeleteRecipientDupes();
    void EnableSearchControls(bool enabled);
    void UpdateTaxSwitch();
    void RestoreEmployeeList();
    void RestoreFinishedList();
    // Selects entry index of a list as the code of a handler does, without starting a new pick.
    void Reselect(ui::ListBox* list, int index);
    bool SaveOpen1095(const QString& code, const QString& title);
    // True when the open 1095 screen shows a form stored under its company, person and form number.
    bool ShowsStoredForm(const QString& code, const Screen1095* screen);
    // The sentence the delete question adds for the screen's form when it was printed or e-filed.
    static QString WentOutNote(const QString& code, const QString& title, const Screen1095* screen);
    void ClearOpenScreenEmployee();

    short bEmployeePicked = 0;
    short bFinishedPicked = 0;
    bool bPayeePicked = false;
    long long payeeNumber_ = 0;
    QString payeeSsn_;
    short bLoadPick = 0;
    QString sPayee;
    QString strPickedSSN;
    bool reselecting_ = false;
    // A row picked by a key in the list of employees (Up, Down, Page Up/Down, Home, End): the form
    // loads it and the cursor stays in the list for the next key, as the list is walked.
    bool pickedByKey_ = false;
};

// The data list's pick around a screen opened from the tax-form screen beside the list whose save
// refills the lists (the employee's, the company's), for the form screen that keeps its typed
// entries meanwhile: made before the screen opens, asked once it has closed.
class KeptPick {
public:
    KeptPick();
    KeptPick(const KeptPick&) = delete;
    KeptPick& operator=(const KeptPick&) = delete;
    // A save on the company screen cleared the form: the form of the pick is shown again. True
    // where the person shown now is the picked one under the number the employee screen's save
    // gave it (a payee of the master list, or the person of a new form, stored as a new employee).
    bool AfterClose();

private:
    frmDataList::ShownPick pick_;
    bool payee_ = false;
    bool companySaved_ = false;
    app::Subscription saved_;
};

frmDataList* frmDataListForm();
