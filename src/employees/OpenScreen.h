// The tax-form screen that stands beside the forms data list ("the open screen"), as the data list
// sees it: the members it calls and the controls it reads and sets.
//
// A tax-form screen derives from ui::Form and from the interface of its form code, hands itself to
// the interface's constructor, and creates the controls the interface holds:
//
//   class frm1095C : public ui::Form, public Screen1095C {
//   public:
//       frm1095C() : ui::Form("frm1095C"), Screen1095C(this)
//       {
//           txt_SSN = new ui::TextBox(this, "txt_SSN");
//           ...
//       }
//       bool Verify1095C() override;
//       ...
//   };
//
// Constructing the screen (that is, loading it) registers it for its form code; destroying it
// removes it. The data list finds it with OpenScreen1095C() and the like, and calls nothing while
// no screen of the code is loaded.
#pragma once
#include <QString>

namespace ui {
class CommandButton;
class Form;
class TextBox;
}

class OpenScreen {
public:
    virtual ~OpenScreen();
    OpenScreen(const OpenScreen&) = delete;
    OpenScreen& operator=(const OpenScreen&) = delete;

    ui::Form* ScreenForm() const { return form_; }
    // "1095C", "1095B", "1094C" or "1094B".
    const QString& FormCode() const { return formCode_; }

protected:
    OpenScreen(ui::Form* form, const QString& formCode);

private:
    ui::Form* form_;
    QString formCode_;
};

// What the 1095-C and the 1095-B screens share.
class Screen1095 : public OpenScreen {
public:
    // -1 while the screen holds unsaved edits.
    short bChange = 0;
    // Whether the last save changed a value of the form (a new form's always does): a save that
    // changed none leaves the form's marks (printed, the print mark) as they are.
    bool savedChanges = true;

    ui::TextBox* txt_SSN = nullptr;       // the employee's (policy holder's) SSN
    ui::TextBox* txt_FName = nullptr;     // first name: the cursor goes here for a new form
    ui::TextBox* txtCompName = nullptr;   // employer name
    ui::TextBox* txtCorrected = nullptr;  // "X" on a corrected form
    ui::TextBox* txtVoid = nullptr;       // "X" on a voided form
    ui::TextBox* txtCompanyID = nullptr;  // COMPFEDID of the form shown
    ui::TextBox* txtPersID = nullptr;     // PERSID of the form shown
    ui::TextBox* lblIDClient = nullptr;   // ID_CLIENT of the form shown; "1" for a new form
    ui::CommandButton* cmdNew = nullptr;
    ui::CommandButton* cmdSave = nullptr;
    ui::CommandButton* cmdDelete = nullptr;
    ui::CommandButton* cmdCompPrint = nullptr;

    // The form's key as the screen shows it ("company,person,client"), to tell whether a load
    // showed the same form again.
    QString ShownKey() const;

protected:
    using OpenScreen::OpenScreen;
};

class Screen1095C : public Screen1095 {
public:
    // The ordered checks; on the first failure a message, the cursor in the box, and false.
    virtual bool Verify1095C() = 0;
    // New 1095C and 1095C2 rows (ID_CLIENT "1") for the employee shown.
    virtual void Insert1095C() = 0;
    // Writes the screen into its rows; gFormSaved is 0 while it runs and -1 after it.
    virtual void Update1095C() = 0;
    // Stores the form of an employee not yet stored (or a new form): employee row, form rows, Update1095C.
    virtual void SaveNewEmp() = 0;
    virtual void Clear1095Cform() = 0;
    virtual void Clear1095Cemployee() = 0;
    // The employer part from TempInfo and COMPANY.
    virtual void SetCompInfo() = 0;
    virtual void SetSSN1095C(const QString& strSSNIn) = 0;
    // The filer and employee boxes from TempInfo.
    virtual void SetInfo() = 0;
    // Page 1 and the continuation page of the form keyed by the data list's lblPersID,
    // lblclientID and txtCompID.
    virtual void SetLineObj1095C() = 0;
    virtual void SetLineObj1095C2() = 0;
    // The unsaved-data question: true when the user stays to save.
    virtual bool DataEditted1095C() = 0;

protected:
    explicit Screen1095C(ui::Form* form) : Screen1095(form, QStringLiteral("1095C")) {}
};

class Screen1095B : public Screen1095 {
public:
    ui::TextBox* txt_LName = nullptr;      // the policy holder's last name
    ui::TextBox* txtIssuerName = nullptr;  // Part III issuer name
    ui::TextBox* txt28 = nullptr;          // the first box of Part IV line 28: the covered individual's name

    virtual bool Verify1095B() = 0;
    // New 1095B and 1095B2 rows (ID_CLIENT "1") for the holder shown; false, after telling the
    // user, when nothing was stored.
    virtual bool Insert1095B() = 0;
    // Writes the screen into its rows; gFormSaved is 0 while it runs and -1 only once they are kept.
    virtual void Update1095B() = 0;
    // Stores the form of a holder not yet an employee (or a new form): employee row, form rows,
    // Update1095B, all or nothing.
    virtual void SaveNewEmp() = 0;
    // Whether the holder shown is already an employee of the form's company.
    virtual bool HolderOnFile() = 0;
    virtual void Clear1095Bform() = 0;
    virtual void Clear1095Bholder() = 0;
    virtual void Clear1095B_Part2() = 0;
    virtual void Clear1095B_Part3() = 0;
    virtual void Clear1095B_Part234() = 0;
    virtual void SetSSN1095B(const QString& strSSNIn) = 0;
    virtual void SetInfo() = 0;
    virtual void SetLineObj1095B() = 0;
    virtual void SetLineObj1095B2() = 0;
    virtual bool DataEditted1095B() = 0;
    // Refills TempInfo from the data list's company and shows it as the issuer of Part III.
    virtual void PopulatePayerInPartIII() = 0;

protected:
    explicit Screen1095B(ui::Form* form) : Screen1095(form, QStringLiteral("1095B")) {}
};

class Screen1094C : public OpenScreen {
public:
    virtual void Clear1094C() = 0;
    virtual void SetName1094C(const QString& strNameIn) = 0;
    virtual void SetLineObj1094C() = 0;
    // Fills the data list's lstFinishedW2 with the company's 1095-C recipients.
    virtual void SearchEmployee1094C() = 0;
    virtual bool Verify1094C() = 0;
    virtual void Update1094C() = 0;

protected:
    explicit Screen1094C(ui::Form* form) : OpenScreen(form, QStringLiteral("1094C")) {}
};

class Screen1094B : public OpenScreen {
public:
    virtual void Clear1094B() = 0;
    virtual void SetName1094B(const QString& strNameIn) = 0;
    virtual void SetLineObj1094B() = 0;
    virtual void SearchEmployee1094B() = 0;
    // Checks and stores the transmittal itself.
    virtual void Update1094B() = 0;

protected:
    explicit Screen1094B(ui::Form* form) : OpenScreen(form, QStringLiteral("1094B")) {}
};

// The loaded screen of each code, or null (also while it is being unloaded).
OpenScreen* FindOpenScreen(const QString& formCode);
Screen1095C* OpenScreen1095C();
Screen1095B* OpenScreen1095B();
Screen1094C* OpenScreen1094C();
Screen1094B* OpenScreen1094B();
