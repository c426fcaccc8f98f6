// A button acts on its first click, whatever box held the cursor: the press moves the cursor (the
// box left runs its leave steps) before the button sees the press, and the release of the same
// click comes as soon as the program takes the user's input again. A leave step that refuses the
// value shows its message and keeps the click from acting; nothing else stops it.
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmEntry : public ui::Form {
public:
    frmEntry() : ui::Form("frmEntry")
    {
        SetCaption("Entry");
        SetClientSize(7000, 3000);
        txtCode = new ui::TextBox(this, "txtCode");
        txtCode->Move(120, 120, 2000, 315);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 600, 2000, 315);
        txtOther = new ui::TextBox(this, "txtOther");
        txtOther->Move(120, 1080, 2000, 315);
        cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
        cmdSave->Move(120, 2400, 1200, 375);
        cmdSave->OnClick = [this] { log << "click cmdSave"; };
        txtCode->OnLostFocus = [this] {
            log << "lost txtCode";
            if (leaveStep)
                leaveStep();
        };
    }
    ui::TextBox* txtCode;
    ui::TextBox* txtName;
    ui::TextBox* txtOther;
    ui::CommandButton* cmdSave;
    std::function<void()> leaveStep;
    QStringList log;
};

class FirstClickTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmEntry>();
        ShowForm(form);
        Type(form->txtCode, "0001");
        form->log.clear();
    }
    frmEntry* form = nullptr;
};

TEST_F(FirstClickTest, TheClickActsAfterALeaveStepThatFillsWaitsOrSendsTheCursorOn)
{
    struct Case {
        const char* what;
        std::function<void(frmEntry*)> leaveStep;
        ui::Control* (*cursorAfter)(frmEntry*);
    };
    const Case cases[] = {
        {"fills a box", [](frmEntry* f) { f->txtName->SetText("FILLED"); }, [](frmEntry* f) -> ui::Control* { return f->cmdSave; }},
        // A wait inside the leave step would let the release of the click through before its press.
        {"waits", [](frmEntry*) { ui::DoEvents(); }, [](frmEntry* f) -> ui::Control* { return f->cmdSave; }},
        {"pauses", [](frmEntry*) { ui::Pause(300); }, [](frmEntry* f) -> ui::Control* { return f->cmdSave; }},
        {"sends the cursor on", [](frmEntry* f) { f->txtOther->SetFocus(); }, [](frmEntry* f) -> ui::Control* { return f->txtOther; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(form->txtCode);
        form->log.clear();
        form->leaveStep = [&, step = c.leaveStep] { step(form); };
        Click(form->cmdSave);
        // The leave step first, then the click: the click sees what the leave step left.
        EXPECT_EQ(form->log, (QStringList{"lost txtCode", "click cmdSave"}));
        EXPECT_EQ(form->ActiveControl(), c.cursorAfter(form));
    }
    EXPECT_EQ(form->txtName->Text(), "FILLED");
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(FirstClickTest, ALeaveStepThatRefusesShowsItsMessageAndTheClickDoesNotAct)
{
    struct Case {
        const char* what;
        std::function<void(frmEntry*)> leaveStep;
    };
    const Case cases[] = {
        {"message, cursor back",
         [](frmEntry* f) {
             ui::MsgBox("This location code is taken.", ui::vbInformation, "Company");
             f->txtCode->SetFocus();
         }},
        {"message only", [](frmEntry*) { ui::MsgBox("This location code is taken.", ui::vbInformation, "Company"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(form->txtCode);
        form->log.clear();
        form->leaveStep = [&, step = c.leaveStep] { step(form); };
        dialogs.ExpectMsgBox("This location code is taken.", ui::vbOK, "Company");
        Click(form->cmdSave);
        EXPECT_EQ(form->log, (QStringList{"lost txtCode"}));
        dialogs.VerifyAndClear();
    }
    // Once the value passes, the next click acts.
    form->leaveStep = nullptr;
    Focus(form->txtCode);
    form->log.clear();
    Click(form->cmdSave);
    EXPECT_EQ(form->log, (QStringList{"lost txtCode", "click cmdSave"}));
}

TEST_F(FirstClickTest, ValidateThatCancelsKeepsTheCursorAndTheClickDoesNotAct)
{
    form->txtCode->OnValidate = [this](bool& cancel) { cancel = form->txtCode->Text().size() != 4; };
    Type(form->txtCode, "5");
    form->log.clear();
    Click(form->cmdSave);
    EXPECT_TRUE(form->log.isEmpty());
    EXPECT_EQ(form->ActiveControl(), form->txtCode);

    PressKey(form->txtCode, ui::vbKeyBack);
    Click(form->cmdSave);
    EXPECT_EQ(form->log, (QStringList{"lost txtCode", "click cmdSave"}));
}

// Two screens in the main window: a click on a button of the screen behind brings it forward
// first, and its Activate may wait; the click still acts, once.
class frmMainWindow : public ui::MdiForm {
public:
    frmMainWindow() : ui::MdiForm("frmMainWindow") { SetCaption("2015 Filarion by Quorvane"); }
};

class frmList : public ui::Form {
public:
    frmList() : ui::Form("frmList")
    {
        SetClientSize(4000, 3000);
        lstForms = new ui::ListBox(this, "lstForms");
        lstForms->Move(120, 120, 3000, 1500);
        cmdDelete = new ui::CommandButton(this, "cmdDelete", "&Delete");
        cmdDelete->Move(120, 2400, 1200, 375);
        cmdDelete->OnClick = [this] { ++deletes; };
        OnActivate = [] {
            ui::DoEvents();
            ui::Pause(200);
        };
    }
    ui::ListBox* lstForms;
    ui::CommandButton* cmdDelete;
    int deletes = 0;
};

class frmTaxForm : public ui::Form {
public:
    frmTaxForm() : ui::Form("frmTaxForm")
    {
        SetClientSize(6000, 3000);
        txtName = new ui::TextBox(this, "txtName");
        txtName->Move(120, 120, 2000, 315);
        OnDeactivate = [] { ui::DoEvents(); };
    }
    ui::TextBox* txtName;
};

TEST_F(FirstClickTest, AClickOnAScreenBehindBringsItForwardAndActs)
{
    auto* main = ui::Forms::Get<frmMainWindow>();
    ui::Forms::SetMain(main);
    ShowForm(main);
    auto* list = ui::Forms::Get<frmList>();
    list->Move(0, 0, 4200, 3600);
    ShowForm(list);
    auto* tax = ui::Forms::Get<frmTaxForm>();
    tax->Move(4300, 0, 6200, 3600);
    ShowForm(tax);
    Focus(tax->txtName);
    ASSERT_EQ(main->ActiveForm(), tax);

    Click(list->cmdDelete);
    EXPECT_EQ(list->deletes, 1);
    EXPECT_EQ(main->ActiveForm(), list);

    // The list's own window is in front now: the next click acts at once too.
    Click(list->cmdDelete);
    EXPECT_EQ(list->deletes, 2);
}

// A dialog of its own behind another window: the click brings it forward, and acts once its
// Activate has run to the end (a wait inside Activate lets neither the press nor the release in).
class frmDialog : public ui::Form {
public:
    frmDialog() : ui::Form("frmDialog")
    {
        SetClientSize(4000, 2000);
        txtCode = new ui::TextBox(this, "txtCode");
        txtCode->Move(120, 120, 2000, 315);
        cmdSave = new ui::CommandButton(this, "cmdSave", "&Save");
        cmdSave->Move(120, 1200, 1200, 375);
        cmdSave->OnClick = [this] { log << "click"; };
        OnActivate = [this] {
            log << "activate";
            ui::Pause(300);
            log << "activated";
        };
    }
    ui::TextBox* txtCode;
    ui::CommandButton* cmdSave;
    QStringList log;
};

TEST_F(FirstClickTest, AClickOnADialogBehindActsAfterItsActivateHasRun)
{
    auto* dialog = ui::Forms::Get<frmDialog>();
    ShowForm(dialog);
    ShowForm(form); // the entry window in front
    Focus(form->txtName);
    ASSERT_EQ(ui::ActiveForm(), form);
    dialog->log.clear();

    Click(dialog->cmdSave);
    EXPECT_EQ(dialog->log, (QStringList{"activate", "activated", "click"}));
    EXPECT_EQ(ui::ActiveForm(), dialog);
}

// A tip over the main window: a window of its own without title bar, that leaves the screen the
// user works on active and puts itself where Left and Top say, counted from the main window's area.
class frmTip : public ui::Form {
public:
    frmTip() : ui::Form("frmTip")
    {
        SetTipWindow(true);
        SetBorderStyle(ui::vbSizableToolWindow);
        lblTip = new ui::Label(this, "lblTip", "A short description.");
        lblTip->Move(120, 120, 3000, 255);
        SetClientSize(3405, 600);
    }
    ui::Label* lblTip;
};

TEST_F(FirstClickTest, ATipShowsWithoutTitleBarAndLeavesTheActiveScreenActive)
{
    auto* main = ui::Forms::Get<frmMainWindow>();
    ui::Forms::SetMain(main);
    ShowForm(main);
    auto* tax = ui::Forms::Get<frmTaxForm>();
    ShowForm(tax);
    int deactivations = 0;
    tax->OnDeactivate = [&] { ++deactivations; };

    auto* tip = ui::Forms::Get<frmTip>();
    tip->Move(1500, 500);
    ShowForm(tip);
    QWidget* window = KitAccess::Window(*tip);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::ToolTip);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(tip->IsMdiChild());
    EXPECT_EQ(main->ActiveForm(), tax);
    EXPECT_EQ(deactivations, 0);
    const QPoint area = main->MdiArea()->viewport()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(window->pos(), area + QPoint(100, 33));
    EXPECT_EQ(tip->Left(), 1500);
    EXPECT_EQ(tip->Width(), tip->ScaleWidth()); // no frame of the window system around it
}

} // namespace
