// The Form 1094-B screen: the transmittal of the 1095-B forms of the company chosen on the data
// list beside it, laid out like the paper form. The filer boxes and the count come from the work
// row Temp1094B; the contact, telephone and the signer's title are the user's, stored in the
// company's [1094B] row. The data list's lower list shows the company's 1095-B recipients.
#pragma once
#include "app/UnsavedEntries.h"
#include "app/ValueBoxes.h"
#include "data/CForm.h"
#include "employees/OpenScreen.h"
#include "platform/ui/Ui.h"
#include <memory>

class frm1094B : public ui::Form, public Screen1094B {
public:
    frm1094B();
    ~frm1094B() override;

    // Screen1094B
    void Update1094B() override;
    void Clear1094B() override;
    void SetName1094B(const QString& strNameIn) override;
    void SetLineObj1094B() override;
    void SearchEmployee1094B() override;

    // -1 while the screen holds unsaved edits.
    short Changed() const { return bChange; }
    QString KeptCompanyName() const { return strCompany; }
    // The horizontal extent last given to the data list's list of recipients, in pixels.
    int RecipientListExtent() const { return lngMaxWidth; }

    // Heading.
    ui::Label* lblFormName;
    ui::Label* lblDepartment;
    ui::Label* lblFormTitle;
    ui::Label* lblOmb;
    ui::Label* lblFormYear;

    // Lines 1 to 9 and the signature's title.
    ui::TextBox* txtFilerName;
    ui::TextBox* txtFilerEIN;
    ui::TextBox* txtFilerContact;
    ui::TextBox* txtFilerPhone;
    ui::TextBox* txtFilerAddress;
    ui::TextBox* txtFilerCity;
    ui::TextBox* txtFilerState;
    ui::TextBox* txtFilerPostal;
    ui::TextBox* txt1095Btotal;
    ui::TextBox* txtTitle;
    ui::Label* lblPerjury;

    // Hidden boxes.
    ui::TextBox* txtFilerName2;
    ui::TextBox* txtFilerAddress2;
    ui::TextBox* txtCompanyID;
    ui::TextBox* txtTax;

    // Bottom strip.
    ui::Label* lblInstruction;
    ui::Label* lblRecordUpdated;
    ui::CommandButton* cmdCompPrint;
    ui::CommandButton* cmdSave;
    ui::Timer* Timer1;

private:
    // Asked before a menu entry, another screen or Exit closes the screen.
    app::UnsavedEntries unsaved_{*this, [this] { return CheckUnsaved1094B(); }};
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdSave_Click();
    void cmdCompPrint_Click();
    void lblInstruction_Click();
    void Timer1_Timer();
    void txtTitle_Change();
    void txtTitle_GotFocus();
    bool CheckUnsaved1094B();
    void LoadRecord1094B();
    void AfterLoad1094B();
    void ReleaseBinding1094B();
    void StartNoticeTimer();

    ui::TextBox* AddLine(const QString& number, const QString& caption, const QString& name, int left, int top, int width,
                         int maxLength);
    ui::Label* AddText(const QString& text, int left, int top, int width, int height, double size = 7.5);

    std::unique_ptr<CForm> binder_;
    // The contact telephone, read by the value table when left and again at the save.
    app::ValueBoxes valueBoxes_;
    short bChange = 0;
    QString strCompany;
    int lngMaxWidth = 0;
    // The save notice's ticks since its timer started; the screen's own.
    int noticeTicks_ = 0;
};

// Loads the screen when needed and shows it beside the data list.
frm1094B* Show1094BScreen();
